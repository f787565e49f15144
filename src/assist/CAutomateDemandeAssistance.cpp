/*
 * Leads the technician through a request for assistance as an automaton: `execute` loops over
 * numbered states, and each step shows a window or does some work and returns the number of the
 * next. The list of attachments, the vehicle texts and the kind of request pass from step to step;
 * an odd kind goes with a session trace, an even one without. The steps collect files, check their
 * zipped size, ask for the vehicle and the contact data, then send and report. The file also
 * memorises traces in slots 1 to 10, turns them into text and prints them. The CGATHA32 functions
 * share one file list, which the steps here clear before filling it.
 */
#include "assist/CAutomateDemandeAssistance.h"

#include "assist/CTracePrinter.h"
#include "assist/TEvListeFichiersJoints.h"
#include "assist/TEvSaisieComplement.h"
#include "assist/TEvSaisieIdClient.h"
#include "assist/TraceText.h"
#include "base/DebugPrintf.h"
#include "base/DictionaryName.h"
#include "base/LangConverter.h"
#include "db/engine_db.h"
#include "files/gatha.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/selection.h"
#include "framework/application.h"
#include "framework/window.h"
#include "phrases/font.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tracelib/saisie_pdv.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"
#include "winlib/userinfo.h"
#include "xml/WrapperXml2TxtHy.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The DAM number of the session: 0 is the number nobody gave, which no memorised trace records.
std::string DamDonne(const std::string& dam) { return dam == "0" ? std::string() : dam; }

// Lets waiting messages through, so that a window just shown gets painted before long work starts.
void PumpMainWindow(TWindow* p_pMainWindow) {
    if (!p_pMainWindow) return;
    if (TApplication* l_pApp = p_pMainWindow->GetApplication()) l_pApp->PumpWaitingMessages();
}

constexpr int kEnter = T2K_KEY_ENTER;
constexpr int kF1 = VK_F1;
constexpr int kF2 = VK_F2;
constexpr int kF3 = VK_F3;
constexpr int kF4 = VK_F4;
constexpr int kF5 = VK_F5;
constexpr int kF6 = VK_F6;
constexpr int kF7 = VK_F7;
constexpr int kF8 = VK_F8;

// In bytes. A zip of exactly this size still passes.
constexpr long kTailleMaxZip = 1000000;

// Our line under a failed sending: Enter sends the request again; under a sending the server
// did not confirm, it says that the request may then arrive twice.
constexpr long kPhraseEnvoyerANouveau = 998312;
constexpr long kPhraseEnvoyerANouveauNonConfirme = 998761;

// Our line in place of the running session's trace when no session trace runs (a trace of an
// earlier session, left in its file, is not this session's).
constexpr long kPhraseAucuneTraceEnCours = 998620;

std::string AucuneTraceEnCours() {
    std::string text = GetDicoPhrase(kPhraseAucuneTraceEnCours);
    // A dictionary that lacks the phrase gives an empty text; the French one then stands in.
    if (text.empty()) text = "Aucune trace de session en cours";
    return text;
}

// Our questions before memorised traces are deleted.
constexpr long kPhraseSupprimerTrace = 998960;
constexpr long kPhraseSupprimerToutesTraces = 998961;
// The slot of a memorised trace, as its deletion names it.
constexpr long kPhraseEmplacement = 999580;

// Asks the question (the danger picture) over the list, naming what it deletes; true when the
// technician said yes.
bool ConfirmerSuppression(long phrase, const char* french, const std::string& what = "") {
    const std::string question = OurPhrase(phrase, french);
    return AskBeforeActing(question, nullptr, what);
}

// A memorised trace as its deletion names it: its slot (its line in the list), its date and its
// vehicle. Traces memorised within one minute for one vehicle differ by their slot alone.
std::string TraceNommee(int slot) {
    // Slot 3 with the type "XM" reads "Emplacement 3 : <date> - XM"; without a type the name ends
    // after the date. An empty slot gives an empty name.
    std::string date, type, vin, km;
    if (!GetInfoMemo(slot, date, type, vin, km)) return "";
    const std::string nom = OurPhrase(kPhraseEmplacement, "Emplacement *", std::to_string(slot)) + " : " + date;
    return type.empty() ? nom : nom + " - " + type;
}

// Memorised slot `slot` (1 to 10) holds a trace.
bool TraceMemorisee(int slot) {
    std::string date, type, vin, km;
    return GetInfoMemo(slot, date, type, vin, km) != 0;
}

// Lets F5 in the list of traces do nothing, without asking, when there is nothing to delete.
bool AuMoinsUneTraceMemorisee() {
    for (int i = 1; i <= 10; ++i)
        if (TraceMemorisee(i)) return true;
    return false;
}

// A trace goes with the copies of the fault journals it names, kept beside it in the traces' folder.
void AjouterJournauxDeLaTrace(const std::string& trace) {
    // The names come from the trace itself, so each has to pass SafeAppend as a name within the
    // traces' folder. A copy that is not there is passed over and the trace goes without it.
    for (const std::string& name : rt::tracelib::JournalFiles(trace)) {
        std::string journal;
        if (rt::SafeAppend(journal, rt::tracelib::TraceFolder(), name) && ExisteFichierB(journal) == 1)
            CGATHA32_add(journal);
    }
}

// The first line of the memorised traces: the running session's trace, or that none runs.
std::string LigneTraceCourante() { return IsTraceRunning() ? GetDicoPhrase(111791) : AucuneTraceEnCours(); }

// The memorisation folder of the setup, ending with a backslash when not empty.
std::string DossierMemo(const char* defaultValue) { return SetupFolder("PathTraceMemorise=", defaultValue); }

// The slot is part of the name: slot 3 is "traces3.xml", and its zip "traces3.zip" lies beside it.
// The folder given here is the one used when the setup names none.
std::string FichierTrace(int slot) { return DossierMemo("C:\\TESK2000\\") + "traces" + std::to_string(slot) + ".xml"; }
std::string FichierZip(int slot) { return DossierMemo("C:\\TESK2000\\") + "traces" + std::to_string(slot) + ".zip"; }

void Supprimer(const std::string& file) {
    // Tested first, so a caller may name a file that was not produced.
    if (ExisteFichierB(file) == 1) rt::RemoveFile(file);
}

void RendreFocus(TWindow* mainWindow) {
    // A window without a handle cannot take the keyboard.
    if (mainWindow && mainWindow->GetHandle()) mainWindow->SetFocus();
}

// Makes and shows a list of the request on line `selection`, lets `keys` set its keys, and gives
// it the keyboard; false when the window cannot be made.
bool MontrerListe(TT2KSelectionMemoWindow& window, int selection, const std::function<void()>& keys = {}) {
    // The keys are set after the line is selected, because which keys are offered can depend on
    // the selected line. The focus comes last, once the list is complete.
    if (!window.Create()) return false;
    window.ShowWindow(SW_SHOW);
    window.UpdateWindow();
    window.SetSelIndex(selection);
    if (keys) keys();
    window.SetFocus();
    return true;
}

// Builds a screen text through an expander of its own, so that no format or text is left over from
// one message to the next.
std::string Texte(const std::function<void(CSentenceExpander&)>& build) {
    CSentenceExpander e;
    e.setTextFormat(2);
    build(e);
    return e.getText();
}

// A phrase with its '*' replaced and followed by a symbol.
void PhraseEtoile(CSentenceExpander& e, long phrase, const std::string& star, char symbol) {
    e.concatCodeStarAndSymbol(phrase, star, symbol);
}

// Where a key leads the automaton.
struct Suite {
    int key;
    int state;
};

// The state `key` leads to in `table`; 0 for a key the table does not name.
int EtatSuivant(int key, std::initializer_list<Suite> table) {
    // The first entry with the key wins. The 0 for an unknown key is no state of `execute`, which
    // then ends with the answer 0.
    for (const Suite& s : table)
        if (s.key == key) return s.state;
    return 0;
}

// After the customer's or the complementary data: back to the point of sale, the end, or sending.
int SuiteSaisieAvantEnvoi(int key) { return EtatSuivant(key, {{kF1, 10}, {kF7, 15}, {kEnter, 13}}); }

// The kind without a session trace (the odd kinds turn even) and with one (the even kinds turn
// odd); the other kinds stay.
int KindSansTrace(int kind) { return kind == 1 || kind == 3 || kind == 5 ? kind + 1 : kind; }
// The reverse: 4 becomes 3, while 3 stays 3.
int KindAvecTrace(int kind) { return kind == 2 || kind == 4 || kind == 6 ? kind - 1 : kind; }

} // namespace

