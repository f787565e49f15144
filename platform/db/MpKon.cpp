/*
 * Turns a coding file into a list of parameters ready for display. chargerParametres reads the
 * file within a size limit, has Lire check and split the whole text, then queries the parameter
 * database once for all identifiers before it fills the list. Any of these steps can refuse the
 * load, with a trace, while the list is still empty. An identifier missing from the database does
 * not stop the load.
 */
#include "db/MpKon.h"

#include "db/MPMEcran.h"
#include "db/bd_mpm.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <cstdio>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("MpKon"); }

bool EstCommentaire(std::string_view ligne) { return !ligne.empty() && (ligne[0] == ';' || ligne[0] == '#'); }

// Reads at most the largest coding file and one byte more; false when the file cannot be read
// or is larger than a coding file.
bool LireFichier(const std::string& fichier, std::string& contenu) {
    if (fichier.empty() || !rt::FileExists(fichier)) return false;
    std::FILE* f = rt::OpenFile(fichier, "rb");
    if (!f) return false;
    // The extra byte detects oversize without asking for the file's size: 1048576 bytes are
    // accepted, while a longer file fills the buffer to 1048577 and is refused below.
    contenu.assign(MpKon::kTailleMax + 1, '\0');
    const size_t lus = std::fread(contenu.data(), 1, contenu.size(), f);
    // Read before fclose, after which the stream can no longer be queried.
    const bool erreur = std::ferror(f) != 0;
    std::fclose(f);
    contenu.resize(lus);
    return !erreur && lus <= MpKon::kTailleMax;
}

} // namespace

// On false, entrees may hold the sections read before the bad line; use it only on success.
bool MpKon::Lire(std::string_view texte, std::vector<Entree>& entrees) {
    entrees.clear();
    bool enSection = false;
    bool valeurLue = false;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        const std::string ligne = rt::TrimAll(texte.substr(debut, fin - debut));
        // After a last line without a line end this passes the text's size, which ends the loop.
        debut = fin + 1;
        if (ligne.empty() || EstCommentaire(ligne)) continue;
        if (ligne.front() == '[') {
            // The length test refuses "[]"; "[ ]" passes it and is caught by the empty identifier
            // below.
            if (ligne.back() != ']' || ligne.size() < 3) return false;
            // A new section may open only once the previous one has its value. The last section
            // has no successor, so the same test follows the loop.
            if (enSection && !valeurLue) return false;
            const std::string identifiant = rt::TrimAll(std::string_view(ligne).substr(1, ligne.size() - 2));
            if (identifiant.empty()) return false;
            // The value stays empty until the section's VALEUR line fills this last entry.
            entrees.emplace_back(identifiant, std::string());
            enSection = true;
            valeurLue = false;
            continue;
        }
        const size_t egal = ligne.find('=');
        if (egal == std::string::npos || !enSection) return false;
        // The first VALEUR of a section wins, whatever its case; later ones are ignored like other
        // keys. "VALEUR=" with nothing after it counts as read and gives an empty value.
        if (!valeurLue && rt::EqualNoCase(rt::TrimAll(std::string_view(ligne).substr(0, egal)), "VALEUR")) {
            entrees.back().second = rt::TrimAll(std::string_view(ligne).substr(egal + 1));
            valeurLue = true;
        }
    }
    if (enSection && !valeurLue) return false;
    return !entrees.empty();
}

bool MpKon::chargerParametres(ListeParametres& liste) {
    // Emptied before anything can fail, so each false return leaves no parameters from an earlier
    // file.
    liste.Vider();
    std::string contenu;
    if (!LireFichier(m_strFichier, contenu)) {
        Trace() << "Fichier KON illisible : " << m_strFichier << "\n";
        return false;
    }
    std::vector<Entree> entrees;
    if (!Lire(contenu, entrees)) {
        Trace() << "Fichier KON mal formé : " << m_strFichier << "\n";
        return false;
    }
    std::vector<std::string> identifiants;
    identifiants.reserve(entrees.size());
    for (const Entree& e : entrees)
        identifiants.push_back(e.first);
    C_BdParam base;
    if (!base.InitIdentifiants(identifiants)) {
        Trace() << "Base des paramètres illisible\n";
        return false;
    }
    // Walks the file's entries, not the database's, which keeps the coding order and gives a
    // repeated identifier one parameter per occurrence.
    for (const Entree& e : entrees) {
        TParam p;
        p.m_strIdentifiant = e.first;
        if (const FDB_PARAM* d = base.GetInfoParam(e.first)) {
            p.m_strLibelle = d->m_strLibelle;
            p.m_strUnite = d->m_strUnite;
            p.m_strAide = d->m_strAide;
            p.m_strFormat = d->m_strFormat;
            p.m_cDiscret = d->m_cDiscret;
            p.m_cTexte = d->m_cTexte;
            p.m_iNumBd = d->m_iNumBd;
            p.m_fMin = d->m_fMin;
            p.m_fMax = d->m_fMax;
            p.m_tabValeursDiscretes = d->m_tabValeursDiscretes;
        } else {
            Trace() << "Paramètre inconnu de la base : " << e.first << "\n";
            // A label holds phrase source, not plain text, so the identifier goes through the
            // expander as free text.
            CSentenceExpander libelle;
            libelle.concatFreeText(e.first);
            p.m_strLibelle = libelle.getRawData();
            p.m_cTexte = 1;
        }
        // The value reads as the ECU's would: a discrete parameter shows the text of its interval.
        MPMEcran::ValeurSimulee(p, {e.second}, 0);
        liste.Ajouter(p);
    }
    Trace().Format("%d paramètre(s) lu(s) dans %s\n", liste.Taille(), m_strFichier.c_str());
    return true;
}
