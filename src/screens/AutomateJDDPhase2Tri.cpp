// The sorts of a phase-2 fault journal, the pairing of appearances with disappearances and the
// rows of the two simplified screens.
#include "screens/AutomateJDDPhase2.h"

#include "cards/JDD_Data.h"
#include "phrases/phrases.h"
#include "runtime/text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kCodeBytes = sizeof(JDD_Defaut::m_codedef);
static_assert(kCodeBytes == 5, "a journal fault code has five bytes");

// The events of the journal: its count, never past its array.
size_t NbEvenements(const JDD_Data* journal) {
    if (!journal) return 0;
    return std::min<size_t>(journal->m_nbdefauts, journal->m_pDefauts.size());
}

// The code as a text: up to its first NUL, at most five bytes.
std::string Code(const JDD_Defaut& d) { return std::string(d.m_codedef, strnlen(d.m_codedef, kCodeBytes)); }

// Codes compared byte for byte on at most five bytes, stopping at the end of the code.
bool MemeCode5(const JDD_Defaut& a, const JDD_Defaut& b) {
    return std::strncmp(a.m_codedef, b.m_codedef, kCodeBytes) == 0;
}

bool EstApparition(const JDD_Defaut& d) { return d.m_apparition == 1; }

bool MemeNature(const JDD_Defaut& a, const JDD_Defaut& b) { return EstApparition(a) == EstApparition(b); }

} // namespace

void AutomateJDDPhase2::JDD2_TriParFamille(JDD_Data* journal) {
    const size_t n = NbEvenements(journal);
    if (n == 0) return;
    std::vector<JDD_Defaut>& ev = journal->m_pDefauts;

    // The families, in the order of their first occurrence.
    std::vector<std::string> familles;
    for (size_t i = 0; i < n; ++i) {
        const std::string& fam = ev[i].m_fam;
        if (fam.empty()) continue;
        if (std::none_of(familles.begin(), familles.end(), [&](const std::string& f) { return rt::Equal(f, fam); }))
            familles.push_back(fam);
    }

    // The events of each family come together; events without a family stay after them.
    size_t suivant = 0;
    for (const std::string& fam : familles) {
        for (size_t i = suivant; i < n; ++i) {
            if (rt::Equal(ev[i].m_fam, fam)) {
                std::swap(ev[suivant], ev[i]);
                ++suivant;
            }
        }
    }

    // Inside each family, from the highest mileage to the lowest.
    size_t debut = 0;
    while (debut < n) {
        size_t fin = debut;
        if (!ev[debut].m_fam.empty()) {
            while (fin + 1 < n && rt::Equal(ev[fin + 1].m_fam, ev[debut].m_fam))
                ++fin;
            for (size_t j = debut; j < fin; ++j) {
                uint32_t max = ev[j].m_kmapparition;
                for (size_t i = j + 1; i <= fin; ++i) {
                    if (ev[i].m_kmapparition > max) {
                        max = ev[i].m_kmapparition;
                        std::swap(ev[j], ev[i]);
                    }
                }
            }
        }
        debut = fin + 1;
    }
}

void AutomateJDDPhase2::JDD2_TriParKm(JDD_Data* journal) {
    const size_t n = NbEvenements(journal);
    if (n == 0) return;
    std::vector<JDD_Defaut>& ev = journal->m_pDefauts;

    // From the lowest mileage to the highest; an unknown mileage (all bits set) comes last.
    for (size_t i = 0; i < n; ++i) {
        uint32_t min = ev[i].m_kmapparition;
        for (size_t j = i + 1; j < n; ++j) {
            if (ev[j].m_kmapparition < min) {
                min = ev[j].m_kmapparition;
                std::swap(ev[i], ev[j]);
            }
        }
    }

    // At equal mileage, an appearance directly before the disappearance of its code.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t km = ev[i].m_kmapparition;
        const std::string code = Code(ev[i]);
        const bool apparition = EstApparition(ev[i]);
        for (size_t j = i + 1; j < n && ev[j].m_kmapparition == km; ++j) {
            if (!rt::Equal(Code(ev[j]), code) || EstApparition(ev[j]) == apparition) continue;
            if (apparition) {
                std::swap(ev[i + 1], ev[j]);
            } else {
                // The appearance goes first, the disappearance right after it, and the event
                // that stood after the disappearance takes the appearance's place.
                JDD_Defaut ancienI = ev[i];
                JDD_Defaut ancienSuivant = ev[i + 1];
                ev[i] = ev[j];
                ev[i + 1] = std::move(ancienI);
                if (j != i + 1) ev[j] = std::move(ancienSuivant);
            }
            ++i;
            break;
        }
    }
}

