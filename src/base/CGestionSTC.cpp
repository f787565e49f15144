/*
 * Runs one remote-service operation behind a lazily created single object that owns the service
 * objects and deletes them with itself. At most one text screen is held at a time: opening another
 * closes the one before. The screens that wait leave the key pressed in m_iTouche, and
 * ouvrirConnexionInternet reads it there, so a request answered with F3 has to come before the
 * connection is opened. The transfer screen waits for no key and stays up until it is hidden or
 * replaced.
 */
#include "base/CGestionSTC.h"

#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/modal_wait.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

CGestionSTC* CGestionSTC::s_pInstance = nullptr;

namespace {

DebugStream& Debug() { return DebugStream::acqFlux("CGestionSTC"); }

// The qualified name on entry, the same preceded by "/" on exit.
class Entree {
public:
    explicit Entree(const char* name) : m_pName(name) { Debug() << m_pName << "\n"; }
    ~Entree() { Debug() << "/" << m_pName << "\n"; }
    Entree(const Entree&) = delete;
    Entree& operator=(const Entree&) = delete;

private:
    const char* m_pName;
};

// Takes the pointer by reference so that the member itself becomes null; a second call on it does
// nothing.
template <class T> void Liberer(T*& p) {
    if (p) {
        delete p;
        p = nullptr;
    }
}

// The key of the screen library for a delay of the transfer screen.
constexpr UINT kTempoMs = 1000;
constexpr int kToucheF3 = 114;

} // namespace

CGestionSTC* CGestionSTC::getInstance() {
    Entree e("CGestionSTC::getInstance");
    if (!s_pInstance) s_pInstance = new CGestionSTC();
    return s_pInstance;
}

void CGestionSTC::freeInstance() {
    Entree e("CGestionSTC::freeInstance");
    if (s_pInstance) {
        CGestionSTC* instance = s_pInstance;
        // Cleared before the delete: a getInstance() reached from the destructor creates a new
        // object instead of returning the one being destroyed.
        s_pInstance = nullptr;
        delete instance;
    }
}

CGestionSTC::~CGestionSTC() {
    Entree e("CGestionSTC::~CGestionSTC");
    Liberer(m_oDistantMnemoFinder);
    Liberer(m_oTeledistribution);
    if (m_oGdCHandler) {
        // The handle is given back while the handler still exists, so this comes before its
        // deletion.
        m_oGdCHandler->releaseGdCHandle();
        Liberer(m_oGdCHandler);
    }
    Liberer(m_oDisplayCalcVierge);
    Liberer(m_oReparationLocale);
    FermerEcran();
    Liberer(m_oTelechargementV7V8);
    Liberer(m_oTelecodageAutoV7V8);
    Liberer(m_oTelechargementFIAT);
    RAZAckPhotoInfo();
}

void CGestionSTC::RAZAckPhotoInfo() {
    Entree e("CGestionSTC::RAZAckPhotoInfo");
    Liberer(m_pAckInfo);
    Liberer(m_pPhotoInfo);
}

// The keys are chosen before Create and ShowWindow, so the window appears with them already set.
// With Touches::Aucune no key is set after the reset.
void CGestionSTC::OuvrirEcran(const std::string& message, Touches touches) {
    FermerEcran();
    m_pEcran = new TStandardTextWindow(nullptr, "", "", "", message, "", "");
    m_pEcran->resetKeys();
    if (touches == Touches::Valider) {
        m_pEcran->affichageValid(1);
    } else if (touches == Touches::RefuserAccepter) {
        m_pEcran->setFKey(2, 30, 1);
        m_pEcran->setFKey(3, 19, 1);
    }
    m_pEcran->refreshKeys();
    m_pEcran->ConfigureMessage(1, 1);
    m_pEcran->Create();
    m_pEcran->ShowWindow(SW_SHOW);
    m_pEcran->UpdateWindow();
}

void CGestionSTC::FermerEcran() {
    if (!m_pEcran) return;
    TStandardTextWindow* ecran = m_pEcran;
    // The member is emptied before the window goes: code run by the destruction finds no screen,
    // and a nested call returns at once instead of deleting twice.
    m_pEcran = nullptr;
    if (ecran->GetHandle()) ecran->Destroy(0);
    delete ecran;
}

