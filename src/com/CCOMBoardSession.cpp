/*
 * Shares one vehicle-interface session between several users by counting references, and tests the
 * interface board. EtablirSessionVCI calls the driver only when the count is 0, FermerSessionVCI
 * only when it is 1; otherwise they just move m_iNbOuvertureSession. After a failed interactive
 * opening or board test, AskToConnect shows a dialog and repeats the attempt it was given on each
 * confirmation. ChangerEtatSessionVCI works on the same count and marks a menu's reference with
 * m_bTenueMenu.
 */
#include "com/CCOMBoardSession.h"

#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "com/ComDllHandler.h"
#include "db/runkit.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/window.h"
#include "phrases/phrases.h"

#include <string>
#include <vector>

CCOMBoardSession* CCOMBoardSession::m_pInstance = nullptr;

namespace {

// The name of the interface in the connection dialog's phrases.
const char* const kNomInterface = "Brenvik Sorbel Interface";
// Counts the attempts made from the dialog only. The one that failed before the dialog opened
// comes on top, so an interactive EtablirSessionVCI calls OuvrirSessionComm up to 1 + 3 = 4 times.
constexpr int kMaxEssais = 3;

std::string PremierTexte() {
    CSentenceExpander s;
    s.setTextFormat(2);
    s.concatCodeStarAndSymbol(125096, kNomInterface, '.');
    s.goToLine(2);
    s.concatFreeText("- ");
    s.concatCodeStarAndSymbol(125097, kNomInterface, '.');
    s.goToLine(1);
    s.concatFreeText("- ");
    s.concatCodeStarAndSymbol(125098, kNomInterface, '.');
    return s.getText();
}

std::string SecondTexte(bool lineBefore) {
    CSentenceExpander s;
    s.setTextFormat(2);
    if (lineBefore) s.goToLine(1);
    s.concatCodeStarAndSymbol(125099, "", '.');
    s.goToLine(1);
    return s.getText();
}

std::string Titre() {
    CSentenceExpander s;
    s.setTextFormat(2);
    s.concatCode(62882);
    return s.getText();
}

} // namespace

CCOMBoardSession* CCOMBoardSession::getInstance() {
    DebugPrintf("CCOMBoardSession::getInstance\n");
    if (!m_pInstance) m_pInstance = new CCOMBoardSession;
    return m_pInstance;
}

void CCOMBoardSession::freeInstance() {
    DebugPrintf("CCOMBoardSession::freeInstance\n");
    delete m_pInstance;
    m_pInstance = nullptr;
}

// SendMessageA returns only after the window has handled the message, so callers update the count
// first; a handler that asks isSessionOuverte then sees the new state. Without a main window or
// its handle the change goes unannounced.
void CCOMBoardSession::NotifyMainWindow(int p_bOuverte) {
    TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    if (main && main->GetHandle()) main->SendMessageA(kMessageSessionVCI, static_cast<WPARAM>(p_bOuverte), 0);
}

// Gives two results: the return value tells whether the driver call went without a general error,
// p_iResultat whether the session was obtained. EtablirSessionVCI reads p_iResultat, which is 0 on
// either failure.
int CCOMBoardSession::OuvrirSessionComm(int& p_iResultat) {
    m_iHandleCarte = 0;
    T_CMStats stats;
    bool answer = g_ComDllHandler.OpenSession(&stats);
    if (stats.general != 0) {
        p_iResultat = 0;
        DebugPrintf("Erreur ouverture session comm general=%u com=%u\n", stats.general, stats.com);
        return 0;
    }
    DebugPrintf("Session ouverte\n");
    p_iResultat = answer ? 1 : 0;
    return 1;
}

int CCOMBoardSession::FermerSessionComm() {
    // Read before the call, because only a difference across CloseSession shows that this very
    // close was left running.
    const unsigned laissees = FermeturesLaissees();
    T_CMStats stats;
    g_ComDllHandler.CloseSession(&stats);
    if (stats.general != 0) {
        DebugPrintf("Erreur fermeture session comm general=%u com=%u\n", stats.general, stats.com);
        // A close that the driver still runs (left at its bound, or by the technician) is taken as
        // done: nothing more is asked in that session, and what comes opens one anew.
        if (FermeturesLaissees() != laissees) {
            DebugPrintf("Session laissee a sa fermeture\n");
            return 1;
        }
        return 0;
    }
    DebugPrintf("Session fermee\n");
    return 1;
}

template <class Attempt> int CCOMBoardSession::AskToConnect(bool lineBeforeSecondText, Attempt attempt) {
    int reponse = 0;
    std::string titre = Titre();
    std::string premier = PremierTexte();
    std::string second = SecondTexte(lineBeforeSecondText);
    OuvreDialogue5(&reponse, titre.c_str(), premier.c_str(), second.c_str(), "vqi.bmp");
    SourisNormale();
    int r = 0;
    int essais = 0;
    // The technician's confirmations come through the message loop; nothing spins meanwhile.
    while (r == 0 && essais < kMaxEssais) {
        if (reponse != 1 && !AttendMessage()) break;
        if (reponse == 1) {
            r = attempt();
            // Cleared so that the next attempt waits for a new confirmation instead of running at
            // once on the old one.
            reponse = 0;
            ++essais;
        }
    }
    // The dialog was given the address of the local reponse, so it has to close before this
    // function returns.
    FermeDialogue5();
    ActiveMessage();
    SourisAttente();
    return r;
}

