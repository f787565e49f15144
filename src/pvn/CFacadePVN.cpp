#include "pvn/CFacadePVN.h"

CGestionPVN* CGestionPVN::m_pInstance = nullptr;

CGestionPVN* CGestionPVN::getInstance() {
    if (!m_pInstance) m_pInstance = new CGestionPVN();
    return m_pInstance;
}

void CGestionPVN::freeInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CGestionPVN::setInstance(CGestionPVN* manager) {
    if (manager == m_pInstance) return;
    delete m_pInstance;
    m_pInstance = manager;
}
