/*
 * Builds, copies and prints the data of a global test and of a vehicle identification. A test owns
 * its results and its dynamic families through pointer containers, so copying one clones every
 * non-null element rather than sharing it. The text goes two ways: the Print methods write to the
 * caller's stream, a test passing it on to its lists and its optional function, while a family's
 * synthesis goes to a debug stream. An identification is built from its texts and option names,
 * and receives the user's choice later in one call.
 */
#include "cards/TestGlobal.h"

#include "runtime/debug.h"

namespace {
const char* YesNo(int32_t flag) { return flag ? "OUI" : "NON"; }
} // namespace

// ---------------------------------------------------------------- ResultatTestGlobal

ResultatTestGlobal::ResultatTestGlobal(const std::string& famille, const std::string& calculateur,
                                       const std::string& libelle, const std::string& libelle_brut,
                                       const std::string& code_zi, const std::string& zi,
                                       const std::string& defaut_local, const std::string& complement,
                                       const std::string& defaut_distant, const std::string& image, int32_t erreur_zi)
    : famille(famille), libelle_brut(libelle_brut), libelle(libelle), code_zi(code_zi), zi(zi),
      defaut_local(defaut_local), complement(complement), defaut_distant(defaut_distant), calculateur(calculateur),
      image(image), erreur_zi(erreur_zi) {}

// Does not look at affiche, so a family hidden from display is traced like the others.
void ResultatTestGlobal::TraceSynthese() const {
    DebugStream& os = DebugStream::acqFlux("WTSTGLOB");
    os << "SYNTHESE COMMUNICATION " << famille << "\n";
    os << "    Texte famille : " << libelle << "     (" << libelle_brut << ")\n";
    os << "    ECU : " << calculateur << "\n";
    // laisse is tested first because present means nothing for a family that was not read: laisse
    // 1 with present 0 gives "NON LU", not "NON".
    os << "    Present sur veh ? " << (laisse ? "NON LU" : YesNo(present)) << "\n";
    os << "    Reconnu ? " << YesNo(reconnu) << "\n";
    os << "    ZI : " << zi << "     ('" << code_zi << "')\n";
    os << "    Liste defauts : " << defauts.GetText() << "\n";
    os << "    Defaut local : " << defaut_local << "\n";
    os << "    Defaut distant : " << defaut_distant << "\n";
}

// ---------------------------------------------------------------- SetOfResultatsTestGlobal

SetOfResultatsTestGlobal& SetOfResultatsTestGlobal::operator=(const SetOfResultatsTestGlobal& other) {
    // Without this test, a self-assignment would delete the very results it is about to copy.
    if (this == &other) return *this;
    // The old results are destroyed here, so a pointer taken from this set earlier must not be
    // used after an assignment.
    Flush(Delete);
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const ResultatTestGlobal* result = other[i]) Add(new ResultatTestGlobal(*result));
    return *this;
}

// ---------------------------------------------------------------- DynaFamille

DynaFamille::DynaFamille(const std::string& famille, const std::string& fichier,
                         const std::vector<std::string>& contextes, int cacher)
    : famille(famille), fichier(fichier), contextes(contextes), cachee(cacher != 0 && contextes.empty() ? 1 : 0) {}

// ---------------------------------------------------------------- TestGlobalFonction

TestGlobalFonction::TestGlobalFonction(const std::string& fichier, const ListString& titre,
                                       const ListString& descripteurs)
    : fichier(fichier), titre(titre), descripteurs(descripteurs) {}