void AutomateJDDPhase2::JDD2_TriParEvnt(JDD_Data* journal) {
    const size_t n = NbEvenements(journal);
    if (!journal) return;
    std::vector<JDD_Defaut>& ev = journal->m_pDefauts;

    struct Entree {
        std::string code;
        bool apparition;
        int32_t km;
        int frequence;
    };
    std::vector<Entree> liste;
    liste.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        std::string code = Code(ev[i]);
        if (code.empty()) continue;
        const bool apparition = EstApparition(ev[i]);
        liste.push_back(Entree{std::move(code), apparition, static_cast<int32_t>(ev[i].m_kmapparition), 0});
        const Entree& nouvelle = liste.back();
        // The first entry of that code and kind counts one more; the later ones take its count.
        int frequence = -1;
        for (Entree& e : liste) {
            if (e.apparition != nouvelle.apparition || !rt::Equal(e.code, nouvelle.code)) continue;
            if (frequence < 0)
                frequence = ++e.frequence;
            else
                e.frequence = frequence;
        }
    }

    // The most frequent first.
    for (size_t i = 0; i < liste.size(); ++i) {
        int courante = liste[i].frequence;
        for (size_t j = i + 1; j < liste.size(); ++j) {
            if (liste[j].frequence > courante) {
                std::swap(liste[i], liste[j]);
                courante = liste[i].frequence;
            }
        }
    }

    // At equal frequency, rising mileage; an unknown mileage counts as -1 and comes first.
    size_t debut = 0;
    while (debut < liste.size()) {
        size_t fin = debut;
        while (fin + 1 < liste.size() && liste[fin + 1].frequence == liste[debut].frequence)
            ++fin;
        for (size_t l = debut; l < fin; ++l) {
            int32_t courant = liste[l].km;
            for (size_t m = l + 1; m <= fin; ++m) {
                if (liste[m].km < courant) {
                    std::swap(liste[l], liste[m]);
                    courant = liste[l].km;
                }
            }
        }
        debut = fin + 1;
    }

    // The journal follows the list; what no entry names is left beyond the new count.
    size_t suivant = 0;
    for (const Entree& e : liste) {
        for (size_t i = suivant; i < n; ++i) {
            if (EstApparition(ev[i]) == e.apparition && static_cast<int32_t>(ev[i].m_kmapparition) == e.km &&
                rt::Equal(Code(ev[i]), e.code)) {
                std::swap(ev[suivant], ev[i]);
                ++suivant;
                break;
            }
        }
    }
    journal->m_nbdefauts = static_cast<uint32_t>(suivant);
}

