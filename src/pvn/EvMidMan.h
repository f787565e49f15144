#pragma once
// The manual battery test: the technician copies the tester's result into a form; without a
// tester result the battery's hydrometer is read, and when it cannot decide, the voltage is
// measured. Each step stores its findings in the report's battery record.
#include "pvn/EvAutPVN.h"

class CEvTestMidtronicsManuel : public CEvAutomatePVN {
public:
    enum { eMidMan_Hydrometre = 0, eMidMan_Midtronics, eMidMan_TestBatterie, eMidMan_FinTest };

    // Clears the battery record of the report.
    CEvTestMidtronicsManuel(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvTestMidtronicsManuel() override;

    // 13 when finished, 112 (F1 on the result form) or 118 (F7 in any step).
    int Execute() override;
    void UpdatePrevStep(int& key) override;
    void UpdateNextStep(int& key) override;

    int DisplayEtatHydrometre();
    int DisplayEtatMidtronics();
    int DisplayTestTension();

    int GetEtat() const { return m_eEtat; }

private:
    void SetEtat(int etat);

    int m_eEtat = eMidMan_Midtronics;
    int m_bFinApresHydrometre = 1;
};
