/*
 * Checks MenuOne, a titled list of entries: when it counts as done, how FillMenuDisplay turns its
 * entries into display elements with texts, flags and keys, how selection marks come off, and how
 * two entries compare. The tests pass heap entries to Add and never delete them, so the menu is
 * expected to own them. Fixed entries act as headers and are treated apart from real choices, both
 * in the done check and when the selection is cleared.
 */
#include "tree/MenuOne.h"

#include "base/Key.h"
#include "cards/UsualDisplay.h"

#include "support/strings.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<int> Codes(const SetOfKey& keys) {
    std::vector<int> out;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        out.push_back(keys[i]->code);
    return out;
}

// Builds a heap entry with a single line of text, to be handed to a menu at once; with fixed at 1
// it is a header and not a choice.
BasicElt* Item(const std::string& text, int fixed = 0) {
    auto* item = new BasicElt;
    item->lines.Add(text);
    item->fixed = fixed;
    return item;
}
} // namespace

TEST(MenuOneTest, AllDoneWhenEveryChoiceIsGrey) {
    MenuOne menu;
    EXPECT_EQ(menu.IsAllDone(), 1) << "an empty menu";
    menu.Add(Item("En-tête", 1));
    EXPECT_EQ(menu.IsAllDone(), 1) << "a header is no choice";
    menu.Add(Item("Injection"));
    EXPECT_EQ(menu.IsAllDone(), 0);
    // The header took index 0, so this greys the only choice. The header itself is still not grey,
    // and yet the menu counts as done.
    menu.items[1]->grey = 1;
    EXPECT_EQ(menu.IsAllDone(), 1);
}

