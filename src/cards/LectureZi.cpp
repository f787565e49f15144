/*
 * Builds and filters menus of identification items, and picks tagged items out of the lines of a
 * reading. MenuZi owns heap-allocated ItemDisplayed objects, so copying and filtering clone them
 * and no item is shared between two menus. ToMenuDisplay turns a menu into display elements
 * position by position. ListInformationZi keeps raw lines and splits them anew at each query:
 * GetListe finds the line of a tag, Split cuts its remainder at the bars, and the Contains
 * functions search the pieces.
 */
#include "cards/LectureZi.h"

#include "base/Key.h"
#include "runtime/text.h"

#include <string_view>

// ---------------------------------------------------------------- ItemZi

int ItemZi::operator==(const ItemZi& other) const {
    return rt::Equal(name, other.name) && lines == other.lines ? 1 : 0;
}

void ItemZi::Print(std::ostream& os) const {
    os << name;
    lines.Print(os);
}

// ---------------------------------------------------------------- ItemDisplayed

int ItemDisplayed::operator==(const ItemDisplayed& other) const {
    return ItemZi::operator==(other) && selected == other.selected && rt::Equal(text, other.text) ? 1 : 0;
}

// Hides ItemZi::Print rather than overriding it, as Print is not virtual: a call through an ItemZi
// reference still prints the name and lines.
void ItemDisplayed::Print(std::ostream& os) const { os << "Selected " << selected << text; }

// ---------------------------------------------------------------- MenuZi

MenuZi::MenuZi(const MenuZi& other) : MenuZi() {
    text = other.text;
    CopyItems(other);
}

MenuZi& MenuZi::operator=(const MenuZi& other) {
    // Without this test a self-assignment would flush the very items it is about to copy.
    if (this == &other) return *this;
    Flush();
    text = other.text;
    CopyItems(other);
    return *this;
}

// Empty slots are skipped, so positions after one move down in the copy.
void MenuZi::CopyItems(const MenuZi& other) {
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const ItemDisplayed* item = other[i]) Add(new ItemDisplayed(*item));
}

int MenuZi::FindItem(const std::string& name, int& index) const {
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const ItemDisplayed* item = (*this)[i];
        if (item && rt::Equal(item->name, name)) {
            index = i;
            return 1;
        }
    }
    // Index 0 is also a valid position, so callers must test the returned flag and not the index.
    index = 0;
    return 0;
}

void MenuZi::PrintItems(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const ItemDisplayed* item = (*this)[i]) item->Print(os);
}

MenuZi MenuZi::WithoutFamilies(const SetOfCalculo& types) const {
    MenuZi menu;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const ItemDisplayed* item = (*this)[i];
        // FindFamille needs somewhere to put a position; only its result counts here.
        int index = 0;
        if (item && !types.FindFamille(item->name, index)) menu.Add(new ItemDisplayed(*item));
    }
    return menu;
}

MenuZi MenuZi::SelectedItems() const {
    MenuZi menu;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const ItemDisplayed* item = (*this)[i];
        if (item && item->selected) menu.Add(new ItemDisplayed(*item));
    }
    return menu;
}

MenuDisplay MenuZi::ToMenuDisplay() const {
    MenuDisplay display;
    const int n = GetItemsInContainer();
    for (int i = 0; i < n; ++i) {
        // An empty slot still yields an element, with its keys but no comments, so element i keeps
        // matching item i.
        const ItemDisplayed* item = (*this)[i];
        auto* elt = new EltDisplay;
        if (item) {
            elt->grey = item->selected;
            elt->comments = item->lines;
        }
        // With three items the first gets NEXT, the middle one both keys and the last PREV; a
        // single item gets neither.
        if (i != 0) elt->keys.Add(Key::_PREV);
        if (i != n - 1) elt->keys.Add(Key::_NEXT);
        elt->keys.Add(Key::_VALID);
        elt->keys.Add(Key::_YES);
        elt->keys.Add(Key::_F5);
        display.Add(elt);
    }
    return display;
}

// ---------------------------------------------------------------- ListInformationZi

ListString ListInformationZi::GetListe(const std::string& tag) const {
    ListString result;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const std::string* line = (*this)[i];
        // The loop runs on after a match, so a later line with the same tag replaces the result.
        // With tag "$M$", the line "$M$A|B" gives "A" and "B".
        if (!line || rt::Find(*line, tag) == std::string::npos) continue;
        // The items follow the tag, which opens the line.
        result = Split(line->substr(tag.size()));
    }
    return result;
}

int ListInformationZi::ContainsPV(const std::string& reference) const {
    // A reference shorter than eight characters is compared whole, since substr stops at its end.
    const std::string_view ref = std::string_view(reference).substr(0, 8);
    const ListString versions = GetListePV();
    for (int i = 0; i < versions.GetItemsInContainer(); ++i)
        if (const std::string* v = versions[i]; v && rt::Equal(std::string_view(*v).substr(0, 8), ref)) return 1;
    return 0;
}

int ListInformationZi::Contains(const char* tag, const std::string& text) const {
    const ListString items = GetListe(tag);
    for (int i = 0; i < items.GetItemsInContainer(); ++i)
        if (const std::string* item = items[i]; item && rt::Equal(*item, text)) return 1;
    return 0;
}

std::string ListInformationZi::JoinWithSpaces(const ListString& list) {
    std::string joined;
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        if (const std::string* line = list[i]) joined += *line;
        // The blank is added even for an empty slot, and after the last line too: "A" and "B" give
        // "A B ".
        joined += " ";
    }
    return joined;
}

ListString ListInformationZi::Split(const std::string& text) {
    ListString pieces;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        // With no bar left, the rest of the text is the last piece. "A||B" gives "A", "" and "B";
        // "A|" ends with an empty piece, and an empty text gives one empty piece.
        pieces.StringArray::Add(new std::string(text.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return pieces;
}