CAutomateDemandeAssistance::CAutomateDemandeAssistance(const std::string& p_sTitle, const std::string& p_sSubTitle,
                                                       const std::string& p_sPrintLanguage, int p_iRTLMode,
                                                       TWindow* p_pMainWindow)
    : m_sTitle(p_sTitle), m_sSubTitle(p_sSubTitle), m_sPrintLanguage(p_sPrintLanguage), m_iRTLMode(p_iRTLMode),
      m_pMainWindow(p_pMainWindow) {}

CAutomateDemandeAssistance::~CAutomateDemandeAssistance() {
    OutputDebugStringA("CAutomateDemandeAssistance::~CAutomateDemandeAssistance\n");
    // The waiting window made by `execute` stays until the automaton itself goes.
    delete m_pWaitWindow;
}

// --- The state driver ---

int CAutomateDemandeAssistance::execute(int kind, std::string& vin, std::string& km, int dam, int damPresent) {
    // Runs the request from its first screen to its end. `kind` is a copy that the steps change as
    // traces are attached or removed, while `vin` and `km` are the caller's own texts and keep
    // what was entered. The objects declared here live for the whole run, so going back to an
    // earlier screen finds the attachments still listed.
    OutputDebugStringA("CAutomateDemandeAssistance::execute\n");
    InfoComplement complement;
    InfoClient client;
    Tab_InfoFichAssistance list;
    // A number of 0 becomes the text "0", which DamDonne and RemplissageParDefaut both treat as
    // not given.
    std::string damText = std::to_string(dam);

    // Made once: a second call on the same object keeps the window it has.
    if (!m_pWaitWindow) {
        const std::string text = Texte([](CSentenceExpander& e) {
            e.goToLine(1);
            e.concatCodeAndSymbol(82504, '.');
        });
        m_pWaitWindow = new TStandardTextWindow(nullptr, m_sTitle, m_sSubTitle, "", text, "", "");
        m_pWaitWindow->ConfigureMessage(1, 1);
        if (m_pWaitWindow->Create()) {
            m_pWaitWindow->ShowWindow(SW_SHOW);
            m_pWaitWindow->UpdateWindow();
            m_pWaitWindow->InvalidateRect(m_pWaitWindow->GetClientRect(), true);
            m_pWaitWindow->SetFocus();
        }
    }

    // The odd kinds begin by asking whether to attach something, the others at the list of
    // memorised traces. Kind 0 is only that list: showDisplayMemorisationTrace then leads from
    // Enter or F1 straight to the end.
    int state = (kind == 1 || kind == 3 || kind == 5) ? 1 : 3;
    for (;;) {
        switch (state) {
        case 1:
            state = showMessageJoindreMemorisation(kind, damPresent);
            break;
        case 2:
            state = showDisplayListeFichiersJoints(kind, damPresent, list);
            break;
        case 3:
            state = showDisplayMemorisationTrace(kind, damPresent, vin, km, damText, list);
            break;
        case 4:
            state = showDisplayMemorisationAcqRZM(list);
            break;
        case 5:
            state = showDisplayExplorateur(list);
            break;
        case 6:
            state = showMessageTailleFichierTropImportante(kind, list);
            break;
        case 7:
            state = showMessageChoisirVehicule();
            break;
        case 8:
            state = showMessageChoisirVehicule_2();
            break;
        case 9:
            state = showVin(vin, km, damText, kind, list);
            break;
        case 10:
            state = showSaisieInfoPointsDeVente(kind, list);
            break;
        case 11:
            state = showSaisieInfoClient(kind, client, list);
            break;
        case 12:
            state = showSaisieInfoComplement(complement);
            break;
        case 13:
            state = DoEnvoiDemandeAssistance(vin, km, damText, kind, complement, client, list);
            break;
        case 14:
            state = showResultatEnvoi();
            break;
        case 15:
            // The answer was set by showResultatEnvoi: 1 after a sending that worked, 2 after one
            // that failed. Leaving earlier does not touch it.
            return m_iAnswer;
        default:
            // Reached by the 0 that EtatSuivant gives for a key its table does not name, for
            // instance when a window could not be made and no key was read.
            OutputDebugStringA("CAutomateDemandeAssistance::execute state indefini\n");
            m_iAnswer = 0;
            return m_iAnswer;
        }
    }
}

void CAutomateDemandeAssistance::ShowMessageScreen(const std::string& title, const std::string& subtitle,
                                                   const std::string& text, const TouchesMessage& keys) {
    auto* window = new TStandardTextWindow(nullptr, title, subtitle, "", text, "", "");
    // Tells whether the window still exists. It may be destroyed while the wait runs, and deleting
    // it again afterwards would free it twice.
    auto life = window->LifeToken();
    window->resetKeys();
    window->affichageRestart(__FILE__, keys.line, keys.restart, 0);
    if (keys.valid) window->affichageValid(1);
    if (keys.prev) window->affichagePrev(1);
    if (keys.joindre) {
        window->setFKey(2, 30, 1);
        window->setFKey(3, 19, 1);
    }
    window->ConfigureMessage(1, 1);
    // Cleared before the window is made: if that fails, the caller must not act on the key of an
    // earlier screen.
    m_iKey = T2K_NO_KEY;
    // A screen whose Enter sends takes no key in its first moments, from its creation.
    window->SetKeysAct(keys.sends);
    if (!window->Create()) {
        delete window;
        return;
    }
    window->ShowWindow(SW_SHOW);
    window->UpdateWindow();
    window->SetFocus();
    rt::win::WaitFor how;
    how.label = "assistance message";
    m_iKey = window->WaitKey(std::vector<int>{}, std::move(how));
    if (*life) delete window;
}

int CAutomateDemandeAssistance::showMessageJoindreMemorisation(int& kind, int damPresent) {
    OutputDebugStringA("CAutomateDemandeAssistance::showMessageJoindreMemorisation\n");
    // Starts from the kind without a trace, 1 becoming 2 for instance. The list of attachments
    // turns it odd again once a session trace is in it.
    kind = KindSansTrace(kind);
    const std::string text = Texte([](CSentenceExpander& e) {
        e.concatCode(126852);
        e.goToLine(1);
    });
    ShowMessageScreen(m_sTitle, m_sSubTitle, text, {.line = __LINE__, .joindre = true});
    // Worked out after the kind was changed. With damPresent 0, a request that came in as kind 1
    // is now 2, and F4 leads to the message about choosing a vehicle; kind 3, now 4, goes straight
    // to the entry of the VIN.
    const int vehicule = damPresent == 0 && (kind == 2 || kind == 6) ? 8 : 9;
    return EtatSuivant(m_iKey, {{kF3, 2}, {kF4, vehicule}, {kF7, 15}, {kF1, 15}});
}

int CAutomateDemandeAssistance::showDisplayListeFichiersJoints(int& kind, int damPresent,
                                                               Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showDisplayListeFichiersJoints\n");
    const int key = DisplayListeFichiersJoints(kind, list);
    // Read after the list has run, because the list sets the kind. With damPresent 0 and a session
    // trace attached, kind 2 has become 1 and Enter goes on to the size check; without the trace
    // it stays 2 and leads to the vehicle message.
    const int apresListe = damPresent == 0 && (kind == 2 || kind == 6) ? 7 : 6;
    // F6 comes back to the same state: the entry is already gone from the list, which is then
    // drawn anew.
    return EtatSuivant(key, {{kF1, 1}, {kF2, 3}, {kF3, 4}, {kF4, 5}, {kF6, 2}, {kEnter, apresListe}});
}

// The VIN and mileage the engine gave are not the memorised traces': each trace names the vehicle
// its session showed.
int CAutomateDemandeAssistance::showDisplayMemorisationTrace(int kind, int damPresent, std::string& /*vin*/,
                                                             std::string& /*km*/, std::string& dam,
                                                             Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showDisplayMemorisationTrace\n");
    int lineZeroSelected = 0;
    const int key = DisplayMemorisationTrace(kind != 0 ? 1 : 0, dam, list, lineZeroSelected);
    // The running trace was chosen but damPresent is 0: the vehicle has to be chosen first. The
    // message of state 7 then leads back to the attachments, where the trace is already listed.
    if (key == kEnter && lineZeroSelected && damPresent == 0 && (kind == 2 || kind == 4 || kind == 6)) return 7;
    // Kind 0 has no request behind it, so Enter and F1 both end the run.
    if (key == kEnter || key == kF1) return kind == 0 ? 15 : 2;
    if (key == kF7) return 15;
    return 0;
}

int CAutomateDemandeAssistance::showDisplayMemorisationAcqRZM(Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showDisplayMemorisationAcqRZM\n");
    return EtatSuivant(DisplayMemorisationAcqRZM(list), {{kEnter, 2}, {kF1, 2}, {kF7, 15}});
}

