/*
 * Loads a screen's parameters into a list and refreshes their values, either from a vehicle's
 * answer or from a profile that simulates one. A successful preparerMesures before chargerEcran
 * selects the real mode; otherwise chargerEcran switches to the simulated one and reads the value
 * series once. Each rafraichirValeurs call is then one cycle. Both modes finish in ValeurSimulee,
 * which turns a text into the displayed value and its number. The simulated series are matched to
 * the list by position, the real answers by identifier.
 */
#include "db/MPMEcran.h"

#include "db/bd_mpm.h"
#include "runtime/clock.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winuser.h"

#include <algorithm>
#include <cstdlib>

// The base ECU has no source of values, so its cycle reports that nothing was read.
int MpEcu::rafraichirValeurs(ListeParametres&) { return 0; }

bool MPMEcran::preparerMesures(const std::string& nomEcran) {
    m_strNomEcran = nomEcran;
    C_BdScreen ecran;
    // A failure also cancels an earlier preparation, and the next chargerEcran then takes the
    // simulated mode.
    m_bPrepare = ecran.InitNom(nomEcran);
    if (m_bPrepare) {
        m_iIdEcran = ecran.GetId();
        m_cRefresh = ecran.GetRefresh();
    }
    return m_bPrepare;
}

bool MPMEcran::chargerEcran(std::string& titre, ListeParametres& liste) {
    const MPMSIMU_File simu;
    m_bSimule = !m_bPrepare;
    C_BdScreen ecran;
    // The screen named by simulerEcran is tried first; when the database lacks it, the profile's
    // screen is used. Success leaves ecran already filled, so the block below is skipped.
    const bool simuleNomme = m_bSimule && !m_strEcranSimule.empty() && ecran.InitNom(m_strEcranSimule);
    if (!simuleNomme) {
        const std::string nom = m_bSimule ? simu.Ecran() : m_strNomEcran;
        if (nom.empty() || !ecran.InitNom(nom)) return false;
    }
    m_iIdEcran = ecran.GetId();
    m_cRefresh = ecran.GetRefresh();
    C_BdParam params;
    std::vector<std::string> identifiants;
    // Failures return before the title and the list are touched, so the caller keeps its former
    // contents; the mode and the screen's id may already have changed.
    if (!params.InitEcran(m_iIdEcran, identifiants)) return false;
    titre = ecran.GetTitle();
    liste.Vider();
    m_ValeursSimulees.clear();
    for (const FDB_PARAM& d : params.Params()) {
        liste.Ajouter(Parametre(d));
        // One series is added per parameter, even an empty one, so that index i means the same
        // parameter in both containers.
        if (m_bSimule) m_ValeursSimulees.push_back(simu.Valeurs(d.m_strIdentifiant));
    }
    if (m_bSimule) m_uPeriode = simu.Periode();
    // Cycle 0 makes the next refresh immediate and starts every series at its first value.
    m_uCycle = 0;
    return true;
}

TParam MPMEcran::Parametre(const FDB_PARAM& d) {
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
    return p;
}

bool AttendrePeriodeMesure(uint32_t periodeMs) {
    // A period of 0 is the shortest timer, not a wait without end.
    const uint32_t periode = std::max<uint32_t>(periodeMs, 1);
    const uint64_t fin = rt::NowMs() + periode;
    rt::win::WaitFor attente;
    attente.label = "measurement period";
    attente.deadlineMs = periode;
    // A wait that runs inside this one (a question answered during the cycle) may take the timer's
    // message; the end of the period is then seen on the clock as soon as that wait is over.
    attente.done = [fin] { return rt::NowMs() >= fin; };
    // Only the end of the message loops counts as failure; reaching the deadline and seeing the
    // period elapsed on the clock both mean the cycle can go on.
    return rt::win::ModalWait(attente) != rt::win::WaitEnd::Quit;
}

int MPMEcran::RafraichirValeursReelles(ListeParametres& liste) {
    std::string identifiants, reponse;
    // Builds "REGIME|TENSION" from two parameters: the separator precedes every identifier but the
    // first.
    for (int i = 0; i < liste.Taille(); ++i)
        identifiants += (i ? "|" : "") + liste[i].m_strIdentifiant;
    // Without an answer the list keeps the values of the previous cycle.
    if (!LireValeursReelles(identifiants, reponse)) return 0;
    AppliquerReponse(liste, reponse);
    return 1;
}

