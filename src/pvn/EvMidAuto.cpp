/*
 * Drives the automatic battery test as a state machine: Execute runs the step of m_eEtat, and
 * UpdateNextStep and UpdatePrevStep choose the state after it. The transfer fills m_iBRSLT and
 * m_sCodeMesure, which decide whether a result is shown or a restart offered. StateMemoStatut then
 * writes them to the battery record and the CSV trace. The manual test is a side branch that fills
 * the same record itself and joins again at StateMemoStatut.
 */
#include "pvn/EvMidAuto.h"

#include "forms/t2kwindow.h"
#include "phrases/phrases.h"
#include "pvn/AutPVNContact.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EcransTest.h"
#include "pvn/EvMidMan.h"
#include "pvn/ctracsv.h"
#include "runtime/debug.h"
#include "win/winsys.h"

#include <initializer_list>
#include <memory>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("CEvTestMidtronicsAuto"); }

// Format 2 serves the screens; StateMemoStatut asks for format 1 for the trace.
std::string Texte(std::initializer_list<const char*> pieces, int format = 2) {
    CSentenceExpander expander;
    expander.setTextFormat(format);
    for (const char* piece : pieces)
        expander << piece;
    return expander.getText();
}

// The charge state of a B RSLT (0 to 6); 0 for any other value.
int EtatCharge(int bRslt) {
    // The states are the numbers the manual form stores: 2 for Ok, 3 for Charge, 4 for Ko. Its 1,
    // for no tester result, cannot come out of here.
    switch (bRslt) {
    case 0:
    case 3:
        return 2;
    case 1:
    case 2:
    case 4:
        return 3;
    case 5:
    case 6:
        return 4;
    default:
        return 0;
    }
}

// The phrase of the result list for a B RSLT; null for none.
const char* PhraseListe(int bRslt) {
    // Going through EtatCharge keeps the shown verdict in step with the stored one: a B RSLT of 6
    // gives state 4 and the phrase that the manual form has on its Ko line.
    switch (EtatCharge(bRslt)) {
    case 2:
        return "@P140623-THESAU";
    case 3:
        return "@P140625-THESAU";
    case 4:
        return "@P140624-THESAU";
    default:
        return nullptr;
    }
}

// The phrase of the CSV record for a charge state; null for none.
const char* PhraseCSV(int etatCharge) {
    switch (etatCharge) {
    case 2:
        return "@P106585-THESAU";
    case 3:
        return "@P145776-THESAU";
    case 4:
        return "@P145777-THESAU";
    default:
        return nullptr;
    }
}

} // namespace

CEvTestMidtronicsAuto::CEvTestMidtronicsAuto(TWindow* parent, const std::string& title, const std::string& subtitle)
    : CEvAutomatePVN(parent, title, subtitle) {
    Flux() << "CEvTestMidtronicsAuto::CEvTestMidtronicsAuto => Begin\n";
    Flux() << "CEvTestMidtronicsAuto::CEvTestMidtronicsAuto => End\n";
}

CEvTestMidtronicsAuto::~CEvTestMidtronicsAuto() = default;

int CEvTestMidtronicsAuto::Execute() {
    Flux() << "CEvTestMidtronicsAuto::Execute\n";
    pvnecrans::Commencer();
    return RunSteps([this]() -> int {
        switch (m_eEtat) {
        case eMidAuto_CouperContact:
            return ProcedureCouperContact();
        case eMidAuto_TestMidtronics:
            return DisplayTestMidtronics();
        case eMidAuto_Transmission:
            return DisplayTransmission();
        case eMidAuto_ChoixTypeTest:
            return DisplayChoixTypeTest();
        case eMidAuto_DonneesTest:
            return DisplayDonneesTest();
        case eMidAuto_Recommencer:
            return DisplayRecommencer();
        case eMidAuto_MidManuel:
            return DisplayMidManuel();
        case eMidAuto_MemoStatut:
            return StateMemoStatut();
        case eMidAuto_RemettreContact:
            return ProcedureRemettreContact();
        default:
            return T2K_KEY_ENTER;
        }
    });
}