int CAutomateDemandeAssistance::showDisplayExplorateur(Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showDisplayExplorateur\n");
    // Emptied first, so that the loop below attaches only what the explorer brings in this time.
    CGATHA32_clearFiles();
    CGATHA32_explorer(0, 0);
    for (int i = 0; i < CGATHA32_getNbFiles(); ++i) {
        InfoFichAssistance record;
        record.setTypeFichier(eFichierQuelconque);
        record.setFullName(CGATHA32_getFullName(i));
        list.Add(record);
    }
    RendreFocus(m_pMainWindow);
    // Back to the attachments, also when no file was picked.
    return 2;
}

std::string CAutomateDemandeAssistance::TailleEnMega(long bytes) {
    // Decimal megabytes: 1234567 bytes read "1.2". With one decimal, a zip slightly over the
    // limit, say 1040000 bytes, still reads "1.0".
    const float mega = static_cast<float>(static_cast<double>(bytes) * 0.000001);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(mega));
    return text;
}

std::string CAutomateDemandeAssistance::LangueInterface() {
    const std::string name = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    // The language code is the end of the dictionary's name: "THESAUFR" gives "FR". A name of
    // fewer than two characters is given back whole.
    return name.size() >= 2 ? name.substr(name.size() - 2) : name;
}

int CAutomateDemandeAssistance::ZipPiecesJointes(int kind, const Tab_InfoFichAssistance& list,
                                                 const std::string& zipName) {
    // Makes the texts that belong to the kind, then packs them with the attachments. An even kind
    // gets the point of sale's data in pdv.txt; the others get the trace as text in the
    // interface's language, and in English as well unless that language is GB. The size check and
    // the sending both call it, and so measure and send the same contents.
    const std::string folder = DossierMemo("C:\\TESK2000\\");
    std::vector<std::string> generated;
    if (kind == 2 || kind == 4 || kind == 6) {
        DoFilePDVTXT();
        generated.push_back(folder + "pdv.txt");
    } else {
        DoFileTraceTXT(list.getIndiceTraceXML());
        generated.push_back(folder + "TraceTXT.TXT");
        if (LangueInterface() != "GB") generated.push_back(folder + "TraceGB.TXT");
    }
    // Clears what earlier steps left in the shared list, which would otherwise end up in this zip.
    CGATHA32_clearFiles();
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        CGATHA32_add(list.getFullName(i));
        if (list.getTypeFichier(i) == eTraceMemorisee) AjouterJournauxDeLaTrace(list.getFullName(i));
    }
    // A text that was not produced this time is not sent.
    for (const std::string& file : generated)
        if (ExisteFichierB(file) == 1) CGATHA32_add(file);
    return CGATHA32_zipFile(zipName);
}

int CAutomateDemandeAssistance::showMessageTailleFichierTropImportante(int kind, Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showMessageTailleFichierTropImportante\n");
    const std::string folder = DossierMemo("C:\\TESK2000\\");
    const std::string zip = folder + "temp.zip";
    ZipPiecesJointes(kind, list, zip);
    // The list is reduced to the zip alone, so that entry 0 is the zip and its size can be asked.
    CGATHA32_clearFiles();
    CGATHA32_add(zip);
    const long size = CGATHA32_getSize(0);
    CGATHA32_clearFiles();
    Supprimer(zip);
    // Made only for measuring here; the sending generates it afresh.
    Supprimer(folder + "pdv.txt");
    DebugPrintf("taille zip:%ld\n", size);
    if (size < 0) {
        // The attachments could not be zipped: nothing could be sent. Back to the list.
        const std::string text = Texte([](CSentenceExpander& e) { e.concatCodeAndSymbol(111393, '.'); });
        ShowMessageScreen(m_sTitle, m_sSubTitle, text, {.line = __LINE__});
        return EtatSuivant(m_iKey, {{kF1, 2}, {kF7, 15}});
    }
    // Exactly 1000000 bytes go on to the vehicle entry; 1000001 bring up the message.
    if (size <= kTailleMaxZip) return 9;

    const std::string text = Texte([size](CSentenceExpander& e) {
        e.concatCodeAndSymbol(17877, '.');
        e.goToLine(2);
        PhraseEtoile(e, 127857, TailleEnMega(size), '.');
        e.goToLine(2);
        e.concatCode(124395);
    });
    // The limit warns and does not forbid: F3 goes on to the vehicle entry with the same
    // attachments, while F1 and F4 return to the list to take something out.
    ShowMessageScreen(m_sTitle, m_sSubTitle, text, {.line = __LINE__, .restart = 0, .joindre = true});
    return EtatSuivant(m_iKey, {{kF1, 2}, {kF4, 2}, {kF3, 9}, {kF7, 15}});
}

int CAutomateDemandeAssistance::MessageChoisirVehicule(int next) {
    const std::string text = Texte([](CSentenceExpander& e) { e.concatCodeAndSymbol(110770, '.'); });
    ShowMessageScreen(m_sTitle, m_sSubTitle, text, {.line = __LINE__, .valid = true});
    // Enter and F1 lead to the same place: the message only informs, and the caller says which
    // screen to return to.
    return EtatSuivant(m_iKey, {{kEnter, next}, {kF1, next}, {kF7, 15}});
}

int CAutomateDemandeAssistance::showMessageChoisirVehicule() {
    OutputDebugStringA("CAutomateDemandeAssistance::showMessageChoisirVehicule\n");
    return MessageChoisirVehicule(2);
}

int CAutomateDemandeAssistance::showMessageChoisirVehicule_2() {
    OutputDebugStringA("CAutomateDemandeAssistance::showMessageChoisirVehicule_2\n");
    return MessageChoisirVehicule(1);
}

int CAutomateDemandeAssistance::showResultatEnvoi() {
    std::string text;
    // 0 means that the request went out. DoEnvoiDemandeAssistance has the value filled in just
    // before this step.
    const bool failed = m_ulSendError != 0;
    if (failed) {
        const uint32_t error = m_ulSendError;
        const std::string why = m_sSendErrorText.empty() ? std::string() : m_sSendErrorText + ".";
        std::string again;
        // Here the server may already hold the request, so the line warns that a second sending
        // can make two of it; after other errors the plain line is enough.
        if (error == eErreurNonConfirme) {
            again = OurPhrase(kPhraseEnvoyerANouveauNonConfirme,
                              "Entrée : envoyer à nouveau la demande, qui peut alors arriver deux fois");
        } else {
            again = GetDicoPhrase(kPhraseEnvoyerANouveau);
            if (again.empty()) again = "Entrée : envoyer à nouveau la demande";
        }
        text = Texte([error, &why, &again](CSentenceExpander& e) {
            e.concatCodeAndSymbol(111393, '.');
            e.goToLine(1);
            e.concatCodeAndSymbol(57094, ':');
            e.concatFreeText(std::to_string(error));
            if (!why.empty()) {
                e.goToLine(1);
                e.concatFreeText(why);
            }
            e.goToLine(2);
            e.concatFreeText(again + ".");
        });
        // Set at each pass, so a request that fails and then succeeds on the second try ends with
        // 1.
        m_iAnswer = 2;
    } else {
        text = Texte([](CSentenceExpander& e) { e.concatCodeAndSymbol(125079, '.'); });
        m_iAnswer = 1;
    }
    // Its Enter sends the request again after a failure: it takes no key typed before it was drawn.
    ShowMessageScreen("", "", text, {.line = __LINE__, .prev = false, .valid = true, .sends = failed});
    // A request the server did not take stays as it was typed, ready to go again.
    return failed && m_iKey == kEnter ? 13 : 15;
}

// --- Entry windows ---

namespace {

// Empty vehicle texts take the defaults the request is sent with.
void RemplissageParDefaut(std::string& vin, std::string& km, std::string& dam) {
    // The kinds of entry fill these in before their window opens, so the technician sees the
    // default and can type over it. For an empty VIN, mileage and DAM the window shows
    // "VF000000000000000", "000000" and "0000000".
    if (vin.empty()) vin = "VF000000000000000";
    if (km.empty()) km = "000000";
    if (dam.empty() || dam == "0") dam = "0000000";
}

} // namespace

