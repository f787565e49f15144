#include "db/mpm_calculateur.h"

bool MPMCalculateur::preparerMesures(const StringVectorVeholink& voies, int) {
    m_Voies = voies.Noms();
    m_bPrepare = !m_Voies.empty();
    return m_bPrepare;
}

bool MPMCalculateur::chargerParametres(ListeParametres& liste) const {
    if (!m_bPrepare) return false;
    liste.Noms() = m_Voies;
    return true;
}
