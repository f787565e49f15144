#include "download/CTelecodageAutoMMC.h"

#include "base/DebugPrintf.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "runtime/debug.h"

CTelecodageAutoMMC::CTelecodageAutoMMC(const std::string& titre, const std::string& sousTitre,
                                       ParamTelecodagePR_MMC* param, Status* status)
    : m_strTitre(titre), m_strSousTitre(sousTitre), m_pParam(param), m_pStatus(status) {
    if (m_pParam) m_pParam->resultats = ParamTelecodagePR_MMC::Resultats{};
}

CTelecodageAutoMMC::~CTelecodageAutoMMC() = default;

void CTelecodageAutoMMC::Execute(int, const TypeOfCalculo&, const std::string&, const std::string&) {
    DEBUG_SCOPE("CTelecodageAutoMMC::Execute");
    DebugPrintf("CTelecodageAutoMMC::Execute: telecodage automatique non disponible\n");
    if (m_pStatus) {
        m_pStatus->status_1 = Status::_MISFUNCTION;
        m_pStatus->status_2 = Status::_MISFUNCTION;
    }
}