int MPMEcran::rafraichirValeurs(ListeParametres& liste) {
    // Before any successful preparation or simulated load both flags are false, and the cycle
    // returns 0.
    if (!m_bSimule) return m_bPrepare ? RafraichirValeursReelles(liste) : 0;
    // The first values come at once, as a vehicle's first answer does: the screen opens with them,
    // never with "???" for a period (and on a screen whose values never change, a draw missed then
    // would leave "???" for good). The next ones come a period apart.
    if (m_uCycle > 0 && !AttendrePeriodeMesure(m_uPeriode)) return 0;
    const int n = liste.Taille();
    for (int i = 0; i < n; ++i) {
        static const std::vector<std::string> aucune;
        const auto k = static_cast<size_t>(i);
        ValeurSimulee(liste[i], k < m_ValeursSimulees.size() ? m_ValeursSimulees[k] : aucune, m_uCycle);
        liste[i].m_iTemps = static_cast<int32_t>(GetTickCount());
    }
    // Counted only after a full pass: a wait cut short by the end of the loops does not consume a
    // value.
    ++m_uCycle;
    return 1;
}

void MPMEcran::ValeurSimulee(TParam& p, const std::vector<std::string>& valeurs, uint32_t cycle) {
    if (valeurs.empty()) {
        p.m_strValeur = "???";
        p.m_fValeur = 0;
        return;
    }
    // The series repeats: with 780|812, cycle 3 gives index 3 % 2 = 1, so 812. Callers holding a
    // single value pass cycle 0.
    const std::string& v = valeurs[cycle % valeurs.size()];
    char* fin = nullptr;
    const float nombre = std::strtof(v.c_str(), &fin);
    // The whole text must be a number, so "12 V" is not one. The empty test is needed because
    // strtof on an empty text also stops at the terminator.
    const bool estNombre = !v.empty() && fin && *fin == '\0';
    p.m_fValeur = estNombre ? nombre : 0;
    p.m_strValeur = v;
    // Both bounds belong to the interval and the first match wins. With no match the number's own
    // text stays; m_fValeur keeps the number in either case.
    if (p.m_cDiscret && estNombre)
        for (const ValeurDiscrete& d : p.m_tabValeursDiscretes)
            if (nombre >= d.getMin() && nombre <= d.getMax()) {
                p.m_strValeur = d.getTexte();
                break;
            }
}

MPMSIMU_File::MPMSIMU_File() {
    LoadSetupPath("PathFichSimu=", "", m_sChemin);
    m_sChemin += "MPMSIMU.INI";
}

std::string MPMSIMU_File::Ecran() const { return rt::ProfileString("MPM", "ECRAN", "", m_sChemin); }

uint32_t MPMSIMU_File::Periode() const {
    const long periode = std::strtol(rt::ProfileString("MPM", "PERIODE", "500", m_sChemin).c_str(), nullptr, 10);
    // Text without leading digits converts to 0 and falls back to 500. A value out of range is
    // replaced, not clamped: 60001 gives 500, not 60000.
    return periode > 0 && periode <= 60000 ? static_cast<uint32_t>(periode) : 500;
}

std::vector<std::string> MPMSIMU_File::Valeurs(const std::string& identifiant) const {
    return DecouperValeurs(rt::ProfileString(identifiant, "VALEURS", "", m_sChemin));
}

void MPMSIMU_File::CodesSimules(std::string& code, std::string& remplacement) const {
    code = rt::ProfileString("MPM", "CODE_VEHICULE", "", m_sChemin);
    remplacement = rt::ProfileString("MPM", "CODE_REMPLACEMENT", "", m_sChemin);
}

std::vector<std::string> MPMSIMU_File::DecouperValeurs(const std::string& texte) {
    std::vector<std::string> valeurs;
    if (rt::TrimAll(texte).empty()) return valeurs;
    size_t debut = 0;
    while (true) {
        size_t fin = texte.find('|', debut);
        // Empty pieces are kept: "780||812" gives three values, the middle one empty, which takes
        // a cycle of its own.
        valeurs.push_back(rt::TrimAll(texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut)));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return valeurs;
}

void MPMEcran::AppliquerReponse(ListeParametres& liste, const std::string& reponse) {
    std::vector<std::pair<std::string, std::string>> lues;
    size_t debut = 0;
    while (debut < reponse.size()) {
        size_t fin = reponse.find('\n', debut);
        const std::string ligne = reponse.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        debut = fin == std::string::npos ? reponse.size() : fin + 1;
        const size_t egal = ligne.find('=');
        // Lines without "=" are skipped; only the first "=" separates, so a value may itself
        // contain one.
        if (egal == std::string::npos) continue;
        lues.emplace_back(rt::TrimAll(ligne.substr(0, egal)), rt::TrimAll(ligne.substr(egal + 1)));
    }
    // Taken once, so all the values of one answer carry the same time.
    const int32_t temps = static_cast<int32_t>(GetTickCount());
    for (int i = 0; i < liste.Taille(); ++i) {
        TParam& p = liste[i];
        std::vector<std::string> valeur;
        for (const auto& l : lues)
            if (l.first == p.m_strIdentifiant) {
                valeur.push_back(l.second);
                break;
            }
        ValeurSimulee(p, valeur, 0);
        p.m_iTemps = temps;
    }
}