// m_iTouche restarts at T2K_NO_KEY, so a key from an earlier screen cannot pass for an answer.
// That value remains when there is no screen, or when the screen disappears before a key comes.
void CGestionSTC::AttendreTouche() {
    m_iTouche = T2K_NO_KEY;
    if (m_pEcran) {
        // The screen shown may change or close while the wait runs: the key is read on the one shown.
        rt::win::WaitFor how;
        how.label = "STC screen";
        how.done = [this] {
            if (m_pEcran) m_iTouche = m_pEcran->getKey();
            return m_iTouche != T2K_NO_KEY || !m_pEcran;
        };
        rt::win::ModalWait(how);
    }
    FermerEcran();
}

namespace {

std::string Texte(std::initializer_list<std::pair<long, char>> phrases) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.clearText();
    bool first = true;
    for (const auto& [number, symbol] : phrases) {
        // The line break goes between phrases: three phrases get two breaks, a single one gets
        // none.
        if (!first) e.goToLine(2);
        first = false;
        e.concatCodeAndSymbol(number, symbol);
    }
    std::string text;
    e >> text;
    return text;
}

} // namespace

// The answer stays in m_iTouche, where 114 (F3) lets ouvrirConnexionInternet make its first
// attempt.
void CGestionSTC::showDemandeConnexionDemarrage() {
    Entree e("CGestionSTC::showDemandeConnexionDemarrage");
    OuvrirEcran(Texte({{135671, '.'}, {135672, '.'}, {135666, '?'}}), Touches::RefuserAccepter);
    AttendreTouche();
}

void CGestionSTC::showErreurConnexion() {
    Entree e("CGestionSTC::showErreurConnexion");
    CSentenceExpander x;
    x.setTextFormat(2);
    x.clearText();
    x.concatCodeStarAndSymbol(108976, "", '.');
    x.concatLines({{135667, '.', 2}, {77286, '?', 2}, {135668, '.', 2}});
    OuvrirEcran(x.getText(), Touches::RefuserAccepter);
    AttendreTouche();
}

void CGestionSTC::showEcranTransfert() {
    Entree e("CGestionSTC::showEcranTransfert");
    OuvrirEcran(Texte({{135669, '.'}}), Touches::Aucune);
    // The second ends at its deadline, or once a paint has gone by. A loop nested in a handler
    // (an engine tick) may take the deadline's message: the second is also over once it has passed.
    const DWORD debut = GetTickCount();
    UINT dernier = 0;
    const char* cause = nullptr;
    rt::win::WaitFor how;
    how.label = "transfer screen";
    how.deadlineMs = kTempoMs;
    // Only notes the number of the latest message, for the paint test in done below.
    how.before = [&dernier](const MSG& msg) {
        dernier = msg.message;
        return false;
    };
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x000002E8 it gives 0x3E8, that is 1000 ms, and the second is over.
    how.done = [&] {
        if (dernier == WM_PAINT)
            cause = "Sortie de la tempo, cause PAINT\n";
        else if (GetTickCount() - debut >= kTempoMs)
            cause = "Sortie de la tempo, cause TIMER\n";
        return cause != nullptr;
    };
    if (rt::win::ModalWait(how) == rt::win::WaitEnd::Deadline) cause = "Sortie de la tempo, cause TIMER\n";
    if (cause) Debug() << cause;
}

void CGestionSTC::hideEcranTransfert() {
    Entree e("CGestionSTC::hideEcranTransfert");
    FermerEcran();
}

// Overwrites m_iTouche with the key that closes this screen, so the answer to an earlier request
// is lost.
void CGestionSTC::showFinTransfert() {
    Entree e("CGestionSTC::showFinTransfert");
    OuvrirEcran(Texte({{135670, '.'}}), Touches::Valider);
    AttendreTouche();
}

int CGestionSTC::ouvrirConnexionInternet() {
    Entree e("CGestionSTC::ouvrirConnexionInternet");
    CSentenceExpander x;
    x.concatCode(108974);
    x.replaceStar("QLM");
    x.concatFreeText(".");
    x.goToLine(2);
    x.concatCodeAndSymbol(82504, '.');
    const std::string message = x.getText();
    int connecte = 0;
    // Each failure shows the error screen, whose key decides the next turn: 114 (F3) tries again,
    // 113 (F2) leaves the loop with 0. If the last key was not F3 on entry, no attempt is made.
    while (!connecte && m_iTouche == kToucheF3) {
        int statut = 0;
        connecte =
            UtilInternet::EtablirConnexionFournisseur(nullptr, "", "", "", message.c_str(), "", &statut, nullptr, 0);
        if (!connecte) showErreurConnexion();
    }
    return connecte;
}

void CGestionSTC::fermerConnexionInternet() {
    Entree e("CGestionSTC::fermerConnexionInternet");
    UtilInternet::CouperConnexionFournisseur();
}
