#pragma once
// What a fault-reading cell asks to show: the text before the faults, the text shown once every
// fault has been consulted, the picture of the ECU family, the faults the cell documents and
// the faults read from the ECU, sorted against them. A value: copies are deep, and each copy
// owns its two lists.
#include "base/FormatSheet.h"
#include "cards/CalculoFlaws.h"

#include <cstdint>
#include <memory>
#include <string>

class cLectureDefauts {
public:
    cLectureDefauts();
    cLectureDefauts(const cLectureDefauts& other);
    void operator=(const cLectureDefauts& other);
    ~cLectureDefauts();

    // The getters hand out the members themselves, for use in place.
    TFormatSheet& GetTexteAvant() { return m_TexteAvant; }
    void SetTexteAvant(const TFormatSheet& p_Texte) { m_TexteAvant = p_Texte; }
    TFormatSheet& GetTexteApres() { return m_TexteApres; }
    void SetTexteApres(const TFormatSheet& p_Texte) { m_TexteApres = p_Texte; }
    std::string& GetBmpFamille() { return m_sBmpFamille; }
    void SetBmpFamille(const std::string& p_sChemin) { m_sBmpFamille = p_sChemin; }
    // The faults the cell documents; never null.
    CalculoFlaws* GetDefinition() { return m_pDefinition.get(); }
    void SetDefinition(const CalculoFlaws& p_Liste) { *m_pDefinition = p_Liste; }
    // The faults to show; never null.
    CalculoFlaws* GetResultat() { return m_pResultat.get(); }
    void SetResultat(const CalculoFlaws& p_Liste) { *m_pResultat = p_Liste; }

    // 1 when every fault of the result has been consulted (is grey); 1 for an empty result.
    int TousDefautsTraites() const;

    // 1 once the engine has offered the fault-journal key for this reading.
    int32_t m_iFlagJDD = 0;

private:
    TFormatSheet m_TexteAvant;
    TFormatSheet m_TexteApres;
    std::string m_sBmpFamille;
    std::unique_ptr<CalculoFlaws> m_pResultat;
    std::unique_ptr<CalculoFlaws> m_pDefinition;
};