int CAutomateDemandeAssistance::showVin(std::string& vin, std::string& km, std::string& dam, int kind,
                                        Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showVin\n");
    OutputDebugStringA((vin + "\n").c_str());
    // What follows the entry window: Enter goes on to the point of sale and F7 ends. F1 goes back
    // to the attachments (2) when there is a session trace, and to the first question (1)
    // otherwise.
    auto suite = [](int key, int prev) { return EtatSuivant(key, {{kEnter, 10}, {kF1, prev}, {kF7, 15}}); };
    switch (kind) {
    case 1:
    case 3:
    case 5:
        if (list.IsTraceCourante()) {
            RemplissageParDefaut(vin, km, dam);
            // This entry answers codes of its own instead of keys: 1 goes on, 0 returns to the
            // attachments and -1 ends the request. The values are handed to the running trace only
            // when they were confirmed.
            switch (SaisieVINKM(vin, km, dam, 1, 1)) {
            case 1:
                SetVIN(vin);
                SetKM(km);
                SetDAM(dam);
                return 10;
            case 0:
                return 2;
            case -1:
                return 15;
            default:
                return 0;
            }
        } else {
            const std::string file = list.getFullNameTraceXML();
            std::string type;
            // An attached memorised trace brings its own vehicle: its VIN, mileage and DAM take
            // the place of those handed in, and what it lacks takes the defaults.
            GetTraceInfoVehicule(file, type, dam, vin, km);
            RemplissageParDefaut(vin, km, dam);
            const int key = DisplaySaisieVINKM(vin, km, dam);
            // What the technician confirmed goes back into the trace, nothing else.
            if (key == kEnter) SetTraceInfoVehicule(file, dam, vin, km);
            return suite(key, 2);
        }
    case 2:
    case 6:
        // Without a trace, the vehicle texts handed in are offered for correction.
        RemplissageParDefaut(vin, km, dam);
        return suite(DisplaySaisieVINKM(vin, km, dam), 1);
    case 4:
        // Kind 4 starts from blank texts whatever was handed in, so the window opens with the
        // three defaults.
        vin.clear();
        km.clear();
        dam.clear();
        RemplissageParDefaut(vin, km, dam);
        return suite(DisplaySaisieVINKM(vin, km, dam), 1);
    default:
        return 0;
    }
}

int CAutomateDemandeAssistance::DisplaySaisieVINKM(std::string& vin, std::string& km, std::string& dam) {
    auto* window = new TSaisieVINKMWindow(nullptr, m_sTitle, m_sSubTitle, vin, km, dam, 1, 1);
    auto life = window->LifeToken();
    const int key = window->Execute();
    if (*life) {
        // Other keys leave the caller's texts as they were, so going back does not take over a
        // half-typed VIN. The values are read while the window exists, before it is deleted.
        if (key == kEnter) {
            vin = window->GetCodeVINChoisi();
            km = window->GetCodeKMChoisi();
            dam = window->GetCodeDAMChoisi();
        }
        delete window;
    }
    return key;
}

int CAutomateDemandeAssistance::showSaisieInfoPointsDeVente(int kind, Tab_InfoFichAssistance&) {
    OutputDebugStringA("CAutomateDemandeAssistance::showSaisieInfoPointsDeVente\n");
    // Changes the subtitle for good, not just here: the later screens show it, and
    // DoEnvoiDemandeAssistance sends it as the right header.
    if (kind == 5 || kind == 6) m_sSubTitle = Texte([](CSentenceExpander& e) { e.concatCodeAndSymbol(115423, '.'); });
    const int key = DisplaySaisieIdPdv();
    // The customer's data for the kinds 1, 2, 5 and 6, the complementary data for 3 and 4.
    const int apresPdv = kind == 1 || kind == 2 || kind == 5 || kind == 6 ? 11 : kind == 3 || kind == 4 ? 12 : 0;
    return EtatSuivant(key, {{kF1, 9}, {kF7, 15}, {kEnter, apresPdv}});
}

int CAutomateDemandeAssistance::DisplaySaisieIdPdv() {
    TEvSaisieIdPdv form(m_pMainWindow, m_sTitle, m_sSubTitle, 1, 0, 0);
    return form.Execute();
}

int CAutomateDemandeAssistance::showSaisieInfoClient(int kind, InfoClient& client, Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::showSaisieInfoClient\n");
    // The kinds 1 and 5 start the form from the data kept with the attached trace. For the others
    // the file name stays empty.
    const std::string traceFile = (kind == 1 || kind == 5) ? list.getFullNameTraceXML() : std::string();
    return SuiteSaisieAvantEnvoi(DisplaySaisieIdClient(traceFile, client));
}

int CAutomateDemandeAssistance::DisplaySaisieIdClient(const std::string& traceFile, InfoClient& client) {
    TEvSaisieIdClient form(m_pMainWindow, m_sTitle, m_sSubTitle);
    auto trace = std::make_unique<InfoClient>(traceFile);
    // A reference to the form's own record. It is filled before Execute and read back after it,
    // field by field in both directions: a field added to InfoClient has to be added to both
    // lists, or what is typed in it gets lost.
    InfoClient& shown = *form.GetInfoClient();
    shown.SetLastName(trace->GetLastName());
    shown.SetFirstName(trace->GetFirstName());
    shown.SetNomInterlocuteur(trace->GetNomInterlocuteur());
    shown.SetSecurite(trace->GetSecurite());
    shown.SetPanne(trace->GetPanne());
    shown.SetConstatation(trace->GetConstatation());
    shown.SetDiagnosticCause(trace->GetDiagnosticCause());
    shown.SetRemedeIntervention(trace->GetRemedeIntervention());
    shown.SetResultat(trace->GetResultat());
    shown.SetRemarque(trace->GetRemarque());
    shown.SetDateDebGarantie(trace->GetDateDebGarantie());
    const int key = form.Execute();
    trace->SetLastName(shown.GetLastName());
    trace->SetFirstName(shown.GetFirstName());
    trace->SetNomInterlocuteur(shown.GetNomInterlocuteur());
    trace->SetSecurite(shown.GetSecurite());
    trace->SetPanne(shown.GetPanne());
    trace->SetConstatation(shown.GetConstatation());
    trace->SetDiagnosticCause(shown.GetDiagnosticCause());
    trace->SetRemedeIntervention(shown.GetRemedeIntervention());
    trace->SetResultat(shown.GetResultat());
    trace->SetRemarque(shown.GetRemarque());
    trace->SetDateDebGarantie(shown.GetDateDebGarantie());
    // Handed over whichever key ended the form, so the caller decides by the key alone whether the
    // values are used.
    client = *trace;
    return key;
}

int CAutomateDemandeAssistance::showSaisieInfoComplement(InfoComplement& complement) {
    OutputDebugStringA("CAutomateDemandeAssistance::showSaisieInfoComplement\n");
    return SuiteSaisieAvantEnvoi(DisplaySaisieComplement(complement));
}

int CAutomateDemandeAssistance::DisplaySaisieComplement(InfoComplement& complement) {
    TEvSaisieComplement form(m_pMainWindow, m_sTitle, m_sSubTitle);
    const int key = form.Execute();
    // Copied while the form exists, as the record belongs to it.
    complement = *form.GetInfoComplement();
    return key;
}

// --- Sending ---