void AutomateJDDPhase2::JDD2_Appariement(JDD_Data* journal, int) {
    const size_t n = NbEvenements(journal);
    m_nbEvenements = m_nbLignes = static_cast<int32_t>(n);
    m_tabCodes.assign(n, std::string());
    m_tabTextes.assign(n, std::string());
    m_tabEtats.assign(n, std::string());
    m_tabKm.assign(n, 0);
    m_tabKmMin.assign(n, KM_MIN_INITIAL);
    m_tabKmMax.assign(n, 0);
    m_tabNbApparitions.assign(n, 0);
    m_tabNbDisparitions.assign(n, 0);
    m_tabAppAssoc.assign(n, -1);
    m_tabDispAssoc.assign(n, -1);
    m_tabApparition.assign(n, 0);
    if (n == 0) return;
    const std::vector<JDD_Defaut>& ev = journal->m_pDefauts;
    const std::string present = GetDicoPhrase(8921);
    const std::string disparu = GetDicoPhrase(10069);

    for (size_t i = 0; i < n; ++i) {
        const JDD_Defaut& di = ev[i];
        const int32_t self = static_cast<int32_t>(i);
        m_tabCodes[i] = Code(di);
        m_tabTextes[i] = di.m_textes;
        m_tabKm[i] = di.m_kmapparition;
        const bool apparitionI = EstApparition(di);
        if (apparitionI) {
            m_tabApparition[i] = 1;
            m_tabAppAssoc[i] = self;
        } else {
            m_tabApparition[i] = 0;
            m_tabDispAssoc[i] = self;
        }
        bool dernier = apparitionI;
        for (size_t k = 0; k < n; ++k) {
            const JDD_Defaut& dk = ev[k];
            if (!MemeCode5(di, dk)) continue;
            const uint32_t kmK = dk.m_kmapparition;
            if (MemeNature(di, dk)) {
                if (EstApparition(dk))
                    ++m_tabNbApparitions[k];
                else
                    ++m_tabNbDisparitions[k];
                m_tabKmMin[i] = std::min(m_tabKmMin[i], kmK);
                m_tabKmMax[i] = std::max(m_tabKmMax[i], kmK);
                dernier = EstApparition(dk);
            } else if (!EstApparition(dk)) {
                // The disappearance of lowest mileage not below the appearance's.
                dernier = false;
                const int32_t assoc = m_tabDispAssoc[i];
                if (kmK >= di.m_kmapparition && (assoc == -1 || ev[static_cast<size_t>(assoc)].m_kmapparition > kmK))
                    m_tabDispAssoc[i] = static_cast<int32_t>(k);
            } else {
                // The appearance of highest mileage not above the disappearance's.
                dernier = true;
                const int32_t assoc = m_tabAppAssoc[i];
                if (kmK <= di.m_kmapparition && (assoc == -1 || ev[static_cast<size_t>(assoc)].m_kmapparition < kmK))
                    m_tabAppAssoc[i] = static_cast<int32_t>(k);
            }
        }
        m_tabEtats[i] = dernier ? present : disparu;
    }
}

void AutomateJDDPhase2::JDD2_VisibiliteSimplifie1(JDD_Data* journal, int mode) {
    const size_t n = std::min<size_t>(NbEvenements(journal), static_cast<size_t>(std::max(m_nbEvenements, 0)));
    const size_t taille = static_cast<size_t>(std::max(m_nbEvenements, 0));
    m_tabVisibleSimplifie1.assign(taille, 1);
    m_bVisible1 = true;
    if (mode != MODE_SIMPLIFIE) return;
    m_tabVisibleSimplifie2.assign(taille, 1);
    m_bVisible2 = true;
    if (n == 0) return;
    const std::vector<JDD_Defaut>& ev = journal->m_pDefauts;
    std::vector<char> premier(n, 1), dernier(n, 1);

    // For each code and kind, the event of lowest mileage (the first of equals)...
    for (size_t i = 0; i < n; ++i) {
        if (!premier[i]) continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!premier[j] || !MemeCode5(ev[i], ev[j]) || !MemeNature(ev[i], ev[j])) continue;
            if (ev[j].m_kmapparition < ev[i].m_kmapparition) {
                premier[i] = 0;
                break;
            }
            premier[j] = 0;
        }
    }
    // ... and the one of highest mileage (the last of equals).
    for (size_t m = n; m-- > 0;) {
        if (!dernier[m]) continue;
        for (size_t i = m; i-- > 0;) {
            if (!dernier[i] || !MemeCode5(ev[i], ev[m]) || !MemeNature(ev[i], ev[m])) continue;
            if (ev[i].m_kmapparition > ev[m].m_kmapparition) {
                dernier[m] = 0;
                break;
            }
            dernier[i] = 0;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (!premier[i] && !dernier[i]) m_tabVisibleSimplifie1[i] = 0;
}

void AutomateJDDPhase2::JDD2_VisibiliteSimplifie2(JDD_Data*, const std::string& code) {
    if (!m_bVisible2) return;
    const size_t n = std::min(m_tabVisibleSimplifie2.size(), m_tabCodes.size());
    for (size_t i = 0; i < n; ++i)
        m_tabVisibleSimplifie2[i] = rt::Equal(m_tabCodes[i], code) ? 1 : 0;
}

int AutomateJDDPhase2::JDD2_GetNbPaires(int ecran) const {
    const auto uns = [](const std::vector<int32_t>& t) { return static_cast<int>(std::count(t.begin(), t.end(), 1)); };
    if (ecran == 1 && m_bVisible1) return uns(m_tabVisibleSimplifie1);
    if (ecran == 2 && m_bVisible2) return uns(m_tabVisibleSimplifie2);
    return m_nbEvenements;
}
