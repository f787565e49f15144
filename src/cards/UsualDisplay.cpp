/*
 * Copies, compares and prints what a screen shows. A menu owns its items through pointers, so
 * copying one clones the items instead of sharing them. Printing descends from the menu to each
 * item's texts and keys.
 */
#include "cards/UsualDisplay.h"

ExecFuncAppli::ExecFuncAppli(int kind) : kind(kind) { param.text.clear(); }

bool EltDisplay::operator==(const EltDisplay& other) const {
    return comments == other.comments && category == other.category && keys == other.keys;
}

void EltDisplay::Print(std::ostream& os) const {
    os << "comments for EltDisplay"
       << "\n";
    comments.Print(os);
    os << "SELECTED " << std::to_string(selected) << "GREY " << std::to_string(grey) << "\n";
    keys.Print(os);
}

MenuDisplay::MenuDisplay(const MenuDisplay& other) : MenuDisplay() { *this = other; }

MenuDisplay& MenuDisplay::operator=(const MenuDisplay& other) {
    // Without this test, the flush below would delete the very items about to be copied.
    if (this == &other) return *this;
    Flush(Delete);
    // Null slots are skipped, so the copy closes up: A, null, B becomes A, B.
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const EltDisplay* item = other[i]) Add(new EltDisplay(*item));
    m_bImageAvailable = other.m_bImageAvailable;
    title = other.title;
    return *this;
}

int MenuDisplay::GetSelectedIndex() const {
    // A result of 0 can mean the first item, no selection or an empty menu.
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if ((*this)[i] && (*this)[i]->selected) return i;
    return 0;
}

void MenuDisplay::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const EltDisplay* item = (*this)[i]) item->Print(os);
    os << "m_bImageAvailable = " << std::to_string(m_bImageAvailable) << "\n";
}

UsualDisplay& UsualDisplay::operator=(const UsualDisplay& other) {
    if (this == &other) return *this;
    previous_cell_type = other.previous_cell_type;
    previous_answer = other.previous_answer;
    cell_type = other.cell_type;
    text = other.text;
    formatted_text = other.formatted_text;
    keys = other.keys;
    image_button = other.image_button;
    // The name is cloned because two unique_ptr cannot own one string; an absent name clears the
    // target's.
    image_name = other.image_name ? std::make_unique<std::string>(*other.image_name) : nullptr;
    help_available = other.help_available;
    return *this;
}

void UsualDisplay::Print(std::ostream& os) const {
    text.Print(os);
    formatted_text.Lines.Print(os);
    keys.Print(os);
    if (image_name) os << *image_name << "\n";
}
