#include "com/CCOMBoardSession.h"

#include "base/DebugPrintf.h"

CCOMBoardSession* CCOMBoardSession::m_pInstance = nullptr;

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

int CCOMBoardSession::EtablirSessionVCI(const char* p_sFichier, int p_iLigne, int p_bInteractif) {
    DebugPrintf("CCOMBoardSession::EtablirSessionVCI('%s', %d, %d), m_iNbOuvertureSession: %d\n",
                p_sFichier ? p_sFichier : "", p_iLigne, p_bInteractif, static_cast<int>(m_iNbOuvertureSession));
    if (m_iNbOuvertureSession != 0)
        ++m_iNbOuvertureSession;
    else
        m_iNbOuvertureSession = 1;
    DebugPrintf("  m_iNbOuvertureSession: %d\n", static_cast<int>(m_iNbOuvertureSession));
    return m_iNbOuvertureSession != 0 ? 1 : 0;
}

int CCOMBoardSession::FermerSessionVCI() {
    DebugPrintf("CCOMBoardSession::FermerSessionVCI\n");
    if (m_iNbOuvertureSession > 0) --m_iNbOuvertureSession;
    DebugPrintf("  m_iNbOuvertureSession: %d\n", static_cast<int>(m_iNbOuvertureSession));
    return 1;
}

int CCOMBoardSession::ChangerEtatSessionVCI(int p_iEtat) {
    if (p_iEtat == 1) {
        if (isSessionOuverte()) return 1;
        return EtablirSessionVCI(__FILE__, __LINE__, 1);
    }
    if (isSessionOuverte()) return FermerSessionVCI();
    return -1;
}
