#pragma once
// What a cell's "<ajoutcontexte" element adds to the diagnosis context: a value to type, a
// vehicle type to choose from a list, a type-approval variant to choose, descriptors to load, or
// an unload. The context items and their list also travel to the choice screen and back on the
// context-item request (code 11).
#include "base/Applic.h"
#include "base/ListString.h"
#include "cards/UsualDisplay.h"
#include "framework/containers.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// One entry of a choice list.
class Contexte_Items {
public:
    Contexte_Items() = default;
    Contexte_Items(const std::string& p_sName, int32_t p_iCategory = 0) : name(p_sName), category(p_iCategory) {}
    Contexte_Items(const Contexte_Items&) = default;
    Contexte_Items& operator=(const Contexte_Items&) = default;

    // Same name (under the program's case switch) and the same two integers.
    int operator==(const Contexte_Items& other) const;
    int operator!=(const Contexte_Items& other) const { return *this == other ? 0 : 1; }

    std::string name;     // shown for the item
    int32_t selected = 0; // set by the screen on the item chosen
    int32_t category = 0; // 0 passenger car (and type-approval choices), 1 utility vehicle
};

// The items of a choice, in order; the list owns them.
class SetOfContexte_Items : public TIArrayAsVector<Contexte_Items> {
public:
    SetOfContexte_Items() : TIArrayAsVector<Contexte_Items>(2, 0, 256) {}
    // Copies of the other's items, in order; empty slots are skipped.
    SetOfContexte_Items(const SetOfContexte_Items& other);
    // Destroys the own items first.
    SetOfContexte_Items& operator=(const SetOfContexte_Items& other);
    virtual ~SetOfContexte_Items() = default;

    // Takes ownership.
    int Add(Contexte_Items* item) { return TIArrayAsVector<Contexte_Items>::Add(item); }

    // The first selected item's index, -1 when none is.
    int GetSelectedIndex() const;
    // A new copy of the first selected item (the caller owns it), null when none is.
    Contexte_Items* GetSelectedItem() const;
    // One menu item per entry: its name, its category, and the keys to move and to confirm.
    MenuDisplay ToMenuDisplay() const;

    // For each item: its name, " Selected ", the flag and a line feed.
    void Print(std::ostream& os) const;

private:
    void AppendCopies(const SetOfContexte_Items& other);
};

// One type-approval choice: the lines that describe it, and the applicability whose first
// clause names its descriptors.
class EltTypeMin : public ListString, public Applic {
public:
    EltTypeMin() = default;
    EltTypeMin(const EltTypeMin& other) : ListString(other), Applic(other) {}
    EltTypeMin& operator=(const EltTypeMin&) = delete;

    // Empties the list; -1 when the applicability has no clause, else appends copies of the
    // first clause's descriptors and gives 1.
    int GetApplicStrings(StringArray& p_Descrs) const { return GetFirstStrings(p_Descrs); }
};

// The type-approval choices of a "<listemin" element, in file order; the set owns them.
class SetTypeMin : public TIArrayAsVector<EltTypeMin> {
public:
    SetTypeMin() : TIArrayAsVector<EltTypeMin>(2, 0, 256) {}
    // Copies of the source's elements, in order.
    SetTypeMin(const SetTypeMin& other);
    SetTypeMin& operator=(const SetTypeMin&) = delete;
    virtual ~SetTypeMin() = default;

    // Takes ownership.
    int Add(EltTypeMin* element) { return TIArrayAsVector<EltTypeMin>::Add(element); }

    // The descriptors of element `index` (EltTypeMin::GetApplicStrings); an index outside the
    // set (no choice made) empties the list and gives -1.
    int GetApplicStrings(StringArray& p_Descrs, int index) const;
};

// The applicability of a "<charge" element: its first clause names the descriptors to load.
class Charge : public Applic {
public:
    Charge() = default;
    Charge(const Charge& other) : Applic(other) {}
    Charge& operator=(const Charge&) = delete;
};

// The value entry of a "<saisie" element.
class Saisie {
public:
    int32_t type = 0;       // not used
    int32_t nbchiffres = 0; // the number of digits to type
    std::string prompt;     // the first line of the element's paragraph
    std::string imgimpl;    // the pictures of the entry screen
    std::string imgprec;
};

// What a cell adds to the context; each part is absent unless the element gave it.
class Ajout_Contexte {
public:
    Ajout_Contexte() = default;
    Ajout_Contexte(const Ajout_Contexte& other) { *this = other; }
    // Own copies of the other's parts.
    Ajout_Contexte& operator=(const Ajout_Contexte& other);
    ~Ajout_Contexte() = default;

    // 1 when any part is set.
    int IsNotEmpty() const;

    std::unique_ptr<Saisie> saisie;                  // "<saisie"
    std::unique_ptr<SetOfContexte_Items> liste_type; // "<listetype"
    std::unique_ptr<Charge> charge;                  // "<charge"
    int32_t decharge = 0;                            // "<decharge"
    std::unique_ptr<SetTypeMin> liste_min;           // "<listemin"
};
