#pragma once
// The session with the vehicle communication interface (VCI), the box between the workstation
// and the vehicle. One object holds it for the whole process and counts its users: the first
// opening opens the session, the release of the last reference closes it; the main window is told
// of both (window message 0x806). It also tests the interface board.
#include <cstdint>
#include <string>

class CCOMBoardSession {
public:
    // Window message sent to the main window when the session really opens (wParam 1) or closes (0).
    static constexpr unsigned kMessageSessionVCI = 0x806;

    // The one instance, made on the first call.
    static CCOMBoardSession* getInstance();
    // Deletes the instance without closing its session.
    static void freeInstance();

    virtual ~CCOMBoardSession() = default;
    CCOMBoardSession(const CCOMBoardSession&) = delete;
    CCOMBoardSession& operator=(const CCOMBoardSession&) = delete;

    // Takes a reference on the session, opening it when none is open (interactive: asking the
    // technician to connect the interface, three tries); 1 when a session is open afterwards,
    // else 0. The file and line of the caller only go to the debug trace.
    int EtablirSessionVCI(const char* p_sFichier, int p_iLigne, int p_bInteractif);
    // Drops one reference; the last one closes the session. 1 done, 0 the close failed.
    int FermerSessionVCI();
    // The hold of a menu that keeps the session open while the technician works in it: one
    // reference of its own. 1: takes it (opening the session when none is open; 1 at once when the
    // menu holds it already). Any other state: gives it back (the last reference closes the
    // session), -1 when the menu holds none. Another holder's reference (an open vehicle or ECU
    // session, a request under way) is never given back by a menu.
    int ChangerEtatSessionVCI(int p_iEtat);
    // 1 when a session is open.
    int isSessionOuverte() const { return m_iNbOuvertureSession != 0 ? 1 : 0; }
    // 1 while a menu holds its reference.
    int isTenueParMenu() const { return m_bTenueMenu ? 1 : 0; }

    // 1 when the interface board answered; with the platform flag 1 the board's texts are also
    // stored as the launch mode's interface information.
    int TestCarteVCI(int p_bPlateforme);
    // TestCarteVCI with the technician asked to connect the interface, three tries.
    int ControlerCarteVCI();

    // The library's session calls themselves.
    int OuvrirSessionComm(int& p_iResultat);
    int FermerSessionComm();

    int32_t m_iHandleCarte = 0;
    std::string m_sVersionCarte;
    std::string m_sVersionCarteXS;
    std::string m_sPlateforme;
    std::string m_sInfoCarte;
    int32_t m_iNbOuvertureSession = 0; // references to the open session; 0 closed

private:
    CCOMBoardSession() = default;

    // The connection dialog: waits for the technician's confirmations and retries `attempt`
    // after each one, at most three times; the last result of attempt (0 when never retried).
    template <class Attempt> int AskToConnect(bool lineBeforeSecondText, Attempt attempt);
    static void NotifyMainWindow(int p_bOuverte);

    static CCOMBoardSession* m_pInstance;
    bool m_bTenueMenu = false; // a menu holds one of the references
};
