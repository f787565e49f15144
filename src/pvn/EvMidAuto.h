#pragma once
// The automatic battery test with the Midtronics tester: ignition off, the tester's instructions,
// the transfer of its result, the result shown, stored in the report's battery record and in the
// CSV trace, ignition on. A failed transfer offers a new test or the manual entry.
#include "pvn/EvAutPVN.h"

class CEvTestMidtronicsAuto : public CEvAutomatePVN {
public:
    enum {
        eMidAuto_CouperContact = 0,
        eMidAuto_TestMidtronics,
        eMidAuto_Transmission,
        eMidAuto_ChoixTypeTest,
        eMidAuto_DonneesTest,
        eMidAuto_Recommencer,
        eMidAuto_MidManuel,
        eMidAuto_MemoStatut,
        eMidAuto_RemettreContact,
        eMidAuto_FinTest
    };

    CEvTestMidtronicsAuto(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvTestMidtronicsAuto() override;

    // 13 when finished, 112 (F1 on the first ignition prompt) or 118 (F7 on any screen).
    int Execute() override;
    void UpdatePrevStep(int& key) override;
    void UpdateNextStep(int& key) override;

    int ProcedureCouperContact();
    int DisplayTestMidtronics();
    int DisplayTransmission();
    int DisplayChoixTypeTest();
    int DisplayDonneesTest();
    int DisplayRecommencer();
    int DisplayMidManuel();
    int StateMemoStatut();
    int ProcedureRemettreContact();

    int GetEtat() const { return m_eEtat; }

private:
    int m_eEtat = eMidAuto_CouperContact;
    int m_bTransfert = 0;
    int m_iBRSLT = -1;
    std::string m_sCodeMesure;
    // The transfer whose result went to the CSV trace: one record for one transfer.
    bool m_bTraceEcrite = false;
};
