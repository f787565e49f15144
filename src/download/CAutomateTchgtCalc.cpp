#include "download/CAutomateTchgtCalc.h"

#include "runtime/debug.h"

#include <cstdio>

CAutomateTchgtCalc::CAutomateTchgtCalc(const std::string& p_strTitre, const std::string& p_strSousTitre)
    : m_strTitre(p_strTitre), m_strSousTitre(p_strSousTitre) {}

CAutomateTchgtCalc::~CAutomateTchgtCalc() = default;

int CAutomateTchgtCalc::execute(int, const CCalcData&, const std::string&) {
    DEBUG_SCOPE("CAutomateTchgtCalc::execute");
    return m_iResultat;
}

void CAutomateTchgtCalc::getMotsStatut(std::string& p_strOut) const {
    char l_szTexte[5 * 8 + 1];
    std::snprintf(l_szTexte, sizeof l_szTexte, "%04X%04X%04X%04X%04X", static_cast<unsigned>(m_tabMotsStatut[0]),
                  static_cast<unsigned>(m_tabMotsStatut[1]), static_cast<unsigned>(m_tabMotsStatut[2]),
                  static_cast<unsigned>(m_tabMotsStatut[3]), static_cast<unsigned>(m_tabMotsStatut[4]));
    p_strOut = l_szTexte;
}
