/*
 * Prints the screens' answers, and copies and compares those that need more than member-by-member
 * treatment. Answers with a key print it before the descriptive-tree texts. Printing and comparing
 * the auxiliary options both read the choices through one helper, so a short list means the same
 * to both.
 */
#include "cards/ScreenAnswers.h"

#include <cstddef>

namespace {
// Choice i of a list of n options; entries missing from the list are not chosen.
int Choisie(const std::vector<int>& choisies, int i) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return i >= 0 && static_cast<size_t>(i) < choisies.size() ? choisies[static_cast<size_t>(i)] : 0;
}
} // namespace

void StatusDisplayMenu::Print(std::ostream& os) const {
    StatusWithHitKey::Print(os);
    os << "item " << item << "\n";
    PrintSynoptique(os, derouler_descriptif_synoptique, textes_fonction);
}

void StatusDisplayUsualCells::Print(std::ostream& os) const {
    StatusWithHitKey::Print(os);
    PrintSynoptique(os, derouler_descriptif_synoptique, textes_fonction);
}

// spare is missing from the list on purpose: its default initializer gives the copy 0.
StatusContexteItems::StatusContexteItems(const StatusContexteItems& other)
    : Status(other), items(other.items), prise_16_voies(other.prise_16_voies) {}

StatusContexteItems& StatusContexteItems::operator=(const StatusContexteItems& other) {
    if (this == &other) return *this;
    Status::operator=(other);
    items = other.items;
    // Reset by hand, since an assigned object may still hold an earlier value.
    spare = 0;
    prise_16_voies = other.prise_16_voies;
    return *this;
}

void StatusContexteItems::Print(std::ostream& os) const {
    Status::Print(os);
    items.Print(os);
    os << (prise_16_voies == 1 ? "Prise 16 voies présente" : "Prise 16 voies non présente") << std::endl;
}

void StatusAffLectureDef::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusAffLectureDef");
    os << "Contenu hit_key" << std::endl;
    hit_key.Print(os);
    PrintSynoptique(os, derouler_descriptif_synoptique, textes_fonction);
}

void StatusMemoTEP::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusMemoTEP");
    os << "Contenu hit_key" << std::endl;
    hit_key.Print(os);
}

void StatusOptionsAuxiliaires::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusOptionsAuxiliaires");
    if (nb_options == 0) {
        os << "Liste d'options vide";
    } else {
        os << "options choisies = ";
        bool any = false;
        // With nb_options 3 and choisies {1, 0, 1} this writes "0, 2"; any puts the comma before
        // each index but the first.
        for (int i = 0; i < nb_options; ++i) {
            if (!Choisie(choisies, i)) continue;
            os << (any ? ", " : "") << i;
            any = true;
        }
        if (!any) os << "(rien choisi)";
    }
    os << std::endl;
}

// Lists of different lengths can be equal: with nb_options 2, {1} matches {1, 0}. Entries past
// nb_options are ignored.
bool StatusOptionsAuxiliaires::operator==(const StatusOptionsAuxiliaires& other) const {
    if (nb_options != other.nb_options) return false;
    for (int i = 0; i < nb_options; ++i)
        if (Choisie(choisies, i) != Choisie(other.choisies, i)) return false;
    return true;
}
