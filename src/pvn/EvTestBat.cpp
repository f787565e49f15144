/*
 * Leads through a fixed row of steps: instruction, pause, instruction, pause, voltage entry,
 * verdict and a last instruction. The states are stepped with ++ and --, so the order of their
 * enumerators is the order of the test. The entered voltage goes to m_fTentionBatterie,
 * DisplayEtatChargeBatterie derives the charge state from it, and the caller fetches both with
 * getInfosTestBatterie once Execute has returned.
 */
#include "pvn/EvTestBat.h"

#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EcransTest.h"
#include "pvn/EvVBat.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "win/winsys.h"

#include <cstdlib>

namespace {
DebugStream& Flux() { return DebugStream::acqFlux("CEvTestBatterie"); }
} // namespace

CEvTestBatterie::CEvTestBatterie(TWindow* parent, const std::string& title, const std::string& subtitle)
    : CEvAutomatePVN(parent, title, subtitle) {}

CEvTestBatterie::~CEvTestBatterie() = default;

int CEvTestBatterie::GetPauseValue(const std::string& key, const std::string& defaultValue) {
    std::string value;
    LoadSetupPath(key.c_str(), defaultValue.c_str(), value);
    // Text that does not start with a number gives 0 and so also takes the default.
    const long seconds = std::strtol(value.c_str(), nullptr, 10);
    // A negative pause would last for ever (the pause counts unsigned seconds): the default.
    if (seconds <= 0) return static_cast<int>(std::strtol(defaultValue.c_str(), nullptr, 10));
    return static_cast<int>(seconds);
}

void CEvTestBatterie::getInfosTestBatterie(int& chargeState, float& voltage) const {
    chargeState = m_iEtatCharge;
    voltage = m_fTentionBatterie;
}

int CEvTestBatterie::Execute() {
    Flux() << "CEvTestBatterie::Execute\n";
    // The pauses are read before the steps start, since the steps use the members; the defaults
    // are 2 and 10 minutes in seconds.
    m_iPauseFeuxAllume = GetPauseValue("TestBatterieFeuxAllume=", "120");
    m_iPauseFeuxEteint = GetPauseValue("TestBatterieFeuxEteint=", "600");
    return RunSteps([this]() -> int {
        switch (m_eEtat) {
        case eTstBat_Consigne1: return DisplayWindow(135879L);
        case eTstBat_Pause2: return DisplayPause(static_cast<unsigned>(m_iPauseFeuxAllume));
        case eTstBat_Consigne2: return DisplayWindow(135881L);
        case eTstBat_Pause10: return DisplayPause(static_cast<unsigned>(m_iPauseFeuxEteint));
        case eTstBat_Mesure: return DisplayMessureBatterie();
        case eTstBat_EtatCharge: return DisplayEtatChargeBatterie();
        case eTstBat_APCFin: return DisplayWindow(142770L);
        default: return T2K_KEY_ENTER;
        }
    });
}

void CEvTestBatterie::UpdateNextStep(int& key) {
    // The last instruction ends the test and keeps its key; before that the key is cleared so that
    // the next step runs.
    if (m_eEtat >= eTstBat_APCFin) {
        m_eEtat = eTstBat_FinTest;
        return;
    }
    ++m_eEtat;
    key = T2K_NO_KEY;
}

void CEvTestBatterie::UpdatePrevStep(int& key) {
    // Previous on the first instruction ends the test as well.
    if (m_eEtat <= eTstBat_Consigne1 || m_eEtat >= eTstBat_FinTest) {
        m_eEtat = eTstBat_FinTest;
        return;
    }
    --m_eEtat;
    key = T2K_NO_KEY;
}

int CEvTestBatterie::DisplayMessureBatterie() {
    CEvSaisieTentionBatterie form(m_pParent, m_sTitre, m_sSSTitre);
    const int key = form.Execute();
    pvnecrans::NoterFormulaire(form, key);
    m_fTentionBatterie = form.m_fTension;
    // The cast drops the decimals: 12.4 is traced as 12.
    Flux() << "m_fTentionBatterie = " << static_cast<int>(m_fTentionBatterie) << "\n";
    return key;
}

int CEvTestBatterie::DisplayEtatChargeBatterie() {
    CSentenceExpander expander;
    // From 12.4 up the state is 2; above 12.0 it is 3, so 12.2 gives 3; 12.0 itself and anything
    // lower gives 4.
    if (m_fTentionBatterie >= 12.4f) {
        expander.concatCode(139267);
        m_iEtatCharge = 2;
    } else {
        expander.concatCode(139266);
        expander.goToLine(1);
        if (m_fTentionBatterie > 12.0f) {
            expander.concatCode(17896);
            m_iEtatCharge = 3;
        } else {
            expander.concatCode(24725);
            m_iEtatCharge = 4;
        }
    }
    CFacadePVN pvn;
    // The charge state is already set here, so it reaches the caller even in the modes that do not
    // show the verdict.
    if (pvn.getModePVN() == 0) return DisplayWindow(expander.getText());
    return T2K_KEY_ENTER;
}