void CEvTestMidtronicsAuto::UpdateNextStep(int& key) {
    // The key is cleared when another step follows and kept when the state becomes
    // eMidAuto_FinTest, so the last key can be the answer of the whole test.
    switch (m_eEtat) {
    case eMidAuto_CouperContact:
        m_eEtat = eMidAuto_TestMidtronics;
        break;
    case eMidAuto_TestMidtronics:
        m_eEtat = eMidAuto_Transmission;
        break;
    case eMidAuto_Transmission:
        // A result outside 0 to 6 leads to the restart screen, and so does the start value -1 when
        // the transfer brought nothing.
        m_eEtat = m_iBRSLT >= 0 && m_iBRSLT <= 6 ? eMidAuto_DonneesTest : eMidAuto_Recommencer;
        break;
    case eMidAuto_ChoixTypeTest:
        // On the choice screen, going on means the manual entry and going back means a new test
        // with the tester.
        m_eEtat = eMidAuto_MidManuel;
        break;
    case eMidAuto_DonneesTest:
        m_eEtat = eMidAuto_MemoStatut;
        break;
    case eMidAuto_Recommencer:
        // A restart goes back to the tester's instructions; the ignition step is not repeated.
        m_eEtat = eMidAuto_TestMidtronics;
        break;
    case eMidAuto_MidManuel:
        m_eEtat = eMidAuto_MemoStatut;
        break;
    case eMidAuto_MemoStatut:
        m_eEtat = eMidAuto_RemettreContact;
        break;
    default:
        m_eEtat = eMidAuto_FinTest;
        return;
    }
    key = T2K_NO_KEY;
}

void CEvTestMidtronicsAuto::UpdatePrevStep(int& key) {
    switch (m_eEtat) {
    case eMidAuto_CouperContact:
        // There is nothing before the first step, so Previous ends the test with its key kept.
        m_eEtat = eMidAuto_FinTest;
        return;
    case eMidAuto_TestMidtronics:
        m_eEtat = eMidAuto_CouperContact;
        break;
    case eMidAuto_Transmission:
        // Previous does not return to the instructions here: it opens the choice between a new
        // test and the manual entry.
        m_eEtat = eMidAuto_ChoixTypeTest;
        break;
    case eMidAuto_ChoixTypeTest:
        m_eEtat = eMidAuto_TestMidtronics;
        break;
    case eMidAuto_MidManuel:
        m_eEtat = eMidAuto_ChoixTypeTest;
        break;
    case eMidAuto_RemettreContact:
        // StateMemoStatut has no screen and answers Enter, so Previous only stores again and comes
        // back to the ignition step. m_bTraceEcrite prevents a second trace record.
        m_eEtat = eMidAuto_MemoStatut;
        break;
    case eMidAuto_FinTest:
        return;
    default:
        // This holds for the result list and the restart screen: the key is cleared and the same
        // screen is run again.
        break; // the state stays
    }
    key = T2K_NO_KEY;
}

int CEvTestMidtronicsAuto::ProcedureCouperContact() {
    int type = 0;
    CAutPVNContact contact(m_pParent, m_sTitre, m_sSSTitre, type, CFacadePVN().getVehicleInternalName());
    return contact.Execute();
}

int CEvTestMidtronicsAuto::ProcedureRemettreContact() {
    CFacadePVN pvn;
    // In mode 5 the ignition prompt is left out and the step counts as done.
    if (pvn.getModePVN() == 5) return T2K_KEY_ENTER;
    int type = 1;
    CAutPVNContact contact(m_pParent, m_sTitre, m_sSSTitre, type, pvn.getVehicleInternalName());
    return contact.Execute();
}

int CEvTestMidtronicsAuto::DisplayTestMidtronics() {
    return DisplayWindowEx(Texte({"@P142772-THESAU@T.@\\n@\\n@P142773-THESAU@T."}), "", 1, 0x41, true);
}

