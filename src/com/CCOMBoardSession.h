#pragma once
// The session with the vehicle communication interface (VCI), the box between the workstation
// and the vehicle. One object holds it for the whole process and counts its users: the first
// opening opens the session, the release of the last reference closes it.
#include <cstdint>

class CCOMBoardSession {
public:
    // The one instance, made on the first call.
    static CCOMBoardSession* getInstance();
    // Deletes the instance without closing its session.
    static void freeInstance();

    virtual ~CCOMBoardSession() = default;
    CCOMBoardSession(const CCOMBoardSession&) = delete;
    CCOMBoardSession& operator=(const CCOMBoardSession&) = delete;

    // Takes a reference on the session, opening it when none is open; 1 when a session is open
    // afterwards, else 0. The file and line of the caller only go to the debug trace.
    int EtablirSessionVCI(const char* p_sFichier, int p_iLigne, int p_bInteractif);
    // Drops one reference; the last one closes the session. 1 done.
    int FermerSessionVCI();
    // 1: opens a session when none is open (non-zero at once when one is). Any other state:
    // drops one reference of an open session, -1 when none is open.
    int ChangerEtatSessionVCI(int p_iEtat);
    // 1 when a session is open.
    int isSessionOuverte() const { return m_iNbOuvertureSession != 0 ? 1 : 0; }

private:
    CCOMBoardSession() = default;

    int32_t m_iNbOuvertureSession = 0; // references to the open session; 0 closed

    static CCOMBoardSession* m_pInstance;
};
