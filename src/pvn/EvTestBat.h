#pragma once
// The battery voltage test: an instruction and a timed pause with the lights on, then with the
// lights off, the voltage typed by the technician, the charge state it gives, and a closing
// instruction. The manual battery test stores the voltage and the charge state in the report.
#include "pvn/EvAutPVN.h"

class CEvTestBatterie : public CEvAutomatePVN {
public:
    enum {
        eTstBat_Consigne1 = 0,
        eTstBat_Pause2,
        eTstBat_Consigne2,
        eTstBat_Pause10,
        eTstBat_Mesure,
        eTstBat_EtatCharge,
        eTstBat_APCFin,
        eTstBat_FinTest
    };

    CEvTestBatterie(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvTestBatterie() override;

    // 13 when the test is done, 112 (F1 on the first screen) or 118 (F7 on any screen).
    int Execute() override;
    void UpdatePrevStep(int& key) override;
    void UpdateNextStep(int& key) override;

    void getInfosTestBatterie(int& chargeState, float& voltage) const;
    // A pause of the setup in seconds; the default for a missing, zero or negative value.
    static int GetPauseValue(const std::string& key, const std::string& defaultValue);
    int DisplayMessureBatterie();
    int DisplayEtatChargeBatterie();

    int GetEtat() const { return m_eEtat; }

private:
    int m_eEtat = 0;
    float m_fTentionBatterie = 0.0f;
    int m_iEtatCharge = 0;
    int m_iPauseFeuxEteint = 0;
    int m_iPauseFeuxAllume = 0;
};
