/*
 * Turns the measured parameter list into display records and keeps their values current.
 * ConstruireParamIHM notes per list index in m_pbFiltre which parameters are left out and appends
 * a record for the others; RafraichirParamIHM later relies on that filter, not on the current
 * error codes, to find the record of a list index. Both save the untranslated value code before
 * TraduireTextes overwrites the texts in the list itself.
 */
#include "measure/RaccordListeParam.h"

#include "phrases/phrases.h"
#include "runtime/debug.h"

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("RaccordListeParam"); }

bool ValeurCodee(const TParam& p) { return p.m_cDiscret != 0 && p.m_cTexte != 0 && p.m_strValeur != "???"; }

void Traduire(CSentenceExpander& exp, std::string& texte) {
    exp.clearText();
    exp << texte;
    exp >> texte;
}

} // namespace

RaccordListeParam::RaccordListeParam() { m_tabParamIHM.reserve(100); }

RaccordListeParam::~RaccordListeParam() {
    if (m_pbFiltre) Trace() << "RaccordListeParam - Destruction du tableau de booléens\n";
}

void RaccordListeParam::TraduireTextes(TParam& p) {
    CSentenceExpander exp;
    Traduire(exp, p.m_strLibelle);
    Traduire(exp, p.m_strUnite);
    Traduire(exp, p.m_strAide);
    if (ValeurCodee(p)) Traduire(exp, p.m_strValeur);
}

void RaccordListeParam::ConstruireParamIHM() {
    const int n = Taille();
    // An empty list still gets one byte, because a non-null m_pbFiltre tells RafraichirParamIHM
    // that a build has taken place.
    m_pbFiltre = std::make_unique<uint8_t[]>(static_cast<size_t>(n > 0 ? n : 1));
    m_iTailleFiltre = n;
    m_tabParamIHM.clear();
    TParamIHM rec;
    for (int i = 0; i < n; ++i) {
        TParam& p = (*this)[i];
        const char* raison = nullptr;
        switch (p.m_cCodeErreur) {
        case 2:
            raison = " filtré (erreur filtrage)";
            break;
        case 0x33:
            raison = " filtré (erreur com pas lie a une trame)";
            break;
        case 0x34:
            raison = " filtré (erreur com pas dans messagerie)";
            break;
        default:
            break;
        }
        if (raison) {
            Trace() << "/!\\ Paramètre " << p.m_strIdentifiant << raison << "\n";
            m_pbFiltre[static_cast<size_t>(i)] = 1;
            continue;
        }
        m_pbFiltre[static_cast<size_t>(i)] = 0;
        // The sources are copied first: TraduireTextes replaces them in p, and the displayed texts
        // below are read from p after that.
        rec.m_strCodeLibelle = p.m_strLibelle;
        rec.m_strCodeValeur = ValeurCodee(p) ? p.m_strValeur : std::string();
        rec.m_strCodeUnite = p.m_strUnite;
        rec.m_strCodeAide = p.m_strAide;
        TraduireTextes(p);
        rec.m_strIdentifiant = p.m_strIdentifiant;
        rec.m_bVisible = p.m_cFlag;
        rec.m_strLibelle = p.m_strLibelle;
        rec.m_strValeur = p.m_strValeur;
        rec.m_strUnite = p.m_strUnite;
        rec.m_strAideParam = p.m_strAide;
        rec.m_strFormat = p.m_strFormat;
        rec.m_bDiscval = p.m_cDiscret;
        rec.m_bIsString = p.m_cTexte;
        rec.m_lInfoParam = p.m_lInfo;
        rec.m_iNumBd = p.m_iNumBd;
        rec.m_fMin = p.m_fMin;
        rec.m_fMax = p.m_fMax;
        rec.m_cCodeErreur = p.m_cCodeErreur;
        rec.m_iTemps = p.m_iTemps;
        rec.m_fValeur = p.m_fValeur;
        rec.m_tabValeursDiscretes = p.m_tabValeursDiscretes;
        m_tabParamIHM.push_back(rec);
    }
}

int RaccordListeParam::RafraichirParamIHM() {
    const int n = Taille();
    if (!m_pbFiltre) return n;
    int f = 0;
    // The list may have changed size since the build; the smaller bound keeps i inside both the
    // list and the filter.
    const int borne = n < m_iTailleFiltre ? n : m_iTailleFiltre;
    for (int i = 0; i < borne; ++i) {
        TParam& p = (*this)[i];
        if (m_pbFiltre[static_cast<size_t>(i)]) {
            ++f;
            Trace() << "/!\\ Paramètre " << p.m_strIdentifiant << " filtré\n";
            continue;
        }
        // Filtered parameters have no record, so the index drops by the number met so far: with
        // index 1 filtered, parameter 3 has f = 1 and uses record 2.
        const size_t k = static_cast<size_t>(i - f);
        if (k >= m_tabParamIHM.size()) break;
        TParamIHM& rec = m_tabParamIHM[k];
        if (ValeurCodee(p))
            rec.m_strCodeValeur = p.m_strValeur;
        else
            rec.m_strCodeValeur.clear();
        TraduireTextes(p);
        rec.m_strValeur = p.m_strValeur;
        rec.m_iTemps = p.m_iTemps;
        rec.m_fValeur = p.m_fValeur;
    }
    return n;
}
