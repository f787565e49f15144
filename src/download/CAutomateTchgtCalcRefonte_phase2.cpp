#include "download/CAutomateTchgtCalcRefonte_phase2.h"

#include "base/DebugPrintf.h"
#include "runtime/debug.h"

CAutomateTchgtCalcRefonte_phase2::CAutomateTchgtCalcRefonte_phase2(const std::string& p_strTitre,
                                                                   const std::string& p_strSousTitre, int p_iMode)
    : m_strTitre(p_strTitre), m_strSousTitre(p_strSousTitre), m_iMode(p_iMode) {}

CAutomateTchgtCalcRefonte_phase2::~CAutomateTchgtCalcRefonte_phase2() = default;

int CAutomateTchgtCalcRefonte_phase2::execute(int, CCalcData&, const std::string&, const std::string&,
                                              const std::string&, const std::string&) {
    DEBUG_SCOPE("CAutomateTchgtCalcRefonte_phase2::execute");
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::execute: telechargement refondu non disponible\n");
    m_iResultat = 0;
    return m_iResultat;
}