void TestGlobalFonction::Print(std::ostream& os) const {
    os << "Objet TestGlobal\n";
    os << " nomfich=" << fichier << "\n";
    os << " Contenu titre\n";
    titre.Print(os);
    os << " Contenu descripteurs\n";
    descripteurs.Print(os);
    // A function whose state was never set prints as "non disponible", its initial value; a value
    // outside the three states adds no line.
    switch (etat_zavuzev) {
    case ZAVUZEV_DISPONIBLE:
        os << " ZAVUZEV disponible\n";
        break;
    case ZAVUZEV_NON_DISPONIBLE:
        os << " ZAVUZEV non disponible\n";
        break;
    case ZAVUZEV_ERREUR_COM:
        os << " ZAVUZEV disponible mais erreur com\n";
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- TestGlobal

TestGlobal::TestGlobal(const TestGlobal& other)
    : texte(other.texte), etat(other.etat), resultats(other.resultats), zi_pushed(other.zi_pushed),
      valeur_test(other.valeur_test), complement(other.complement) {
    // The families are cloned because both tests own theirs: sharing the pointers would have the
    // same object deleted twice. The function pointer is left null, so a copy prints no function
    // section.
    for (int i = 0; i < other.familles.GetItemsInContainer(); ++i)
        if (const DynaFamille* famille = other.familles[i]) familles.Add(new DynaFamille(*famille));
}

void TestGlobal::Print(std::ostream& os) const {
    os << "Objet TestGlobal\n";
    os << "Contenu Texte\n";
    texte.Print(os);
    if (!familles.IsEmpty()) {
        os << "Familles dynamiques : \n";
        for (int i = 0; i < familles.GetItemsInContainer(); ++i) {
            const DynaFamille* f = familles[i];
            if (!f) continue;
            os << " Famille=" << f->famille << " fichier=" << f->fichier;
            // Contexts take precedence over the hidden mark, in line with the constructor: cacher
            // 1 with one context gives cachee 0, and the context is printed; cacher 1 with none
            // gives "(cachee)".
            if (!f->contextes.empty()) {
                os << " contexte=";
                for (const std::string& contexte : f->contextes)
                    os << " " << contexte;
            } else if (f->cachee) {
                os << " (cachee)";
            }
            os << "\n";
        }
        if (zi_pushed) os << "zi_pushed = TRUE\n";
    }
    if (fonction) fonction->Print(os);
    os << "Contenu EtatDialogue\n";
    os << "\tTexte associé à l'élément erreur\n";
    etat.erreur.Print(os);
    os << "\tTexte associé à l'élément nonreco\n";
    etat.nonreco.Print(os);
    os << "\tTexte associé à l'élément erreur\n";
    etat.arret.Print(os);
    os << "Résultats du dernier test global\n";
    for (int i = 0; i < resultats.GetItemsInContainer(); ++i)
        if (const ResultatTestGlobal* r = resultats[i])
            os << r->famille << " " << r->libelle << " " << r->code_zi << " " << r->defaut_local << " "
               << r->defaut_distant << " " << r->image << "\n";
}

// ---------------------------------------------------------------- Identification

Identification::Identification(const ListString& texte, const ListString& noms_options,
                               const ListString& textes_options)
    : texte(texte), noms_options(noms_options), textes_options(textes_options) {}

// Replaces the whole previous choice, even with empty lists; options_choisies is left as it was.
void Identification::SetMoteurEtOptions(const std::string& moteur, const ListString& systemes,
                                        const ListString& options) {
    this->moteur = moteur;
    this->systemes = systemes;
    this->options = options;
}

// The parameters hide the members of the same name, so this-> is required: without it each line
// would assign the caller's variable to itself and return nothing.
void Identification::GetMoteurEtOptions(std::string& moteur, ListString& systemes, ListString& options) const {
    moteur = this->moteur;
    systemes = this->systemes;
    options = this->options;
}

void Identification::Print(std::ostream& os) const {
    os << "Objet Identification\n";
    os << " Contenu texte\n";
    texte.Print(os);
    os << " Contenu options_aux : \n";
    for (int i = 0; i < noms_options.GetItemsInContainer(); ++i) {
        const std::string* nom = noms_options[i];
        // The names lead and the texts are matched by index. With three names and two texts, the
        // third has index 2, which is not below 2, so its value prints empty instead of being read
        // past the end.
        const std::string* valeur = i < textes_options.GetItemsInContainer() ? textes_options[i] : nullptr;
        os << " " << (nom ? *nom : "") << " : " << (valeur ? *valeur : "") << "\n";
    }
}