TEST(MenuOneTest, DisplayKeysByMenuKindAndPreviousKeyFlag) {
    struct Case {
        int kind;
        int previous;
        std::vector<int> keys;
    };
    // The lists are compared in order, so the table pins the sequence of the keys as well as their
    // presence. PREV appears for kind 3 without the flag and for kind 0 with it; among these rows
    // only kind 1 has EXIT and LANGUE, and only kind 0 has F5 and F2.
    const Case cases[] = {
        {2, 0, {Key::_PRINT, Key::_RESTART, Key::_VALID, Key::_HELP}},
        {1, 0, {Key::_EXIT, Key::_LANGUE, Key::_PRINT, Key::_RESTART, Key::_VALID, Key::_HELP}},
        {0, 1, {Key::_PREV, Key::_PRINT, Key::_RESTART, Key::_VALID, Key::_HELP, Key::_F5, Key::_F2}},
        {3, 0, {Key::_PREV, Key::_PRINT, Key::_RESTART, Key::_VALID, Key::_HELP}},
    };
    for (const Case& c : cases) {
        MenuOne menu;
        menu.Add(Item("A"));
        menu.Add(Item("B"));
        MenuDisplay display;
        menu.FillMenuDisplay(display, c.previous, c.kind);
        ASSERT_EQ(display.GetItemsInContainer(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Codes(display[i]->keys), c.keys) << "kind " << c.kind << " previous " << c.previous;
    }
}

TEST(MenuOneTest, DisplayItemsCarryTextFormatFlagsAndHelp) {
    MenuOne menu;
    BasicElt* header = Item("Groupe", 1);
    header->first_choice = 1;
    menu.Add(header);
    // A null slot is put straight into items, between the header and the choice. The display
    // already holds one element when it is filled, so the header must land at index 1 and the
    // choice at index 2.
    menu.items.Add(nullptr);
    BasicElt* choice = Item("Pompe");
    choice->lines.Add("à carburant");
    choice->help = std::make_unique<Help>("AIDE01");
    // Bold is turned off because the default format is bold: were the format not carried over, the
    // comparison further down would show it.
    choice->bold = 0;
    choice->italic = 1;
    choice->large = 1;
    choice->underline = 1;
    choice->colour = TColor::LtRed;
    choice->last = 1;
    choice->selected = 1;
    choice->grey = 1;
    menu.Add(choice);

    MenuDisplay display;
    display.Add(new EltDisplay);
    menu.FillMenuDisplay(display, 0, 2);
    ASSERT_EQ(display.GetItemsInContainer(), 3) << "appended; the empty slot is skipped";
    const EltDisplay& first = *display[1];
    EXPECT_EQ(first.fixed, 1);
    EXPECT_EQ(first.first_choice, 1);
    EXPECT_EQ(first.help_available, 0);
    EXPECT_EQ(first.format, TFormat()) << "bold and black by default";

    const EltDisplay& second = *display[2];
    EXPECT_EQ(Texts(second.comments), (Strings{"Pompe", "à carburant"}));
    // The stored strings carry the $TL$ prefix, which the ordinary access on the line above leaves
    // out.
    EXPECT_EQ(Texts(second.comments.GetRawStrings()), (Strings{"$TL$Pompe", "$TL$à carburant"}));
    EXPECT_EQ(second.help_available, 1);
    EXPECT_EQ(second.format, (TFormat{0, 1, 1, 1, TColor::LtRed}));
    EXPECT_EQ(second.fixed, 0);
    EXPECT_EQ(second.last, 1);
    EXPECT_EQ(second.selected, 1);
    EXPECT_EQ(second.grey, 1);
}

TEST(MenuOneTest, SelectionMarksTextsAndPrint) {
    MenuOne menu;
    menu.title.Add("Choix du système");
    menu.Add(Item("Groupe", 1));
    menu.Add(Item("Injection"));
    menu.items[1]->help = std::make_unique<Help>("AIDE");
    for (int i = 0; i < 2; ++i) {
        // Selection lives in two places, the flag and a ">" in front of the text. Both are set on
        // both entries, so that ClearSelection has to undo the two of them on the choice and
        // neither on the header.
        menu.items[i]->selected = 1;
        menu.items[i]->lines.AddSelectionMark();
    }

    menu.ClearSelection();
    EXPECT_EQ(menu.items[0]->selected, 1) << "a fixed item keeps its flag and its mark";
    EXPECT_EQ(*menu.items[0]->lines[0], ">Groupe");
    EXPECT_EQ(menu.items[1]->selected, 0);
    EXPECT_EQ(*menu.items[1]->lines[0], "Injection");

    // Unlike ClearSelection, this strips the mark from fixed entries too.
    menu.RemoveMarks();
    EXPECT_EQ(*menu.items[0]->lines[0], "Groupe");

    ListString texts;
    texts.Add("avant");
    // The texts go after what the list already holds, and the menu title is not among them.
    menu.AppendTexts(texts);
    EXPECT_EQ(Texts(texts), (Strings{"avant", "Groupe", "Injection"}));
    EXPECT_EQ(Texts(texts.GetRawStrings()), (Strings{"$TL$avant", "$TL$Groupe", "$TL$Injection"}));

    std::ostringstream os;
    menu.Print(os);
    // Entries are numbered from 0, headers included, and the help name is printed before the
    // entry's own lines.
    EXPECT_EQ(os.str(), "Title Choix du système\nITEM 0\nGroupe\nITEM 1\nHELP AIDE\nInjection\n");
}

TEST(MenuOneTest, ItemsCompareByHelpFileNameAndLines) {
    BasicElt a, b;
    a.lines.Add("Injection");
    b.lines.Add("Injection");
    a.file_name = b.file_name = "ARBRE01";
    b.selected = 1;
    EXPECT_TRUE(a == b) << "the flags do not count";
    b.help = std::make_unique<Help>("AIDE");
    EXPECT_TRUE(a != b);
    a.help = std::make_unique<Help>("AIDE");
    EXPECT_TRUE(a == b);
    // The two Help objects are distinct but were equal a line ago, so they are compared by content
    // and not by address; changing the text alone is enough to make the entries differ.
    a.help->texte = "aide";
    EXPECT_TRUE(a != b);
    // Each difference is undone before the next one is tried, so that each check below rests on a
    // single field: first the file name, then the lines.
    a.help.reset();
    b.help.reset();
    b.file_name = "ARBRE02";
    EXPECT_TRUE(a != b);
    b.file_name = a.file_name;
    b.lines.Add("plus");
    EXPECT_TRUE(a != b);
}
