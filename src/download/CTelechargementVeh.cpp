#include "download/CTelechargementVeh.h"

#include "runtime/debug.h"

CTelechargementVeh::CTelechargementVeh(const std::string& p_sTitre, const std::string& p_sSousTitre)
    : m_strTitre(p_sTitre), m_strSousTitre(p_sSousTitre) {}

CTelechargementVeh::eTchgtVehStatusError CTelechargementVeh::execute(int, const TypeOfCalculo&, const CCalcData&,
                                                                     const std::string&) {
    DEBUG_SCOPE("CTelechargementVeh::execute");
    m_eStatusError = UNKNOW;
    return m_eStatusError;
}
