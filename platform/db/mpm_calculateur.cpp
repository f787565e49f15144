/*
 * Keeps the definitions of the chosen channels, fills a parameter list from them, then updates
 * that list once per cycle, from the real reading or from simulated values. preparerMesures has to
 * succeed first, since the other two methods do nothing until m_bPrepare is set. The simulation
 * mode is read there too, so a later change counts only from the next preparation.
 */
#include "db/mpm_calculateur.h"

#include "db/mesuro.h"
#include "win/winuser.h"

#include <algorithm>

bool MPMCalculateur::preparerMesures(const StringVectorVeholink& voies, int) {
    m_Definitions.clear();
    m_ValeursSimulees.clear();
    m_uCycle = 0;
    m_bSimule = ContexteMpm::ModeCommunicationSimulee;
    const MPMSIMU_File simu;
    for (const std::string& nom : voies.Noms()) {
        const bool dejaPris = std::any_of(m_Definitions.begin(), m_Definitions.end(),
                                          [&nom](const FDB_PARAM& d) { return d.m_strIdentifiant == nom; });
        FDB_PARAM definition;
        if (dejaPris || !FDB_PARAM::GetDefinition(nom, definition)) continue;
        m_Definitions.push_back(std::move(definition));
        // Pushed in step with m_Definitions, so that one index finds both a definition and its
        // simulated values.
        if (m_bSimule) m_ValeursSimulees.push_back(simu.Valeurs(nom));
    }
    if (m_bSimule) m_uPeriode = simu.Periode();
    m_bPrepare = !m_Definitions.empty();
    return m_bPrepare;
}

bool MPMCalculateur::chargerParametres(ListeParametres& liste) const {
    if (!m_bPrepare) return false;
    liste.Vider();
    liste.Noms().clear();
    for (const FDB_PARAM& d : m_Definitions) {
        liste.Ajouter(MPMEcran::Parametre(d));
        liste.Noms().push_back(d.m_strIdentifiant);
    }
    return true;
}

int MPMCalculateur::rafraichirValeurs(ListeParametres& liste) {
    if (!m_bPrepare) return 0;
    if (!m_bSimule) return MPMEcran::RafraichirValeursReelles(liste);
    // A return of 0 here leaves the list and the cycle number as they were.
    if (!AttendrePeriodeMesure(m_uPeriode)) return 0;
    static const std::vector<std::string> aucune;
    // Read once, so that all parameters of a cycle carry the same time.
    const auto temps = static_cast<int32_t>(GetTickCount());
    for (int i = 0; i < liste.Taille(); ++i) {
        TParam& p = liste[i];
        const std::vector<std::string>* valeurs = &aucune;
        for (size_t k = 0; k < m_Definitions.size() && k < m_ValeursSimulees.size(); ++k)
            if (m_Definitions[k].m_strIdentifiant == p.m_strIdentifiant) {
                valeurs = &m_ValeursSimulees[k];
                break;
            }
        MPMEcran::ValeurSimulee(p, *valeurs, m_uCycle);
        p.m_iTemps = temps;
    }
    ++m_uCycle;
    return 1;
}
