#pragma once
// The blank-ECU check run before a reworked download or a compatibility operation on a body
// control ECU: a blank ECU stops at once; the body controller's software is tested; when the
// ECU's anti-start code is no longer blank, the technician types the vehicle's code (three
// entries at most) and the ECU checks it. Every outcome but a plain success ends with a report.
#include "remote/CCalcData.h"

#include <cstdint>
#include <memory>
#include <string>

class TStandardTextWindow;

class CAutomateTchgtCalcRefonte_phase1 {
public:
    // Result codes.
    enum {
        RES_AUCUN = 0,
        RES_OK = 1,
        RES_TEST_BSI = 2,
        RES_CALC_VIERGE = 3,
        RES_ADC2_COM = 4,
        RES_BSI_SANS_LOGICIEL_GDC = 6,
        RES_CODE_ACCEPTE = 7,
        RES_CODE_0_254 = 8,
        RES_CODE_FAUX = 9,
        RES_CODE_8 = 10,
        RES_CODE_BLOQUE = 11,
        RES_CODE_1 = 12,
        RES_CODE_AUTRE = 13,
    };

    CAutomateTchgtCalcRefonte_phase1(const std::string& p_strTitre, const std::string& p_strSousTitre);
    ~CAutomateTchgtCalcRefonte_phase1();
    CAutomateTchgtCalcRefonte_phase1(const CAutomateTchgtCalcRefonte_phase1&) = delete;
    CAutomateTchgtCalcRefonte_phase1& operator=(const CAutomateTchgtCalcRefonte_phase1&) = delete;

    // 1 when the ECU may be worked on.
    int execute(int p_hCalc, CCalcData& p_Data);

    // States; each returns the next one.
    int doVerif_Calc_Vierge(const CCalcData& p_Data);
    int doTest_Soft_BSI(int p_hCalc, const CCalcData& p_Data);
    int doVerif_Has_Code_ADC2(int p_hCalc);
    int doVerif_Code_Adc2(int p_hCalc);
    int showReport();

    // The body controller's software test: true and its answer (0, 1 or 2), false on a failure.
    bool Test_Soft_Bsi(int p_hCalc, int& p_iReponse);
    // Has the ECU check the code: true and its answer byte, false on a failure.
    bool verifADC2(int p_hCalc, const std::string& p_strCode, int& p_iReponse);

    int getResultat() const { return m_iResultat; }
    int getTouche() const { return m_iTouche; }

private:
    std::string m_strTitre;
    std::string m_strSousTitre;
    int32_t m_iTouche = 0;
    int32_t m_iResultat = 0;
    std::unique_ptr<TStandardTextWindow> m_pFenetreAttente;
    int m_iNbSaisies = 0;
};