int CAutomateDemandeAssistance::DoEnvoiDemandeAssistance(const std::string& vin, const std::string& km,
                                                         const std::string& dam, int kind,
                                                         const InfoComplement& complement, const InfoClient& client,
                                                         Tab_InfoFichAssistance& list) {
    OutputDebugStringA("CAutomateDemandeAssistance::DoEnvoiDemandeAssistance\n");
    // Gathers everything into one mail object, in this order: user, customer, vehicle,
    // complementary data, attachments, then the recipient found in the database. It can run more
    // than once for one request, because showResultatEnvoi leads back here when the technician
    // presses Enter after a failure.
    auto mail = std::make_unique<InfoMailAssistance>();
    {
        auto user = std::make_unique<C_InfosUtilisateurVORI>("");
        user->Charger();
        mail->setClientEmail(user->Email);
        mail->setIdentifiantPC(user->IdPC);
        mail->setClientCode(user->CodeClient);
        mail->setCountry(user->Pays);
        mail->setCity(user->Ville);
        mail->setPhoneNumber(user->Telephone);
        mail->setLanguage(user->Langue);
        mail->setFaxNumber(user->Fax);
        mail->setCorporateName(user->RaisonSociale);
        mail->setAddress(user->Adresse);
        mail->setVersionFirmwareXS(user->VersionFirmware);
        mail->setVersionLevel(user->NiveauVersion);
        mail->setNomInterlocuteur(user->Contact);
    }
    // These three values are numbers in the customer's record and travel as text.
    mail->setSecurite(std::to_string(client.GetSecurite()));
    mail->setPanne(std::to_string(client.GetPanne()));
    mail->setConstatation(client.GetConstatation());
    mail->setDiagnosticCause(client.GetDiagnosticCause());
    mail->setRemedeIntervention(client.GetRemedeIntervention());
    mail->setResultat(std::to_string(client.GetResultat()));
    mail->setRemarque(client.GetRemarque());
    mail->setDateDebGarantie(client.GetDateDebGarantie());

    mail->setVIN(vin);
    // The DAM number travels under the name NumChassis.
    mail->setNumChassis(dam);
    mail->setKilometrage(km);
    std::string vehicleType;
    // With the running trace or without any, the vehicle is the one in the current context. A
    // memorised trace may be of another vehicle, so its type is read from its file.
    if (list.IsTraceCourante() || kind == 2 || kind == 4 || kind == 6)
        vehicleType = ZORVANE_GlobalExternalData::gObj()->getContext()->GetVehicleType();
    else
        GetTraceInfoTypeVehicule(list.getFullNameTraceXML(), vehicleType);
    mail->setVehicleType(vehicleType);

    mail->setCompl_NumDossier(complement.GetNumDossier());
    mail->setCompl_OpDemParPlt(complement.GetOpDemParPlt());
    mail->setCompl_ReponsePdv(complement.GetReponsePdv());
    mail->setCompl_PieceEchangee(complement.GetPieceEchangee());
    mail->setCompl_IncidentResolu(std::to_string(complement.GetIncidentResolu()));
    mail->setCompl_Remarque(complement.GetRemarque());
    mail->setCompl_NomTechnicienEmetteur(complement.GetNomTechnicienEmetteur());
    mail->setCompl_Telephone(complement.GetTelephone());
    mail->setRightHeader(m_sSubTitle);

    // The texts of the kind are generated and zipped with the attachments: the zip sent is the
    // one the size check measured.
    const std::string folder = DossierMemo("C:\\TESK2000\\");
    const std::string zip = folder + "assistance.zip";
    // Removed first: should zipping fail, the archive of an earlier request must not go out in
    // place of this one.
    Supprimer(zip);
    // A request sent again after a failure generates its texts anew: those of the last sending
    // leave the list first.
    for (int i = list.GetItemsInContainer() - 1; i >= 0; --i)
        if (list.getTypeFichier(i) == eTexteGenere) list.RemoveEntry(i);
    // Called before the texts are put in the list. ZipPiecesJointes adds them itself, so texts
    // already listed would be packed twice.
    ZipPiecesJointes(kind, list, zip);
    // The same names by the same rule as in ZipPiecesJointes; a change to one has to be made in
    // the other.
    std::vector<std::string> generated;
    if (kind == 2 || kind == 4 || kind == 6) {
        generated.push_back(folder + "pdv.txt");
    } else {
        generated.push_back(folder + "TraceTXT.TXT");
        if (LangueInterface() != "GB") generated.push_back(folder + "TraceGB.TXT");
    }
    for (const std::string& file : generated) {
        // A text that could not be made is left out of the list, as it was left out of the zip.
        if (ExisteFichierB(file) != 1) continue;
        InfoFichAssistance record;
        record.setTypeFichier(eTexteGenere);
        record.setFullName(file);
        list.Add(record);
    }
    // Taken over now that the generated texts are in it.
    mail->m_TabFichiers = list;
    mail->setFichierZip(zip);

    MontreSablier();
    // The address is found in three steps, each using the last: country and language give the
    // platform, the platform gives the application code and the two recipients, and the
    // application code with the vehicle type gives the vehicle code. Country, language and type
    // are compared in upper case.
    const std::string country = rt::Upper(mail->getCountry());
    const std::string language = rt::Upper(mail->getLanguage());
    std::string platform;
    {
        BdD_PaysPlt query;
        query.open("");
        query.getNomPf(country, language, platform);
        query.close();
    }
    DebugPrintf("Code pays : %s Code Langue : %s\n", country.c_str(), language.c_str());
    mail->setCompl_Plateforme(platform);
    std::string applicationCode, recipient, secondRecipient;
    {
        BdD_PlateFrm query;
        query.open("");
        query.getPfInfo(platform, applicationCode, recipient, secondRecipient);
        query.close();
    }
    std::string vehicleCode;
    if (!mail->getVehicleType().empty()) {
        std::string type = mail->getVehicleType();
        const size_t first = type.find_first_not_of(' ');
        // Takes off the spaces on both sides: "  XM " gives "XM", and a type made of spaces alone
        // becomes empty.
        type = first == std::string::npos ? std::string() : type.substr(first, type.find_last_not_of(' ') - first + 1);
        DebugPrintf("Code vehicule de %s pour %s\n", type.c_str(), applicationCode.c_str());
        BdD_CodeIma query;
        query.open("");
        query.getCodeVehicule(applicationCode, rt::Upper(type), vehicleCode);
        query.close();
    }
    DebugPrintf("pf=%s\ncode_vehicule=%s\ncode_appli=%s\nmail=%s\nmail_compl=%s\n", platform.c_str(),
                vehicleCode.c_str(), applicationCode.c_str(), recipient.c_str(), secondRecipient.c_str());
    CacheSablier();
    mail->setPlateForme(platform);
    mail->setCode_vehicule(vehicleCode);
    mail->setCode_appli(applicationCode);
    mail->setMailDestinataire(recipient);
    mail->setMailComplDestinataire(secondRecipient);

    // Leaves the error number and its text in the members that showResultatEnvoi reads in the next
    // state.
    m_iKey = UtilInternet::Send_Email_Trace(*mail, kind, m_ulSendError, &m_sSendErrorText);
    mail.reset();
    // Deleted whether the sending worked or not: a new attempt builds the zip again.
    Supprimer(zip);
    return 14;
}

// --- Attachments ---

int CAutomateDemandeAssistance::DisplayListeFichiersJoints(int& kind, Tab_InfoFichAssistance& list) {
    const std::string legend = Texte([](CSentenceExpander& e) {
        PhraseEtoile(e, 126846, "F2", '.');
        e.goToLine(1);
        PhraseEtoile(e, 126849, "F3", '.');
        e.goToLine(1);
        PhraseEtoile(e, 126848, "F4", '.');
        e.goToLine(1);
        PhraseEtoile(e, 126847, "F6", '.');
    });
    auto* window = new TEvListeFichiersJoints(m_pMainWindow, m_sTitle, m_sSubTitle, legend);
    auto life = window->LifeToken();
    window->Set_nb_item(21);
    window->SetLibelleParDefaut(GetDicoPhrase(108946));
    window->SetItem(0, Texte([](CSentenceExpander& e) { e.concatCodeAndSymbol(126845, '.'); }), "", 0, 1, 0);

    auto label = [](const char* origin) {
        return Texte([origin](CSentenceExpander& e) {
            e.concatCode(63205);
            e.concatFreeText(" ");
            e.concatFreeText(origin);
            e.concatFreeText(" :");
        });
    };
    bool sessionTrace = false;
    const int count = list.GetItemsInContainer();
    for (int i = 0; i < count && i < 20; ++i) {
        const InfoFichAssistance& item = list[i];
        switch (item.getTypeFichier()) {
        case eTraceMemorisee:
            window->SetItem(i + 1, label("RZ2000"), item.getDate() + "\n" + item.getVIN(), item.getVehicule(), 0, 0, 0);
            window->setKeyVisible(1, 0);
            // Decides below whether the kind becomes odd. A measurement record or an ordinary file
            // leaves it even.
            sessionTrace = true;
            break;
        case eEnregistrementRZM:
            window->SetItem(i + 1, label("RZM"), item.getDate() + "\n" + item.getVIN(),
                            item.getVehicule() + "\n" + item.getCalc(), 0, 0, 0);
            break;
        case eFichierQuelconque: {
            // Numbered from 1 to match the lines: the third entry is shown with 3.
            const std::string line =
                Texte([i](CSentenceExpander& e) { PhraseEtoile(e, 108946, std::to_string(i + 1), ':'); });
            window->SetItem(i + 1, line, item.getFullName(), "", 0, 0, 0);
            break;
        }
        default:
            break;
        }
    }
    // A session trace further down the list counts too.
    for (int i = 20; i < count; ++i)
        if (list.getTypeFichier(i) == eTraceMemorisee) sessionTrace = true;
    // With 20 entries the lines are all taken, so three keys are withdrawn from the window.
    if (count > 19) {
        window->setKeyVisible(1, 0);
        window->setKeyVisible(2, 0);
        window->setKeyVisible(3, 0);
    }

    int key = T2K_NO_KEY;
    if (MontrerListe(*window, 1, [window] { window->MiseAJourTouches(); })) {
        rt::win::WaitFor how;
        how.label = "attached files";
        key = window->WaitKey({kEnter, kF1, kF2, kF3, kF4, kF6}, std::move(how));
        if (key == kF6) {
            const int s = window->GetSelIndex();
            if (s >= 1 && s <= list.GetItemsInContainer()) list.RemoveEntry(s - 1);
        }
    }
    RendreFocus(m_pMainWindow);
    if (*life) delete window;

    // The kind follows the list: odd while a session trace is attached, even otherwise.
    kind = sessionTrace ? KindAvecTrace(kind) : KindSansTrace(kind);
    return key;
}

