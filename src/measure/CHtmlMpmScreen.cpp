/*
 * Turns keys into calls to the graph page's own script functions on gContext, and stores the
 * recording shown at most once. InitScreen builds the window and its key bar and has to run before
 * WaitingForKeyEvent, which ends on F1 or F7 while the other keys act through the event methods.
 * F2 and F7 both store through SaveMpmData, where m_bRestitution, m_bSauvegarde and m_bEnCours
 * decide whether anything is done. m_nModeCurseur holds the cursor state that the F3 label shows.
 */
#include "measure/CHtmlMpmScreen.h"

#include "base/DebugPrintf.h"
#include "base/WaitMessage.h"
#include "forms/dialogs.h"
#include "framework/application.h"
#include "measure/CGestionMPM.h"
#include "measure/TEcranParam.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/modal_wait.h"
#include "winlib/textwindow.h"

namespace {
// Labels of the bar's keys.
constexpr int kLabelMemoriser = 15;
// Indexed by m_nModeCurseur: mode 0 shows label 54, mode 1 label 55, mode 2 label 56.
constexpr int kLabelCurseur[3] = {54, 55, 56};
constexpr int kLabelZoomInitial = 57;
constexpr int kLabelZoomPlus = 58;
} // namespace

CHtmlMpmScreen::CHtmlMpmScreen(TWindow* parent) : CHtmlWindow(parent, "", "", "", "") {}

CHtmlMpmScreen::~CHtmlMpmScreen() = default;

bool CHtmlMpmScreen::Find(TEventInfo& info) { return CHtmlWindow::Find(info); }

void CHtmlMpmScreen::InitScreen(int restitution) {
    if (!GetHandle()) Create();
    createHTMLControl();
    m_bRestitution = restitution ? 1 : 0;
    const int nouvelle = m_bRestitution ? 0 : 1;
    affichagePrev(nouvelle);
    // Key positions count from 0 at F1, so 1 is F2 here and 6 is F7 below. F2 is shown only for a
    // recording just made, and ToucheFonctionEvent relies on that visibility before it stores.
    setFKey(1, kLabelMemoriser, nouvelle);
    setFKey(3, kLabelZoomInitial, 1);
    setFKey(4, kLabelZoomPlus, 1);
    affichageRestart(__FILE__, __LINE__, 1, 1);
    // F7 ends the screen: the recording just made is stored (after a question) and the tree goes
    // on; a replay goes back to the list. Enter enlarges or reduces a graph. The keys say so.
    setFKey(6, m_bRestitution ? kLabelLeave : kLabelFinish, 1);
    affichagePrint(1);
    affichageValid(1);
    setValidLabel(kLabelEnlarge);
    MajToucheCurseur();
    showWindow(1);
    refreshData();
    setKeepFocus(1);
}

Key CHtmlMpmScreen::WaitingForKeyEvent() {
    rt::DebugScope scope("CHtmlMpmScreen::WaitingForKeyEvent");
    // Stays _NEXT when the wait ends on neither F1 nor F7.
    Key reponse(Key::_NEXT);
    ::SetFocus(GetHandle());
    rt::win::WaitFor attente;
    attente.label = "CHtmlMpmScreen::WaitingForKeyEvent";
    const int touche = WaitKey({static_cast<int>(VK_F1), static_cast<int>(VK_F7)}, attente);
    if (touche == static_cast<int>(VK_F1)) {
        reponse = Key(Key::_PREV);
        setKeepFocus(0);
    } else if (touche == static_cast<int>(VK_F7)) {
        reponse = Key(Key::_VALID);
        setKeepFocus(0);
        // Does nothing more when F2 has already stored the recording. The answer is _VALID by now,
        // so a technician who refuses the store still leaves the screen.
        if (!m_bRestitution) SaveMpmData(1);
    }
    return reponse;
}

void CHtmlMpmScreen::SaveMpmData(int demanderConfirmation) {
    rt::DebugScope scope("CHtmlMpmScreen::SaveMpmData");
    if (m_bSauvegarde == 1 || m_bRestitution || m_bEnCours) return;
    // Clears the flag on every way out, a refusal or a failed store included, so that a later key
    // can try again.
    struct EnCours {
        bool& flag;
        explicit EnCours(bool& f) : flag(f) { flag = true; }
        ~EnCours() { flag = false; }
    } enCours(m_bEnCours);
    if (demanderConfirmation == 1) {
        DebugPrintf("Demande confirmation de la sauvegarde\n");
        CSentenceExpander texte;
        texte.setTextFormat(2);
        texte.concatCode(143301);
        DebugPrintf("Avant OuvreDialogue7\n");
        const bool oui = AskBeforeActing(texte.getText(), this);
        DebugPrintf("Aprés OuvreDialogue7\n");
        // Runs the messages left over from the dialog before the store begins. An F2 handled here
        // cannot start a second store, since m_bEnCours is already set.
        if (TApplication* app = TApplication::Current()) app->PumpWaitingMessages();
        if (!oui) return;
    }
    DebugPrintf("Sauvegarde des données\n");
    waitmessage::Display(std::string("@P142971-THESAU"), 1500, 0, nullptr);
    CGestionMPM* gestion = CGestionMPM::getInstance();
    const bool stocke = gestion->SaveMpmXmlFile();
    // The CSV takes the name under which the XML was stored, so it comes second and only after a
    // success. The XML alone decides whether the recording counts as stored.
    if (stocke) gestion->SaveMpmCsvFile();
    waitmessage::Delete(nullptr);
    if (!stocke) {
        // Nothing was stored: the technician is told so and may try again.
        CSentenceExpander message;
        message.setTextFormat(2);
        message.concatCode(109739);
        MessageBoxT2K(this, "", "", "", message.getText(), "", 5, "", -1);
        return;
    }
    // Set only once the XML is in place. From here on SaveMpmData returns at once, and F2 is taken
    // off the bar.
    m_bSauvegarde = 1;
    MarquerEnregistrement(kPhraseGraphiqueMemorise);
    setFKey(1, kLabelMemoriser, 0);
    refreshKeys();
}

