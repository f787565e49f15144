#pragma once
// The screens a battery test showed, in order, each with its lines as shown and the key that
// left it: the session trace records them with the test, so that its print holds what the
// technician saw (the ignition's prompts, the tester's instructions, its result, the forms typed
// by hand) under the screens' own words.
#include <string>
#include <vector>

class TEvFormulaire;

namespace pvnecrans {

struct Ecran {
    std::vector<std::string> lignes;
    // The trace's key code of the key that left the screen (Enter, F1, F7); 0 when the screen
    // ended without one of them (a wait that ended on its own, F4 on the tester's wait).
    int touche = 0;
};

// A new test starts: the screens of an earlier one are forgotten.
void Commencer();
// A text screen: its text (lines split at the line ends, blank lines left out) and the screen
// library's key that ended it (13, 112, 118; anything else counts as none).
void NoterTexte(const std::string& texte, int touche);
// A list screen: each label with its value ("label : value"; the label alone without a value).
void NoterListe(const std::vector<std::string>& libelles, const std::vector<std::string>& valeurs, int touche);
// A form as it was left: its heading, then each line that holds a value as the form shows it
// (a ticked line by its label alone).
void NoterFormulaire(const TEvFormulaire& formulaire, int touche);
// The screens noted since the test started, then none.
std::vector<Ecran> Prendre();

} // namespace pvnecrans