int CCOMBoardSession::EtablirSessionVCI(const char* p_sFichier, int p_iLigne, int p_bInteractif) {
    DebugPrintf("CCOMBoardSession::EtablirSessionVCI('%s', %d, %d), m_iNbOuvertureSession: %d\n",
                p_sFichier ? p_sFichier : "", p_iLigne, p_bInteractif, static_cast<int>(m_iNbOuvertureSession));
    if (m_iNbOuvertureSession != 0) {
        ++m_iNbOuvertureSession;
    } else {
        int r = 0;
        OuvrirSessionComm(r);
        if (r == 0 && p_bInteractif == 1) {
            r = AskToConnect(false, [this] {
                int res = 0;
                OuvrirSessionComm(res);
                return res;
            });
        }
        if (r == 1) {
            m_iNbOuvertureSession = 1;
            NotifyMainWindow(1);
        }
    }
    DebugPrintf("  m_iNbOuvertureSession: %d\n", static_cast<int>(m_iNbOuvertureSession));
    return m_iNbOuvertureSession != 0 ? 1 : 0;
}

// A failed close leaves the count at 1, so the session still counts as open and the call can be
// repeated. With the count at 0 nothing is done and the result is 1.
int CCOMBoardSession::FermerSessionVCI() {
    DebugPrintf("CCOMBoardSession::FermerSessionVCI\n");
    int result = 1;
    if (m_iNbOuvertureSession == 1) {
        if (FermerSessionComm()) {
            m_iNbOuvertureSession = 0;
            m_bTenueMenu = false;
            NotifyMainWindow(0);
        } else {
            result = 0;
        }
    } else if (m_iNbOuvertureSession > 1) {
        --m_iNbOuvertureSession;
    }
    DebugPrintf("  m_iNbOuvertureSession: %d\n", static_cast<int>(m_iNbOuvertureSession));
    return result;
}

int CCOMBoardSession::ChangerEtatSessionVCI(int p_iEtat) {
    if (p_iEtat == 1) {
        // Asking twice must not add a second reference, since m_bTenueMenu can only remember one
        // to give back.
        if (m_bTenueMenu && isSessionOuverte()) return 1;
        m_bTenueMenu = EtablirSessionVCI(__FILE__, __LINE__, 1) != 0;
        return m_bTenueMenu ? 1 : 0;
    }
    if (!m_bTenueMenu || !isSessionOuverte()) {
        m_bTenueMenu = false;
        return -1;
    }
    m_bTenueMenu = false;
    return FermerSessionVCI();
}

int CCOMBoardSession::TestCarteVCI(int p_bPlateforme) {
    // One byte more than the length passed, and zeroed, so the text stays terminated even when 28
    // characters are filled.
    char info[29] = {};
    if (!g_ComDllHandler.BoardGetInfo(m_iHandleCarte, 1, info, 28)) {
        T_COM_State state = 0;
        T_CMStats stats;
        int size = 0;
        g_ComDllHandler.GetStatus(m_iHandleCarte, &state, &stats, &size);
        DebugPrintf("Erreur de la comm; general=%u com=%u\n", stats.general, stats.com);
        return 0;
    }
    // "a/b/info/version": the third field is the board's information, the rest its version.
    std::string reste = info;
    auto coupe = [&reste] {
        size_t slash = reste.find('/');
        if (slash != std::string::npos) reste.erase(0, slash + 1);
    };
    // For "a/b/info/version" two cuts leave "info/version"; the slash at 4 gives "info" as
    // information and the third cut leaves "version". A text without a slash is not cut at all, so
    // both members receive the whole of it.
    coupe();
    coupe();
    size_t slash = reste.find('/');
    m_sInfoCarte = reste.substr(0, slash);
    coupe();
    m_sVersionCarte = reste;

    int result = 0;
    if (p_bPlateforme == 1) {
        Rt16Plateform* plateforme = WrapperRunkit32::creerInstanceRunkit32();
        char nom[10] = {};
        plateforme->RT16_getPlateform(nom, sizeof nom);
        WrapperRunkit32::detruireInstanceRunkit32(plateforme);
        DebugPrintf("Plateform = %s\n", nom);
        m_sPlateforme = nom;
        CFacadeModeRZ2000().SetInfoVQI(m_sVersionCarte, m_sPlateforme, m_sInfoCarte);
        result = 1;
    }
    // Asked for only until a non-empty answer has come; the text is then kept for the life of the
    // object.
    if (m_sVersionCarteXS.empty()) {
        char xs[256] = {};
        g_ComDllHandler.BoardGetInfo(m_iHandleCarte, 7, xs, 255);
        DebugPrintf("Trame version carte XS: '%s'\n", xs);
        if (xs[0]) {
            m_sVersionCarteXS = xs;
            DebugPrintf("Version carte XS: '%s'\n", xs);
        }
    }
    return result;
}

int CCOMBoardSession::ControlerCarteVCI() {
    int r = TestCarteVCI(1);
    if (r == 0) r = AskToConnect(true, [this] { return TestCarteVCI(1); });
    return r;
}
