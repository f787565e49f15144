/*
 * Compares and prints menu items, turns them into display entries, and maintains the selection and
 * completion state kept in their flags. The display gets copies of each item's flags at the moment
 * of filling, so later changes to the items need a new fill to show. Loops over the items tolerate
 * null entries.
 */
#include "tree/MenuOne.h"

#include "base/Key.h"
#include "cards/UsualDisplay.h"

int BasicElt::operator==(const BasicElt& other) const {
    // Two absent helps match, one absent help does not, and the null tests come before either
    // pointer is followed. Flags, format and destination cell play no part in equality.
    const bool sameHelp = (!help && !other.help) || (help && other.help && !(*help != *other.help));
    return sameHelp && rt::Equal(file_name, other.file_name) && lines == other.lines ? 1 : 0;
}

void BasicElt::Print(std::ostream& os) const {
    if (help) os << "HELP " << help->texte << "\n";
    lines.Print(os);
}

void MenuOne::FillMenuDisplay(MenuDisplay& p_Menu, int p_bPrevKey, int p_iKind) const {
    p_Menu.title = title;
    for (int i = 0; i < items.GetItemsInContainer(); ++i) {
        const BasicElt* item = items[i];
        // A skipped entry shifts the later ones: with items A, null, B, the appended entry for B
        // is second although its index here is 2.
        if (!item) continue;
        auto* elt = new EltDisplay;
        elt->comments = item->lines;
        if (p_iKind == 1) {
            elt->keys.Add(Key::_EXIT);
            elt->keys.Add(Key::_LANGUE);
        }
        // Kind 2 without the previous-key flag thus gets only the four common keys, while kind 3
        // gets previous before them.
        if (p_iKind != 1 && p_iKind != 2) elt->keys.Add(Key::_PREV);
        elt->keys.Add(Key::_PRINT);
        elt->keys.Add(Key::_RESTART);
        elt->keys.Add(Key::_VALID);
        elt->keys.Add(Key::_HELP);
        if (p_bPrevKey) {
            elt->keys.Add(Key::_F5);
            elt->keys.Add(Key::_F2);
        }
        elt->help_available = item->help ? 1 : 0;
        elt->format.bold = item->bold ? 1 : 0;
        elt->format.italic = item->italic ? 1 : 0;
        elt->format.large = item->large ? 1 : 0;
        elt->format.underline = item->underline ? 1 : 0;
        elt->format.colour = item->colour;
        elt->fixed = item->fixed;
        elt->first_choice = item->first_choice;
        elt->last = item->last;
        elt->selected = item->selected;
        elt->grey = item->grey;
        p_Menu.Add(elt);
    }
}

void MenuOne::ClearSelection() {
    for (int i = 0; i < items.GetItemsInContainer(); ++i) {
        BasicElt* item = items[i];
        // Headers keep their flag and their mark; RemoveMarks below strips marks from headers too
        // but leaves the selected flags alone.
        if (!item || item->fixed) continue;
        item->selected = 0;
        item->lines.RemoveSelectionMark();
    }
}

void MenuOne::RemoveMarks() {
    for (int i = 0; i < items.GetItemsInContainer(); ++i)
        if (BasicElt* item = items[i]) item->lines.RemoveSelectionMark();
}

void MenuOne::AppendTexts(ListString& p_Out) const {
    for (int i = 0; i < items.GetItemsInContainer(); ++i)
        if (const BasicElt* item = items[i]) p_Out.Append(item->lines);
}

int MenuOne::IsAllDone() const {
    for (int i = 0; i < items.GetItemsInContainer(); ++i)
        if (const BasicElt* item = items[i]; item && !item->fixed && !item->grey) return 0;
    // Also reached by an empty menu or one made only of headers, which therefore counts as done.
    return 1;
}

void MenuOne::Print(std::ostream& os) const {
    os << "Title ";
    title.Print(os);
    for (int i = 0; i < items.GetItemsInContainer(); ++i) {
        // Printed before the null test, so the numbers follow the container's indexes.
        os << "ITEM " << i << "\n";
        if (const BasicElt* item = items[i]) item->Print(os);
    }
}
