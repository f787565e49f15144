/*
 * Implements the choice lists and the context additions of a cell, mainly their deep copies and
 * the step from list to menu. Copy construction and assignment of the item list share one append
 * routine, and the selection lookup feeds the copy handed to the caller. Indexes tie the parts
 * together: a position in a list is what the lookups take or return.
 */
#include "cards/ContexteItems.h"

#include "runtime/text.h"

// ---------------------------------------------------------------- Contexte_Items

int Contexte_Items::operator==(const Contexte_Items& other) const {
    return rt::Equal(name, other.name) && selected == other.selected && category == other.category ? 1 : 0;
}

// ---------------------------------------------------------------- SetOfContexte_Items

SetOfContexte_Items::SetOfContexte_Items(const SetOfContexte_Items& other) : SetOfContexte_Items() {
    AppendCopies(other);
}

SetOfContexte_Items& SetOfContexte_Items::operator=(const SetOfContexte_Items& other) {
    if (this == &other) return *this;
    // The self-assignment test above must come first, since this would destroy the very items
    // about to be copied.
    Flush(Delete);
    AppendCopies(other);
    return *this;
}

// Skipping null slots closes gaps, so an item after one gets a lower index in the copy.
void SetOfContexte_Items::AppendCopies(const SetOfContexte_Items& other) {
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const Contexte_Items* item = other[i]) Add(new Contexte_Items(*item));
}

int SetOfContexte_Items::GetSelectedIndex() const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const Contexte_Items* item = (*this)[i]; item && item->selected) return i;
    return -1;
}

Contexte_Items* SetOfContexte_Items::GetSelectedItem() const {
    const int index = GetSelectedIndex();
    // The index comes from a slot already found non-null, so it is dereferenced without another
    // test.
    return index < 0 ? nullptr : new Contexte_Items(*(*this)[index]);
}

MenuDisplay SetOfContexte_Items::ToMenuDisplay() const {
    MenuDisplay menu;
    const int count = GetItemsInContainer();
    for (int i = 0; i < count; ++i) {
        // A null slot still yields a menu entry, without text, so menu positions match list
        // indexes.
        const Contexte_Items* item = (*this)[i];
        auto* elt = new EltDisplay;
        // With three items, the first gets next and confirm, the second all three keys, the last
        // previous and confirm; a single item gets confirm alone.
        if (i > 0) elt->keys.Add(Key::_PREV);
        if (i < count - 1) elt->keys.Add(Key::_NEXT);
        elt->keys.Add(Key::_VALID);
        if (item) {
            elt->comments.StringArray::Add(new std::string(item->name));
            elt->category = item->category;
        }
        menu.Add(elt);
    }
    return menu;
}

void SetOfContexte_Items::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const Contexte_Items* item = (*this)[i]) os << item->name << " Selected " << item->selected << "\n";
}

// ---------------------------------------------------------------- SetTypeMin

SetTypeMin::SetTypeMin(const SetTypeMin& other) : SetTypeMin() {
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const EltTypeMin* element = other[i]) Add(new EltTypeMin(*element));
}

int SetTypeMin::GetApplicStrings(StringArray& p_Descrs, int index) const {
    if (index < 0 || index >= GetItemsInContainer() || !(*this)[index]) {
        p_Descrs.Flush(TShouldDelete::Delete);
        return -1;
    }
    return (*this)[index]->GetApplicStrings(p_Descrs);
}

// ---------------------------------------------------------------- Ajout_Contexte

Ajout_Contexte& Ajout_Contexte::operator=(const Ajout_Contexte& other) {
    if (this == &other) return *this;
    saisie = other.saisie ? std::make_unique<Saisie>(*other.saisie) : nullptr;
    liste_type = other.liste_type ? std::make_unique<SetOfContexte_Items>(*other.liste_type) : nullptr;
    charge = other.charge ? std::make_unique<Charge>(*other.charge) : nullptr;
    decharge = other.decharge;
    liste_min = other.liste_min ? std::make_unique<SetTypeMin>(*other.liste_min) : nullptr;
    return *this;
}

// A list that is present but has no items still counts as set.
int Ajout_Contexte::IsNotEmpty() const { return saisie || liste_type || charge || decharge || liste_min ? 1 : 0; }