void CHtmlMpmScreen::MajToucheCurseur() {
    // A mode outside 0 to 2 falls back to 0, which keeps the index inside the label table.
    const int mode = m_nModeCurseur >= 0 && m_nModeCurseur <= 2 ? m_nModeCurseur : 0;
    setFKey(2, kLabelCurseur[mode], 1);
    refreshKeys();
}

// Each call moves one step, 0 to 1 to 2 and back to 0, and runs the matching script. The F3 label
// is left alone, so the caller follows with MajToucheCurseur.
void CHtmlMpmScreen::CycleCurseur() {
    switch (m_nModeCurseur) {
    case 0:
        m_nModeCurseur = 1;
        Script("CursorMin(gContext);");
        break;
    case 1:
        m_nModeCurseur = 2;
        Script("CursorMax(gContext);");
        break;
    default:
        m_nModeCurseur = 0;
        Script("CursorClear(gContext);");
        break;
    }
}

void CHtmlMpmScreen::Script(const char* script) { executeScript(script, "javascript"); }

void CHtmlMpmScreen::ToucheFonctionEvent(int key) {
    switch (key) {
    case VK_F2:
        // Only the recording just made is stored, once.
        if (IsKeyVisible(1)) SaveMpmData(0);
        break;
    case VK_F3:
        CycleCurseur();
        MajToucheCurseur();
        break;
    case VK_F4:
        Script("ZoomReset(gContext);");
        // A zoom key puts the mode back to 0 whatever it was: from mode 2, the label returns to 54
        // and the next F3 runs CursorMin.
        m_nModeCurseur = 0;
        MajToucheCurseur();
        break;
    case VK_F5:
        Script("ZoomPlus(gContext);");
        m_nModeCurseur = 0;
        MajToucheCurseur();
        break;
    case VK_F8:
        Imprimer();
        break;
    default:
        break;
    }
}

void CHtmlMpmScreen::Imprimer() {
    setKeepFocus(0);
    // The dialog handles messages while it is open, so this window may be gone when it returns.
    // The token outlives the window and tells.
    auto life = LifeToken();
    const std::string titre = GetDicoPhrase(84165);
    CSentenceExpander texte;
    texte.setTextFormat(2);
    texte.concatCodeAndSymbol(125094, '?');
    CSentenceExpander aide;
    aide.setTextFormat(2);
    aide.concatCodeAndSymbol(125095, '.');
    aide.goToLine(1);
    aide.concatCodeStarAndSymbol(46843, "F1", '.');
    const int oui =
        OuvreDialogue7(titre.c_str(), texte.getText().c_str(), aide.getText().c_str(), "printer.bmp", nullptr);
    // No member may be touched past this point once the window is gone.
    if (!*life) return;
    if (oui) printHTMLFile();
    setKeepFocus(1);
    ::SetFocus(GetHandle());
}

void CHtmlMpmScreen::ValidEvent() { Script("MinimizeMaximizeGraph(gContext);"); }
void CHtmlMpmScreen::OtherKeyDownEvent(UINT, UINT, UINT) {}
void CHtmlMpmScreen::OtherKeyUpEvent(UINT, UINT, UINT) {}
// The repeat count is ignored: one key-down event runs the script once, and the release has
// nothing left to do. The other arrows work alike.
void CHtmlMpmScreen::FlecheHauteDownEvent(int) { Script("MoveMouseUp(gContext);"); }
void CHtmlMpmScreen::FlecheHauteUpEvent() {}
void CHtmlMpmScreen::FlecheBasseDownEvent(int) { Script("MoveMouseDown(gContext);"); }
void CHtmlMpmScreen::FlecheBasseUpEvent() {}
void CHtmlMpmScreen::FlecheDroiteDownEvent(int) { Script("MoveCursorRight(gContext);"); }
void CHtmlMpmScreen::FlecheDroiteUpEvent() {}
void CHtmlMpmScreen::FlecheGaucheDownEvent(int) { Script("MoveCursorLeft(gContext);"); }
void CHtmlMpmScreen::FlecheGaucheUpEvent() {}
