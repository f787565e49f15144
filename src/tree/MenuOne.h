#pragma once
// The menu of a menu cell ("<mlien"): a title and an ordered list of items. An item loads another
// tree ("<mitem") or jumps to a cell of this tree ("<mitemcell"); a "<liaison" group puts items
// under a header line that is plain text. The engine builds the menu screen from the items and
// keeps the choice and the items already visited in their flags.
#include "base/ListString.h"
#include "framework/color.h"
#include "framework/containers.h"
#include "tree/Help.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class MenuDisplay;

class BasicElt {
public:
    BasicElt() = default;
    BasicElt(const BasicElt&) = delete;
    BasicElt& operator=(const BasicElt&) = delete;
    ~BasicElt() = default;

    // Both without help or with equal help texts, the same file name and equal lines.
    int operator==(const BasicElt& other) const;
    int operator!=(const BasicElt& other) const { return *this == other ? 0 : 1; }

    // "HELP " and the help text when there is one, then the lines.
    void Print(std::ostream& os) const;

    int32_t fixed = 0;        // a group header: plain text, not a choice
    int32_t first_choice = 0; // the first item of a group
    int32_t last = 0;         // the last item of a group
    int32_t selected = 0;     // the item chosen (set by the engine)
    int32_t grey = 0;         // visited: counts as done
    ListString lines;         // the item's text and its raw twin
    std::string file_name;    // the tree an "<mitem" loads
    std::string dest_col;     // the cell an "<mitemcell" jumps to, in decimal
    std::string dest_line;
    std::unique_ptr<Help> help; // null without "<aide"
    int32_t bold = 1;           // the format of the item's paragraph
    int32_t italic = 0;
    int32_t large = 0;
    int32_t underline = 0;
    TColor colour = TColor::Black;
};

class MenuOne {
public:
    MenuOne() = default;
    MenuOne(const MenuOne&) = delete;
    MenuOne& operator=(const MenuOne&) = delete;
    // The title, then the items.
    ~MenuOne() = default;

    // Takes ownership; 1 when appended, 0 when the menu cannot grow.
    int Add(BasicElt* item) { return items.Add(item); }

    // Gives the display the menu's title and appends one display item per item, with the keys of
    // the menu kind: kind 1 adds exit and language, any kind but 1 and 2 adds previous; a
    // previous-key flag adds F5 and F2.
    void FillMenuDisplay(MenuDisplay& p_Menu, int p_bPrevKey, int p_iKind) const;
    // Unselects every item that is not fixed and removes its selection mark.
    void ClearSelection();
    // Removes the selection mark of every item.
    void RemoveMarks();
    // Appends the lines (and raw lines) of every item, in order.
    void AppendTexts(ListString& p_Out) const;
    // 0 while some item is neither fixed nor grey, else 1.
    int IsAllDone() const;

    // "Title ", the title lines, then "ITEM " with each item's index and print.
    void Print(std::ostream& os) const;

    TIArrayAsVector<BasicElt> items{2, 0, 256}; // owned
    ListString title;                           // "<mltitre"
};
