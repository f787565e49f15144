#pragma once
// The help of a cell or of a menu item: the name of the help file its "<aide" element gives.
#include "runtime/text.h"

#include <string>

class Help {
public:
    Help() = default;
    explicit Help(const std::string& p_sTexte) : texte(p_sTexte) {}

    // Under the program's case switch.
    int operator==(const Help& other) const { return rt::Equal(texte, other.texte) ? 1 : 0; }
    int operator!=(const Help& other) const { return *this == other ? 0 : 1; }

    std::string texte;
};
