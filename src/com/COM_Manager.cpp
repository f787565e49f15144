#include "com/COM_Manager.h"

#include "com/COM_Manager_REEL.h"
#include "com/COM_Manager_SIMU.h"
#include "forms/setup.h"
#include "runtime/debug.h"

COM_Manager* COM_Manager_Factory::m_pComManager = nullptr;

COM_Manager* COM_Manager_Factory::getInstance() {
    if (!m_pComManager) createInstance();
    return m_pComManager;
}

COM_Manager* COM_Manager_Factory::createInstance() {
    if (m_pComManager) {
        DebugStream::acqFlux("COM_Manager") << "L'instance existe déjà.\n";
        return m_pComManager;
    }
    bool reel = IsModeReel();
    DebugStream::acqFlux("COM_Manager") << "Type de Mode  : " << (reel ? "REEL" : "SIMU") << "\n";
    if (reel)
        m_pComManager = new COM_Manager_REEL();
    else
        m_pComManager = new COM_Manager_SIMU();
    return m_pComManager;
}

void COM_Manager_Factory::freeInstance() {
    delete m_pComManager;
    m_pComManager = nullptr;
}

void COM_Manager_Factory::setInstance(COM_Manager* manager) {
    if (manager == m_pComManager) return;
    delete m_pComManager;
    m_pComManager = manager;
}

bool COM_Manager_Factory::IsModeReel() {
    std::string mode;
    LoadSetupPath("ModeSIMU=", "0", mode);
    return mode != "1";
}

// The run-methods and the vehicle sessions are not here yet: until they are, the managers serve
// no card and the family list reads as a failure.

int COM_Manager_REEL::Init() { return -667; }

void COM_Manager_REEL::GetFamillesTestGlobal(const std::string&, int, int, std::string& p_sFamilles,
                                             std::string& p_sCodeDiag, int p_bReset) {
    DebugStream::acqFlux("COM_Manager") << "COM_Manager_REEL::GetFamillesTestGlobal\n";
    if (p_bReset == 1) {
        code_diag_.clear();
        familles_testglobal_.clear();
    }
    p_sFamilles = "ERREUR";
    p_sCodeDiag = "ERREUR";
}

void COM_Manager_REEL::Run(List_IdCard*) {}