// Copies the running session's trace into a slot, puts the line in the window up to date and makes
// a zip of the trace beside it. A waiting window is shown meanwhile. Without a running session it
// only says so and changes nothing.
void CAutomateDemandeAssistance::MemoriseSlot(TEvMemoTrace& window, int slot, const std::string& dam) {
    if (!IsTraceRunning()) {
        MessageBoxT2K(m_pMainWindow, m_sTitle, m_sSubTitle, "", AucuneTraceEnCours(), "", 5, "", -1);
        return;
    }
    auto* wait = new TStandardTextWindow(m_pMainWindow, "", "", "", "", "", "");
    auto waitLife = wait->LifeToken();
    wait->ConfigureMessage(1, 1);
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander << "@P82504-thesau@T.";
    wait->SetText("", expander.getText(), "", 1, 1);
    if (wait->Create()) {
        wait->ShowWindow(SW_SHOW);
        wait->UpdateWindow();
        // The copying and converting below hold the thread, so the waiting window gets its
        // messages now.
        PumpMainWindow(m_pMainWindow);
    }

    // The slot's former zip stays until the new copy is in place. A copy of this session memorised
    // earlier holds only its beginning: the new one, the whole session, takes its place.
    const int earlier = RunningTraceMemorisedSlot();
    if (CopyTrToMemo(slot, "", "", DamDonne(dam), 0) != 0) {
        // When the earlier copy was in this same slot, it has just been replaced and there is
        // nothing else to delete. Otherwise the old slot's trace, zip, line and mark go together;
        // a session first kept in slot 2 and then in slot 5 leaves slot 2 empty.
        if (earlier != 0 && earlier != slot) {
            DeleteTrace(earlier);
            Supprimer(FichierZip(earlier));
            window.ClearItem(earlier);
            window.SetNonMarquer(earlier);
            window.setTouches();
        }
        std::string date, type, vinMemo, kmMemo;
        // The line is drawn from what was really stored, not from what was meant to be. The date,
        // type and mileage come from the slot's information and the VIN from the trace file.
        if (GetInfoMemo(slot, date, type, vinMemo, kmMemo) != 0) {
            std::string t, damTrace, vinTrace, kmTrace;
            GetTraceInfoVehicule(FichierTrace(slot), t, damTrace, vinTrace, kmTrace);
            window.SetItem(slot, date + "\n" + vinTrace, type + "\n" + kmMemo, 0, 0, 1);
            window.setTouches();
        }
        // From here on the zip is made: the trace as text in one or two languages, the trace
        // itself and its journals. Texts that were not produced are left out.
        DoFileTraceTXT(slot);
        const std::string folder = DossierMemo("C:\\TESK2000\\");
        CGATHA32_clearFiles();
        if (ExisteFichierB(folder + "TraceTXT.TXT") == 1) CGATHA32_add(folder + "TraceTXT.TXT");
        if (LangueInterface() != "GB" && ExisteFichierB(folder + "TraceGB.TXT") == 1)
            CGATHA32_add(folder + "TraceGB.TXT");
        CGATHA32_add(FichierTrace(slot));
        AjouterJournauxDeLaTrace(FichierTrace(slot));
        if (CGATHA32_zipFile(FichierZip(slot))) {
            CGATHA32_clearFiles();
            CGATHA32_add(FichierZip(slot));
            DebugPrintf("Taille du fichier zip : %ld\n", CGATHA32_getSize(0));
        }
        CGATHA32_clearFiles();
        // The texts are in the zip by now. A request makes its own again.
        Supprimer(folder + "TraceTXT.TXT");
        Supprimer(folder + "TraceGB.TXT");
    }
    if (*waitLife) delete wait;
}

int CAutomateDemandeAssistance::DisplayMemorisationTrace(int kindNonZero, std::string& dam,
                                                         Tab_InfoFichAssistance& list, int& lineZeroSelected) {
    auto* window = new TEvMemoTrace(m_pMainWindow, m_sTitle, m_sSubTitle, kindNonZero);
    window->SetTraceEnCours(IsTraceRunning());
    auto life = window->LifeToken();
    MontreSablier();
    window->Set_nb_item(11);
    for (int i = 0; i <= 10; ++i)
        if (TEvMemoTrace::GetTraceEnvoyer(i) == 0) window->SetNonMarquer(i);
    DeleteTrace(0);
    const std::string lineZero = LigneTraceCourante();
    window->SetItem(0, lineZero, "", 0, 1, 0);
    // Draws one slot. An empty slot leaves its line blank, and one already sent is shown with
    // state 2 instead of 0.
    auto fillLine = [&](int i, int mark) {
        std::string date, type, vinMemo, kmMemo;
        if (GetInfoMemo(i, date, type, vinMemo, kmMemo) == 0) return;
        std::string t, damTrace, vinTrace, kmTrace;
        GetTraceInfoVehicule(FichierTrace(i), t, damTrace, vinTrace, kmTrace);
        window->SetItem(i, date + "\n" + vinTrace, type + "\n" + kmMemo, TEvMemoTrace::GetTraceEnvoyer(i) ? 2 : 0, 0,
                        mark);
    };
    for (int i = 1; i <= 10; ++i)
        fillLine(i, 0);
    CacheSablier();

    int key = T2K_NO_KEY;
    if (MontrerListe(*window, 0, [window] { window->setTouches(); })) {
        rt::win::WaitFor how;
        how.label = "memorised traces";
        how.window = window->GetHandle();
        // Ends the wait if the window disappears by other means than a key.
        how.alive = life;
        // The keys that act on the list act and the wait goes on; Enter and F1 end it.
        how.done = [&] {
            const int s = window->GetSelIndex();
            // Noted at each pass, so when the wait ends it tells about the line selected last. The
            // caller uses it to ask for a vehicle first.
            lineZeroSelected = s == 0 ? 1 : 0;
            const int k = window->getKey();
            if (k == kEnter) {
                key = k;
                // With kind 0 there is no request to attach to, and Enter just closes the list.
                if (kindNonZero) {
                    if (s == 0) {
                        // The running trace as its heading names the vehicle, as memorised.
                        CopyTrToMemo(0, "", "", DamDonne(dam), 0);
                        const std::string folder = DossierMemo("C:\\TESK2000\\");
                        // Gives the fresh copy the name of slot 0, so that the lines below can
                        // treat it like one of the slots 1 to 10.
                        std::rename(rt::RealPath(folder + "traceta.xml").c_str(),
                                    rt::RealPath(folder + "traceS0.xml").c_str());
                    }
                    std::string date, type, vinMemo, kmMemo;
                    // An empty line adds nothing, but Enter still ends the list.
                    if (GetInfoMemo(s, date, type, vinMemo, kmMemo) != 0) {
                        std::string t, damTrace, vinTrace, kmTrace;
                        GetTraceInfoVehicule(FichierTrace(s), t, damTrace, vinTrace, kmTrace);
                        InfoFichAssistance record;
                        record.setTypeFichier(eTraceMemorisee);
                        record.setFullName(FichierTrace(s));
                        record.setDate(date);
                        record.setVehicule(type);
                        record.setVIN(vinTrace);
                        list.Add(record);
                    }
                    window->SetMarquer();
                }
                return true;
            }
            if (k == kF1) {
                key = k;
                return true;
            }
            if (k == kF2 && window->EntreeActiveVide() && s != 0) {
                MemoriseSlot(*window, s, dam);
            } else if (k == kF5 && AuMoinsUneTraceMemorisee()) {
                // Every memorised trace, once the technician said yes; the running session's
                // trace is no memorised one and stays.
                const bool oui =
                    ConfirmerSuppression(kPhraseSupprimerToutesTraces, "Supprimer toutes les traces mémorisées ?");
                // The window may have gone while the question was open. This test has to come
                // before any use of `window`, and the true ends the wait.
                if (!*life) return true;
                window->SetFocus();
                // The answer was no: nothing has changed and the list goes on waiting.
                if (!oui) return false;
                for (int i = 1; i <= 10; ++i) {
                    DeleteTrace(i);
                    // Each slot's zip goes with its trace, or an archive would outlive the line
                    // that stood for it.
                    Supprimer(FichierZip(i));
                }
                window->ClearList();
                window->SetNonMarquer();
                // Clearing the list took the line of the running session with it, so it is put
                // back with the same text.
                window->SetItem(0, lineZero, "", 0, 1, 0);
                window->setTouches();
            } else if (k == kF6 && s != 0 && TraceMemorisee(s)) {
                const bool oui = ConfirmerSuppression(kPhraseSupprimerTrace,
                                                      "Supprimer la trace mémorisée sélectionnée ?", TraceNommee(s));
                if (!*life) return true;
                window->SetFocus();
                if (!oui) return false;
                DeleteTrace(s);
                Supprimer(FichierZip(s));
                window->ClearItem(s);
                window->SetNonMarquer(s);
                window->setTouches();
            } else if (k == kF8) {
                DisplayImpressionTrace(s, m_sTitle, m_sSubTitle);
                if (*life) window->SetFocus();
            }
            // A key that deleted the list ends the wait at once.
            return !*life;
        };
        rt::win::ModalWait(how);
    }
    RendreFocus(m_pMainWindow);
    if (*life) delete window;
    return key;
}