int CEvTestMidtronicsAuto::DisplayTransmission() {
    const std::string texte =
        Texte({"@P82504-THESAU@T.@\\n", "@\\n", "@P142946-THESAU@T.@\\n", "@\\n", "@P142964-THESAU@T."});
    const std::string second = Texte({"@P142965-THESAU@T.@\\n", "@\\n@\\n@\\n@\\n@\\n"});
    // The transfer writes its outcome into the last three arguments; this is the one place where
    // m_iBRSLT can leave its start value of -1.
    const int key = DisplayWindowSpecific(texte, second, m_bTransfert, m_iBRSLT, m_sCodeMesure);
    Flux().Format("%s%ld\n\n", "m_bTransfert : ", static_cast<long>(m_bTransfert));
    Flux().Format("%s%ld\n\n", "m_iBRSLT : ", static_cast<long>(m_iBRSLT));
    Flux() << "m_sCodeMesure : " << m_sCodeMesure << "\n";
    // A new transfer makes a new record of the trace.
    if (key == T2K_KEY_ENTER) m_bTraceEcrite = false;
    return key;
}

int CEvTestMidtronicsAuto::DisplayChoixTypeTest() {
    return DisplayWindowEx(Texte({"@P142966-THESAU@T.@\\n", "@\\n", "@P142967-THESAU@T."}), "", 1, 0x41, true);
}

int CEvTestMidtronicsAuto::DisplayRecommencer() {
    return DisplayWindowEx(
        Texte({"@P142778-THESAU@T.@\\n", "@\\n", "@P142779-THESAU@T.@\\n", "@\\n", "@P142780-THESAU@T."}), "", 1, 0x40,
        true);
}

int CEvTestMidtronicsAuto::DisplayDonneesTest() {
    const char* phrase = PhraseListe(m_iBRSLT);
    // Labels and values belong together by index, six of each: the verdict is at 3 and the code at
    // 5. A new row must go into both lists.
    const std::vector<std::string> labels = {Texte({"@P142776-THESAU"}), "\n", "\n",
                                             Texte({"@P120527-THESAU"}), "\n", Texte({"@P142771-THESAU"})};
    const std::vector<std::string> values = {"", "", "", phrase ? Texte({phrase}) : "", "", m_sCodeMesure};
    return DisplayWindowList(labels, values);
}

int CEvTestMidtronicsAuto::DisplayMidManuel() {
    // Constructing the manual test clears the battery record, so whatever was stored before is
    // gone even if the technician goes back at once.
    auto manuel = std::make_unique<CEvTestMidtronicsManuel>(m_pParent, m_sTitre, m_sSSTitre);
    return manuel->Execute();
}

int CEvTestMidtronicsAuto::StateMemoStatut() {
    CFacadePVN pvn;
    stBatterie batterie;
    pvn.getInfoBatterie(batterie);
    // A result of -1 means no transfer has given one, as after a purely manual test; the charge
    // state that the manual form stored must then survive. Otherwise a B RSLT of 5, for example,
    // stores charge state 4 and iBRslt 5.
    if (m_iBRSLT != -1) {
        batterie.iEtatCharge = EtatCharge(m_iBRSLT);
        batterie.iBRslt = m_iBRSLT;
    }
    // An empty code likewise leaves the one typed in the manual form.
    if (!m_sCodeMesure.empty()) batterie.sCodeMesure = m_sCodeMesure;
    pvn.setInfoBatterie(batterie);
    // One test makes one record of the trace, also when the automaton passes here again.
    if (batterie.iEtatCharge != 1 && !m_bTraceEcrite) {
        Flux() << "Enregistrement trace\n";
        std::string vehicule;
        std::string vin;
        pvn.getInfoVehicule(vehicule, vin);
        const char* phrase = PhraseCSV(batterie.iEtatCharge);
        CTraceCSVMidtronics trace;
        // A charge state without a phrase, such as 0, still makes a record, with an empty verdict.
        // The code comes from the battery record, so a manually typed one is traced too.
        trace.store(vin, phrase ? Texte({phrase}, 1) : "", batterie.sCodeMesure);
        m_bTraceEcrite = true;
    }
    return T2K_KEY_ENTER;
}
