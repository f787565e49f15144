/*
 * Runs the manual battery test as a state machine that starts at the result form, although the
 * hydrometer comes first in the enum. A verdict there ends the test; the no-tester answer leads to
 * the hydrometer and, if that reads 4, to the voltage test. The steps pass their findings on
 * through the battery record, and UpdateNextStep reads the verdict from it.
 */
#include "pvn/EvMidMan.h"

#include "forms/t2kwindow.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EcransTest.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvTestBat.h"
#include "runtime/debug.h"
#include "win/winsys.h"

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("CEvTestMidtronicsManuel"); }

const char* NomEtat(int etat) {
    switch (etat) {
    case CEvTestMidtronicsManuel::eMidMan_Hydrometre:
        return "eMidMan_Hydrometre";
    case CEvTestMidtronicsManuel::eMidMan_Midtronics:
        return "eMidMan_Midtronics";
    case CEvTestMidtronicsManuel::eMidMan_TestBatterie:
        return "eMidMan_TestBatterie";
    default:
        return "eMidMan_FinTest";
    }
}

} // namespace

CEvTestMidtronicsManuel::CEvTestMidtronicsManuel(TWindow* parent, const std::string& title, const std::string& subtitle)
    : CEvAutomatePVN(parent, title, subtitle) {
    Flux() << "CEvTestMidtronicsManuel::CEvTestMidtronicsManuel => Begin\n";
    // The forms tick their boxes from this record, so without the reset an earlier test's answers
    // would show as already given.
    CFacadePVN().setInfoBatterie(stBatterie{});
    Flux() << "CEvTestMidtronicsManuel::CEvTestMidtronicsManuel => End\n";
}

CEvTestMidtronicsManuel::~CEvTestMidtronicsManuel() = default;

int CEvTestMidtronicsManuel::Execute() {
    Flux() << "CEvTestMidtronicsManuel::Execute\n";
    return RunSteps([this]() -> int {
        switch (m_eEtat) {
        case eMidMan_Hydrometre:
            return DisplayEtatHydrometre();
        case eMidMan_Midtronics:
            return DisplayEtatMidtronics();
        case eMidMan_TestBatterie:
            return DisplayTestTension();
        default:
            return T2K_KEY_ENTER;
        }
    });
}

void CEvTestMidtronicsManuel::SetEtat(int etat) {
    // Every change after the start value goes through here, which keeps the trace of states
    // complete.
    m_eEtat = etat;
    Flux() << "Set new state : " << NomEtat(etat) << "\n";
}

void CEvTestMidtronicsManuel::UpdateNextStep(int& key) {
    Flux() << "CEvTestMidtronicsManuel::UpdateNextStep : " << NomEtat(m_eEtat) << "\n";
    switch (m_eEtat) {
    case eMidMan_Hydrometre:
        // DisplayEtatHydrometre has set this flag just before: a reading of 2 ends the test, a
        // reading of 4 goes on to the voltage.
        if (m_bFinApresHydrometre == 1) {
            SetEtat(eMidMan_FinTest);
            return;
        }
        SetEtat(eMidMan_TestBatterie);
        break;
    case eMidMan_Midtronics: {
        stBatterie batterie;
        CFacadePVN().getInfoBatterie(batterie);
        // State 1 is the form's answer for no tester result. Any other value ends the test, with
        // the key kept as its answer.
        if (batterie.iEtatCharge != 1) {
            SetEtat(eMidMan_FinTest);
            return;
        }
        SetEtat(eMidMan_Hydrometre);
        break;
    }
    default:
        SetEtat(eMidMan_FinTest);
        return;
    }
    key = T2K_NO_KEY;
}

void CEvTestMidtronicsManuel::UpdatePrevStep(int& key) {
    Flux() << "CEvTestMidtronicsManuel::UpdatePrevStep : " << NomEtat(m_eEtat) << "\n";
    switch (m_eEtat) {
    // The hydrometer is only reached from the result form: Previous goes back to it.
    case eMidMan_Hydrometre:
        SetEtat(eMidMan_Midtronics);
        break;
    case eMidMan_TestBatterie:
        // In mode 5 the hydrometer step shows nothing and answers Enter, so stepping back to it
        // would lead straight to the voltage test again.
        SetEtat(CFacadePVN().getModePVN() == 5 ? eMidMan_Midtronics : eMidMan_Hydrometre);
        break;
    default:
        SetEtat(eMidMan_FinTest);
        return;
    }
    key = T2K_NO_KEY;
}

int CEvTestMidtronicsManuel::DisplayEtatMidtronics() {
    CEvTestMidtronicsBatterie form(m_pParent, m_sTitre, m_sSSTitre);
    const int key = form.Execute();
    pvnecrans::NoterFormulaire(form, key);
    return key;
}

int CEvTestMidtronicsManuel::DisplayEtatHydrometre() {
    CFacadePVN pvn;
    stBatterie batterie;
    if (pvn.getModePVN() == 5) {
        pvn.getInfoBatterie(batterie);
        // Mode 5 does not ask: it stores 4 as if that line had been ticked, which sends the test
        // on to the voltage.
        batterie.iHydrometrie = 4;
        pvn.setInfoBatterie(batterie);
        m_bFinApresHydrometre = 0;
        return T2K_KEY_ENTER;
    }
    CEvTestHydromedrieBatterie form(m_pParent, m_sTitre, m_sSSTitre);
    const int key = form.Execute();
    pvnecrans::NoterFormulaire(form, key);
    // The form has saved its answer in the record, not in this local copy, so the record is read
    // after it closes.
    pvn.getInfoBatterie(batterie);
    m_bFinApresHydrometre = batterie.iHydrometrie == 4 ? 0 : 1;
    return key;
}

int CEvTestMidtronicsManuel::DisplayTestTension() {
    CEvTestBatterie test(m_pParent, m_sTitre, m_sSSTitre);
    const int key = test.Execute();
    CFacadePVN pvn;
    stBatterie batterie;
    // Read only after the test has run, so that writing the record back changes the charge state
    // and the voltage and keeps the hydrometer answer.
    pvn.getInfoBatterie(batterie);
    test.getInfosTestBatterie(batterie.iEtatCharge, batterie.fTension);
    pvn.setInfoBatterie(batterie);
    return key;
}
