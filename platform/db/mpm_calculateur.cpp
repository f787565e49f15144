#include "db/mpm_calculateur.h"

#include "db/mesuro.h"
#include "runtime/profile.h"
#include "win/winuser.h"

#include <algorithm>
#include <cstdlib>

bool MPMCalculateur::preparerMesures(const StringVectorVeholink& voies, int) {
    m_Definitions.clear();
    m_ValeursSimulees.clear();
    m_uCycle = 0;
    m_bSimule = ContexteMpm::ModeCommunicationSimulee;
    const std::string fichier = m_bSimule ? MPMEcran::FichierSimu() : std::string();
    for (const std::string& nom : voies.Noms()) {
        const bool dejaPris = std::any_of(m_Definitions.begin(), m_Definitions.end(),
                                          [&nom](const FDB_PARAM& d) { return d.m_strIdentifiant == nom; });
        FDB_PARAM definition;
        if (dejaPris || !FDB_PARAM::GetDefinition(nom, definition)) continue;
        m_Definitions.push_back(std::move(definition));
        if (m_bSimule)
            m_ValeursSimulees.push_back(MPMEcran::DecouperValeurs(rt::ProfileString(nom, "VALEURS", "", fichier)));
    }
    if (m_bSimule) {
        const long periode = std::strtol(rt::ProfileString("MPM", "PERIODE", "500", fichier).c_str(), nullptr, 10);
        m_uPeriode = periode > 0 && periode <= 60000 ? static_cast<uint32_t>(periode) : 500;
    }
    m_bPrepare = !m_Definitions.empty();
    return m_bPrepare;
}

bool MPMCalculateur::chargerParametres(ListeParametres& liste) const {
    if (!m_bPrepare) return false;
    liste.Vider();
    liste.Noms().clear();
    for (const FDB_PARAM& d : m_Definitions) {
        TParam p;
        p.m_strIdentifiant = d.m_strIdentifiant;
        p.m_strLibelle = d.m_strLibelle;
        p.m_strUnite = d.m_strUnite;
        p.m_strAide = d.m_strAide;
        p.m_strFormat = d.m_strFormat;
        p.m_cDiscret = d.m_cDiscret;
        p.m_cTexte = d.m_cTexte;
        p.m_iNumBd = d.m_iNumBd;
        p.m_fMin = d.m_fMin;
        p.m_fMax = d.m_fMax;
        p.m_tabValeursDiscretes = d.m_tabValeursDiscretes;
        liste.Ajouter(p);
        liste.Noms().push_back(d.m_strIdentifiant);
    }
    return true;
}

int MPMCalculateur::rafraichirValeurs(ListeParametres& liste) {
    if (!m_bPrepare) return 0;
    if (!m_bSimule) {
        std::string identifiants, reponse;
        for (int i = 0; i < liste.Taille(); ++i)
            identifiants += (i ? "|" : "") + liste[i].m_strIdentifiant;
        if (!MPMEcran::LireValeursReelles(identifiants, reponse)) return 0;
        MPMEcran::AppliquerReponse(liste, reponse);
        return 1;
    }
    if (!AttendrePeriodeMesure(m_uPeriode)) return 0;
    static const std::vector<std::string> aucune;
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