int CAutomateDemandeAssistance::DisplayMemorisationAcqRZM(Tab_InfoFichAssistance& list) {
    CGATHA32_clearFiles();
    // The recordings found go through the shared CGATHA32 list, are sorted there, then copied into
    // `records`, whose order the window's lines follow.
    CGATHA32_find("\\App\\RZM\\Records\\*.xml");
    CGATHA32_UnChronoSort();
    std::vector<InfoFichAssistance> records;
    for (int i = 0; i < CGATHA32_getNbFiles(); ++i) {
        InfoFichAssistance record;
        record.setTypeFichier(eEnregistrementRZM);
        std::string name = CGATHA32_getFullName(i);
        if (name.size() > 259) name.resize(259);
        record.setFullName(name);
        std::string date = CGATHA32_getDate(i);
        if (date.size() > 49) date.resize(49);
        record.setDate(date);
        // Only the head of the recording is read, whatever its length.
        const std::vector<std::string> head =
            CGATHA32_HeaderAttributes(name, "Courbe", "Navigation", {"Vehicule", "VIN", "Calculateur"}, 50);
        // The values come in the order the names were asked for: vehicle, VIN, control unit.
        record.setVehicule(head[0]);
        record.setVIN(head[1]);
        record.setCalc(head[2]);
        records.push_back(record);
    }
    CGATHA32_clearFiles();

    auto* window = new TEvMemorisationAcqRZM(m_pMainWindow, m_sTitle, m_sSubTitle);
    auto life = window->LifeToken();
    // Keeps one line when there is no recording. Enter on that blank line adds nothing, because 0
    // is not below the size of the empty vector.
    window->Set_nb_item(records.empty() ? 1 : static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        window->SetItem(static_cast<int>(i), records[i].getDate() + "\n" + records[i].getVIN(),
                        records[i].getVehicule() + "\n" + records[i].getCalc(), 0, 0, 0);
    int key = T2K_NO_KEY;
    if (MontrerListe(*window, 0)) {
        rt::win::WaitFor how;
        how.label = "measurement records";
        key = window->WaitKey({kEnter, kF1}, std::move(how));
        if (key == kEnter) {
            const int s = window->GetSelIndex();
            if (s >= 0 && s < static_cast<int>(records.size())) list.Add(records[static_cast<size_t>(s)]);
        }
    }
    RendreFocus(m_pMainWindow);
    if (*life) delete window;
    return key;
}

// --- Generated texts ---

void CAutomateDemandeAssistance::DoFileTraceTXT(int slot) {
    OutputDebugStringA("CAutomateDemandeAssistance::DoFileTraceTXT\n");
    ConvertTraceToText(slot, nullptr);
}

void ConvertTraceToText(int slot, const std::function<void()>& afterCopy) {
    // Turns the trace of a slot into text files, in the interface's language and then in English,
    // by way of a work copy that is deleted at the end. Nothing is returned: a caller learns what
    // was made by looking for TraceTXT.TXT and TraceGB.TXT.
    const std::string language = CAutomateDemandeAssistance::LangueInterface();
    const std::string memo = DossierMemo("");
    // Texts of an earlier request never go out in place of this one's.
    Supprimer(memo + "TraceTXT.TXT");
    Supprimer(memo + "TraceGB.TXT");

    WrapperXml2TxtHy* converter = WrapperXml2TxtHy::CreerInstance(SetupValue("PathXML2Txt=", ".\\XML"));
    // The former texts are already deleted at this point, so without the converter there are none,
    // and `afterCopy` is not called.
    if (!converter) {
        OutputDebugStringA("Erreur chargement composant xml2txt\n");
        return;
    }
    OutputDebugStringA("Chargement composant xml2txt OK.\n");
    const std::string dictionaries = SetupValue("PathDico=", "");
    const std::string xmlFolder = SetupValue("PathXML=", ".\\XML");
    const std::string traceFile = memo + "TraceS" + std::to_string(slot) + ".xml";
    const std::string workFile = memo + "traceta.xml";
    CopyTrToMemo(slot, "", "", "", 1);
    // The moment a caller can wait for: the trace has been copied and the conversion has not
    // begun.
    if (afterCopy) afterCopy();
    // For these three languages the converter gets "FR" as its ISO language, while `language`
    // itself still chooses the dictionary. With "HE" the pair passed is "FR" and "HE".
    const std::string iso =
        (language == "AR" || language == "FA" || language == "HE") ? "FR" : LangConverter::getISOLanguage(language);

    converter->prepareTraceFile(traceFile, workFile);
    converter->initDataModuleXML(xmlFolder, "markra_vc60.dll");
    converter->initDataLanguage(iso, language, 1);
    converter->initDataDictionnary("THESAU", dictionaries + "\\THESAU%LG%.DBZ", "APV", language);
    converter->initDataInitialisation(0);
    converter->initDataOuverture(workFile);
    converter->initDataProjection(memo + "TraceTXT.TXT", 15, 0);
    converter->convertFileWithXslSheetEx("1.0", 30);
    OutputDebugStringA("Impression trace langue courante OK\n");
    // The second pass uses the same work file and renews only the language, the dictionary and the
    // output file. It is skipped when the first pass was already in English.
    if (language != "GB") {
        converter->initDataLanguage(LangConverter::getISOLanguage("GB"), "GB", 1);
        converter->initDataDictionnary("THESAU", dictionaries + "\\THESAU%LG%.DBZ", "APV", "GB");
        converter->initDataProjection(memo + "TraceGB.TXT", 15, 0);
        converter->convertFileWithXslSheetEx("1.0", 30);
        OutputDebugStringA("Impression trace anglais OK\n");
    }
    // The converter goes before the work file it was given to read.
    WrapperXml2TxtHy::DetruireInstance(converter);
    rt::RemoveFile(workFile);
}

void CAutomateDemandeAssistance::DoFilePDVTXT() {
    OutputDebugStringA("CAutomateDemandeAssistance::DoFilePDVTXT\n");
    const std::string file = DossierMemo("C:\\TESK2000\\") + "pdv.txt";
    // If the new file cannot be opened below, no old one is left to be sent in its place.
    Supprimer(file);
    C_InfosUtilisateurVORI user("");
    user.Charger();
    const std::string text = Texte([&user](CSentenceExpander& e) {
        // One line of the sheet: the phrase, " : ", the value, then `lines` line breaks. With 2 a
        // blank line follows and sets the next block apart.
        auto item = [&e](long phrase, const std::string& value, int lines) {
            e.concatCode(phrase);
            e.concatFreeText(" : " + value);
            e.goToLine(lines);
        };
        // This phrase and the one before the fax number hold a '*', which is replaced by nothing
        // here.
        e.concatCodeStarAndSymbol(82523, "", ' ');
        e.concatFreeText(": " + user.NiveauVersion);
        e.goToLine(1);
        item(122420, user.VersionFirmware, 2);
        e.concatCode(110775);
        e.goToLine(2);
        item(62060, user.RaisonSociale, 1);
        item(62061, user.Adresse, 1);
        item(109986, user.ComplementAdresse, 1);
        item(109988, user.Ville, 1);
        item(82522, user.Contact, 1);
        item(32405, user.Telephone, 1);
        e.concatCodeStarAndSymbol(109990, "", ' ');
        e.concatFreeText(": " + user.Fax);
        e.goToLine(1);
        e.concatCode(92354);
        e.concatFreeText(" : " + user.Langue);
    });
    std::string content;
    for (char c : text) {
        // The expander ends its lines with LF; the file gets CR LF.
        if (c == '\n') content += '\r';
        content += c;
    }
    // Binary, because the CRs are already in the content: text mode on Windows would add a second
    // one.
    std::FILE* out = rt::OpenFile(file, "wb");
    // Without the file, ZipPiecesJointes finds no pdv.txt and leaves it out.
    if (!out) return;
    std::fwrite(content.data(), 1, content.size(), out);
    std::fclose(out);
}

void CAutomateDemandeAssistance::NoterLangueTrace(const std::string& p_sDico, int p_iRTLMode) {
    // The language is written into the heading of the running trace, so there must be one; an
    // empty name is not recorded. LangueTrace reads both headings back when the trace is printed.
    if (!IsTraceRunning() || p_sDico.empty()) return;
    StoreHeading(TRH_LANGUE, p_sDico.c_str());
    StoreHeading(TRH_LANGUE_RTL, p_iRTLMode ? "1" : "0");
}

bool CAutomateDemandeAssistance::LangueTrace(int p_iSlot, std::string& p_sDico, int& p_iRTLMode) {
    // Slot 0 stands for the running session. Without one, the file may still hold the trace of an
    // earlier session, so it is not read.
    if (p_iSlot == 0 && !IsTraceRunning()) return false;
    rt::tracelib::TraceFile l_oTrace;
    const std::string l_sFile =
        p_iSlot == 0 ? rt::tracelib::RunningTracePath() : rt::tracelib::MemorisedTracePath(p_iSlot);
    rt::tracelib::ReadTraceFile(l_sFile, l_oTrace);
    const auto l_Dico = l_oTrace.heading.find(TRH_LANGUE);
    // Only a dictionary's own name is taken: it becomes a file name.
    if (l_Dico == l_oTrace.heading.end() || !IsDictionaryFileName(l_Dico->second + ".DBZ")) return false;
    // Both outputs are written only once the language is accepted, so after a false the caller
    // still has its own defaults.
    p_sDico = l_Dico->second;
    const auto l_Rtl = l_oTrace.heading.find(TRH_LANGUE_RTL);
    // A heading that is absent or is not "1" means left to right.
    p_iRTLMode = l_Rtl != l_oTrace.heading.end() && l_Rtl->second == "1" ? 1 : 0;
    return true;
}

bool CAutomateDemandeAssistance::ImpressionTrace() { return DisplayImpressionTrace(0, m_sTitle, m_sSubTitle); }

// Prints the trace of a slot, 0 being the running session. It asks for the kind of print, switches
// the program to the trace's language if the trace records one, prints, and switches back. True
// comes back only when something was printed.
bool CAutomateDemandeAssistance::DisplayImpressionTrace(int p_iSlot, const std::string& p_sTitle,
                                                        const std::string& p_sSubTitle) {
    OutputDebugStringA("-->CAutomateDemandeAssistance::DisplayImpressionTrace\n");
    if (p_iSlot == 0 && !IsTraceRunning()) {
        MessageBoxT2K(m_pMainWindow, p_sTitle, p_sSubTitle, "", AucuneTraceEnCours(), "", 5, "", -1);
        OutputDebugStringA("<-- CAutomateDemandeAssistance::DisplayImpressionTrace\n");
        return false;
    }
    auto* l_pMenu = new TT2KSelectionWindow(m_pMainWindow, p_sTitle, p_sSubTitle);
    // The menu stays alive as the parent of the printing windows and is released at the end. The
    // token tells whether it is still there.
    auto l_MenuLife = l_pMenu->LifeToken();
    if (!l_pMenu->Create()) {
        delete l_pMenu;
        return false;
    }
    // The order gives each choice its meaning further down: 0 and 1 go through CTracePrinter and 2
    // and 3 through the general Print function, while 1 and 3 are the detailed versions.
    for (long l_lPhrase : {82519L, 82518L, 82516L, 82517L})
        l_pMenu->AddString(GetDicoPhrase(l_lPhrase));
    l_pMenu->SetSelIndex(0);
    l_pMenu->ShowWindow(SW_SHOW);
    l_pMenu->UpdateWindow();

    // Stays -1 when the menu is left by another key than Enter, and nothing is printed then.
    int l_iChoice = -1;
    {
        rt::win::WaitFor l_oHow;
        l_oHow.label = "print menu";
        if (l_pMenu->WaitKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)}, std::move(l_oHow)) == T2K_KEY_ENTER)
            l_iChoice = l_pMenu->GetSelIndex();
    }
    // Used on the ways out below, so the menu is deleted once, and not at all if it has already
    // gone.
    auto l_Release = [&] {
        if (*l_MenuLife) delete l_pMenu;
    };
    if (l_iChoice < 0 || !*l_MenuLife) {
        PumpMainWindow(m_pMainWindow);
        l_Release();
        return false;
    }

    // The trace prints in the language it records; one that records none, in the interface's.
    std::string l_sLangue;
    // The interface's direction, kept unless the trace records a language; LangueTrace then
    // replaces it. Its result is not needed, as an empty l_sLangue says the same.
    int l_iRTLMode = LEXA_GlobalExternalData::gObj()->getBidi() ? 1 : 0;
    LangueTrace(p_iSlot, l_sLangue, l_iRTLMode);

    MontreSablier();
    CSetPrintElement l_oSet;
    std::string l_sSavedDico;
    Tesk2000Langue l_oPrintLanguage(l_sLangue);
    Tesk2000Font l_oFont(l_oPrintLanguage);
    // A copy taken before the switch, so that the interface's language can be started again
    // afterwards.
    Tesk2000Langue l_oPrevious = *LEXA_GlobalExternalData::gObj()->getLangue();
    std::unique_ptr<TFont> l_pPrinterFont;
    if (!l_sLangue.empty()) {
        l_oPrevious.Stop_Current_App();
        l_oPrintLanguage.Run_Current_App(1);
        Path_File l_oFolders;
        const std::string l_sDico = Path_File::PATH_DICO + l_sLangue + ".DBZ";
        // The dictionary of the trace's language is not installed. The switch is undone, the
        // former language runs again, and the printing is given up rather than done with the wrong
        // texts.
        if (ExisteFichierB(l_sDico) != 1) {
            l_oPrintLanguage.Stop_Current_App();
            l_oPrevious.Run_Current_App(1);
            PumpMainWindow(m_pMainWindow);
            CacheSablier();
            l_Release();
            return false;
        }
        // The call answers the name of the dictionary in use until now, which is needed to go back
        // to it.
        l_sSavedDico = SetDBZFileFullName(l_sDico);
        // Held by a pointer declared outside this block, because the print set goes on using the
        // font until the printing is done.
        l_pPrinterFont = std::make_unique<TFont>(l_oFont.GetFaceName().c_str());
        l_oSet.SetDefaultFont(&FontManager::GetPrinterNormal(l_pPrinterFont.get()));
    } else {
        l_oSet.SetDefaultFont(&FontManager::GetPrinterNormal(nullptr));
    }
    const int l_iDetail = (l_iChoice == 1 || l_iChoice == 3) ? 1 : 0;
    l_oSet.SetRTLMode(l_iRTLMode);

    bool l_bPrinted = false;
    // Prepares the trace for printing. EndPrint belongs to a success here and is called only then.
    const bool l_bPlayed = Print(p_iSlot, 0) != 0;
    if (l_bPlayed) {
        AddTraceCartouche(&l_oSet, l_iDetail != 0, l_sLangue, l_iRTLMode);
        if (l_iChoice == 0 || l_iChoice == 1) {
            CTracePrinter l_oPrinter(l_pMenu, p_sTitle, p_sSubTitle);
            OutputDebugStringA("génération de trace\n");
            l_bPrinted =
                l_oPrinter.PrintTraceFile(&l_oSet, l_iDetail, l_sLangue.c_str(), l_iRTLMode, l_sSavedDico, 0, "") == 1;
        } else {
            SetDBZFileFullName(l_sSavedDico);
            l_bPrinted = ::Print(l_pMenu, l_oSet, p_sTitle, p_sSubTitle) != 0;
        }
        EndPrint();
    }
    CacheSablier();

    if (!l_sLangue.empty()) {
        // Undoes the switch in reverse order: first the dictionary, then the print language is
        // stopped and the former one started.
        SetDBZFileFullName(l_sSavedDico);
        l_oPrintLanguage.Stop_Current_App();
        l_oPrevious.Run_Current_App(1);
    }
    // The printer is blamed only when the trace could be prepared but not printed, and only while
    // the menu still exists.
    if (l_bPlayed && !l_bPrinted && *l_MenuLife) PrinterErrorHandler(m_pMainWindow, p_sTitle, p_sSubTitle);
    OutputDebugStringA("<-- CAutomateDemandeAssistance::DisplayImpressionTrace\n");
    l_Release();
    return l_bPrinted;
}
