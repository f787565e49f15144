#include "measure/CGestionMPM.h"

CGestionMPM* CGestionMPM::s_pInstance = nullptr;

CGestionMPM* CGestionMPM::getInstance() {
    if (!s_pInstance) s_pInstance = new CGestionMPM;
    return s_pInstance;
}

void CGestionMPM::freeInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}
