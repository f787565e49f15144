#pragma once
// The reworked ECU download automaton: identification, up-to-date check, up to three download
// attempts, ignition steps, report and repair record. Until it is built, a run downloads nothing:
// execute answers 0 and no key was read.
#include "remote/CCalcData.h"

#include <cstdint>
#include <string>

class CAutomateTchgtCalcRefonte_phase2 {
public:
    CAutomateTchgtCalcRefonte_phase2(const std::string& p_strTitre, const std::string& p_strSousTitre, int p_iMode);
    ~CAutomateTchgtCalcRefonte_phase2();
    CAutomateTchgtCalcRefonte_phase2(const CAutomateTchgtCalcRefonte_phase2&) = delete;
    CAutomateTchgtCalcRefonte_phase2& operator=(const CAutomateTchgtCalcRefonte_phase2&) = delete;

    // The result code: 2 downloaded, any other value not downloaded.
    int execute(int p_hCalc, CCalcData& p_Data, const std::string& p_strFonction, const std::string& p_strTypeCommercial,
                const std::string& p_strNomInterne, const std::string& p_strVIN);
    // The last function key read on the automaton's screens (112 F1, 118 F7).
    int getToucheSortie() const { return m_iTouche; }

protected:
    std::string m_strTitre;
    std::string m_strSousTitre;
    int32_t m_iTouche = 0;
    int32_t m_iMode = 0;
    int32_t m_iResultat = 0;
};
