/*
 * Turns each screen shown during a test into trimmed text lines plus a trace key code, and appends
 * the result to one list held in a function-local static. The public noting functions differ in
 * how they build their lines, then all go through Noter, which does the appending. Commencer has
 * to run before a test's first screen, or screens left from an earlier test stay in front of the
 * new ones.
 */
#include "pvn/EcransTest.h"

#include "base/Key.h"
#include "forms/formulaire.h"
#include "forms/t2kwindow.h"

#include <utility>

namespace pvnecrans {

namespace {

std::vector<Ecran>& Journal() {
    static std::vector<Ecran> s_Ecrans;
    return s_Ecrans;
}

int ToucheTrace(int touche) {
    switch (touche) {
    case T2K_KEY_ENTER:
        return Key::_VALID;
    case 112:
        return Key::_PREV;
    case 118:
        return Key::_RESTART;
    default:
        return 0;
    }
}

std::string SansBlancs(std::string texte) {
    const size_t debut = texte.find_first_not_of(" \t\r\n");
    if (debut == std::string::npos) return {};
    texte.erase(0, debut);
    texte.erase(texte.find_last_not_of(" \t\r\n") + 1);
    return texte;
}

// The bound is inclusive, so text ending in a line end gives one last empty piece, which is
// dropped like any blank line. For "A\n\n B" the pieces are "A", "" and " B", and the lines kept
// are "A" and "B".
void Ajouter(std::vector<std::string>& lignes, const std::string& texte) {
    size_t debut = 0;
    while (debut <= texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        if (std::string ligne = SansBlancs(texte.substr(debut, fin - debut)); !ligne.empty())
            lignes.push_back(std::move(ligne));
        debut = fin + 1;
    }
}

// A screen without lines leaves no entry at all, so its key is not recorded either.
void Noter(std::vector<std::string> lignes, int touche) {
    if (lignes.empty()) return;
    Journal().push_back(Ecran{std::move(lignes), ToucheTrace(touche)});
}

// A label as a line begins with it: without the blanks and the colon the form puts after it.
std::string Libelle(std::string texte) {
    texte = SansBlancs(std::move(texte));
    while (!texte.empty() && (texte.back() == ':' || texte.back() == ' '))
        texte.pop_back();
    return texte;
}

} // namespace

void Commencer() { Journal().clear(); }

void NoterTexte(const std::string& texte, int touche) {
    std::vector<std::string> lignes;
    Ajouter(lignes, texte);
    Noter(std::move(lignes), touche);
}

// The labels set the number of rows: a missing value counts as empty, and values beyond the last
// label are ignored.
void NoterListe(const std::vector<std::string>& libelles, const std::vector<std::string>& valeurs, int touche) {
    std::vector<std::string> lignes;
    for (size_t i = 0; i < libelles.size(); ++i) {
        const std::string libelle = Libelle(libelles[i]);
        const std::string valeur = i < valeurs.size() ? SansBlancs(valeurs[i]) : std::string();
        if (libelle.empty() && valeur.empty()) continue;
        lignes.push_back(valeur.empty() ? libelle : libelle.empty() ? valeur : libelle + " : " + valeur);
    }
    Noter(std::move(lignes), touche);
}

void NoterFormulaire(const TEvFormulaire& formulaire, int touche) {
    std::vector<std::string> lignes;
    Ajouter(lignes, formulaire.GetEntete());
    const auto* ex = dynamic_cast<const TEvFormulaireEx*>(&formulaire);
    for (int i = 0; i < formulaire.GetNbChamps(); ++i) {
        const std::string libelle = Libelle(formulaire.GetLibelleAffiche(i));
        const std::string valeur = SansBlancs(formulaire.GetValeur(i));
        // A form that is not a TEvFormulaireEx has no field types, so its fields are all handled
        // as typed entries.
        const int type = ex ? ex->GetType(i) : eParamEdit;
        if (type == eParamTitre)
            lignes.push_back(libelle);
        else if (type == eParamCoche && !valeur.empty())
            lignes.push_back(libelle);
        else if (type == eParamEdit && !valeur.empty())
            lignes.push_back(libelle + " : " + valeur);
    }
    Noter(std::move(lignes), touche);
}

// Swapping in an empty list means a second call returns nothing until another screen is noted.
std::vector<Ecran> Prendre() { return std::exchange(Journal(), {}); }

} // namespace pvnecrans
