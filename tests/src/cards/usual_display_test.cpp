/*
 * Checks the display records: a menu item, a menu of such items, a full screen, and the
 * description of a function to run. The tests fix the defaults, the printed text, what counts as
 * equal, and that copies own their parts. Assignment is tried on targets that already hold
 * something, so that leftovers or appended entries show up in the counts. Since equality of menu
 * items ignores several fields, those are compared separately where they matter.
 */
#include "cards/UsualDisplay.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

// Returns a raw pointer that the caller must place: the tests give it to a unique_ptr or to a
// menu. The key codes are added in the order given, and that order counts in both the print and
// the comparison.
EltDisplay* Item(const std::string& line, int selected, std::vector<int> keys = {Key::_VALID}) {
    auto* item = new EltDisplay;
    item->comments.Add(line);
    item->selected = selected;
    for (int code : keys)
        item->keys.Add(code);
    return item;
}

TEST(EltDisplayTest, DefaultsPrintAndEquality) {
    const EltDisplay fresh;
    for (int flag : {fresh.fixed, fresh.first_choice, fresh.last, fresh.selected, fresh.grey, fresh.category,
                     fresh.help_available})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(fresh.format, TFormat()) << "bold, black";
    EXPECT_EQ(fresh.format.bold, 1);
    EXPECT_EQ(fresh.format.colour, TColor::Black);

    std::unique_ptr<EltDisplay> item(Item("Injection", 1, {Key::_PREV, Key::_NEXT}));
    item->comments.Add("Moteur");
    // SELECTED and GREY share one line with no blank between the first number and the next word,
    // so "1GREY" is expected.
    EXPECT_EQ(PrintOf(*item),
              "comments for EltDisplay\nInjection\nMoteur\nSELECTED 1GREY 0\nType Key PREV\nType Key NEXT\n");

    // Comments, category and key codes count; the flags, help and format do not.
    EltDisplay same(*item);
    same.selected = 0;
    same.grey = 1;
    same.fixed = 1;
    same.help_available = 1;
    same.format.italic = 1;
    same.keys[0]->label = "autre";
    EXPECT_TRUE(same == *item);
    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*apply)(EltDisplay&);
    };
    const std::vector<Change> changes = {
        {"comment", [](EltDisplay& e) { *e.comments[1] = "Boîte"; }},
        {"comment count", [](EltDisplay& e) { e.comments.Add("encore"); }},
        {"category", [](EltDisplay& e) { e.category = 1; }},
        {"key order",
         [](EltDisplay& e) {
             // Removes the key by its code and adds it again at the end: PREV, NEXT becomes NEXT,
             // PREV. The codes are the same, so the items can differ by order alone.
             e.keys.Remove(Key::_PREV);
             e.keys.Add(Key::_PREV);
         }},
    };
    for (const Change& c : changes) {
        // A new copy for each change, so that a difference comes from that change and not from an
        // earlier one.
        EltDisplay changed(*item);
        c.apply(changed);
        EXPECT_TRUE(changed != *item) << c.what;
    }
}

TEST(MenuDisplayTest, SelectedIndexIsTheFirstSelectedItemOrZero) {
    struct Case {
        std::vector<int> selected;
        int index;
    };
    // The answer 0 has two meanings: no item is selected, or the first one is. A caller that must
    // tell them apart has to look at the item itself. With several selected, the lowest index
    // wins: 0, 1, 1 gives 1.
    for (const Case& c : std::vector<Case>{{{}, 0}, {{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{0, 0, 1}, 2}, {{0, 1, 1}, 1}}) {
        MenuDisplay menu;
        for (int s : c.selected)
            menu.Add(Item("choix", s));
        EXPECT_EQ(menu.GetSelectedIndex(), c.index) << ::testing::PrintToString(c.selected);
    }
}

TEST(MenuDisplayTest, CopiesAreDeepAndPrintEveryItem) {
    // On the heap so that the test decides when source and copy are destroyed, which is part of
    // what it checks.
    auto* source = new MenuDisplay;
    source->Add(Item("Injection", 0, {Key::_NEXT}));
    source->Add(Item("ABS", 1, {Key::_PREV, Key::_NEXT}));
    source->Add(Item("Airbag", 0, {Key::_PREV}));
    (*source)[1]->grey = 1;
    (*source)[1]->category = 1;
    (*source)[1]->format.colour = TColor::LtRed;
    source->m_bImageAvailable = 1;

    auto* copy = new MenuDisplay(*source);
    MenuDisplay assigned;
    // Must be gone after the assignment: the count expected below is 3, not 4.
    assigned.Add(Item("ancien", 1));
    assigned = *source;
    for (const MenuDisplay* m : {static_cast<const MenuDisplay*>(copy), static_cast<const MenuDisplay*>(&assigned)}) {
        ASSERT_EQ(m->GetItemsInContainer(), 3);
        EXPECT_EQ(m->m_bImageAvailable, 1);
        for (int i = 0; i < 3; ++i) {
            // Compares addresses, while the next check compares contents: the items must be
            // different objects with equal values.
            EXPECT_NE((*m)[i], (*source)[i]) << "new items";
            EXPECT_TRUE(*(*m)[i] == *(*source)[i]);
        }
        // Equality does not look at grey or format, so the check above would pass even if the copy
        // had lost them.
        EXPECT_EQ((*m)[1]->grey, 1);
        EXPECT_EQ((*m)[1]->format.colour, TColor::LtRed);
        EXPECT_EQ(m->GetSelectedIndex(), 1);
        EXPECT_EQ(PrintOf(*m), PrintOf(*source));
    }
    // Destroyed before the source is read again: if the two shared their items, the next check
    // would read freed memory.
    delete copy;
    EXPECT_EQ(*(*source)[2]->comments[0], "Airbag") << "the source keeps its items";

    EXPECT_EQ(PrintOf(*source), "comments for EltDisplay\nInjection\nSELECTED 0GREY 0\nType Key NEXT\n"
                                "comments for EltDisplay\nABS\nSELECTED 1GREY 1\nType Key PREV\nType Key NEXT\n"
                                "comments for EltDisplay\nAirbag\nSELECTED 0GREY 0\nType Key PREV\n"
                                "m_bImageAvailable = 1\n");
    // The assigned menu outlives the source and destroys its own items at the end of the test;
    // shared ones would be deleted twice.
    delete source;
    EXPECT_EQ(PrintOf(MenuDisplay()), "m_bImageAvailable = 0\n");
}

// Fills the parts of a screen with values that differ from the defaults, so a part missed by a
// copy is noticed. A null image leaves image_name null, which stands for a screen without an
// image.
UsualDisplay Screen(const char* image) {
    UsualDisplay display;
    display.image_button = 1;
    display.text.Add("Contact mis");
    display.previous_cell_type = "TEST";
    display.previous_answer = "YES";
    ListString lines;
    lines.Add("Brancher la valise");
    lines.Add("Mettre le contact");
    display.formatted_text.SetLines(lines);
    display.cell_type = "ACT";
    display.keys.Add(Key::_VALID);
    display.keys.Add(Key::_ACCESSCHEMA);
    if (image) display.image_name = std::make_unique<std::string>(image);
    display.help_available = 1;
    return display;
}

TEST(UsualDisplayTest, AssignmentCopiesEveryPartAndTheImageOnlyWhenThereIsOne) {
    const UsualDisplay fresh;
    EXPECT_EQ(fresh.previous_cell_type, "UNDEFINED");
    EXPECT_EQ(fresh.previous_answer, "UNDEFINED");
    EXPECT_EQ(fresh.cell_type, "UNDEFINED");
    EXPECT_EQ(fresh.image_name, nullptr);
    EXPECT_EQ(fresh.image_button, 0);
    EXPECT_EQ(fresh.help_available, 0);
    // The three "UNDEFINED" values are not printed, so a screen with no text, keys or image gives
    // an empty string.
    EXPECT_EQ(PrintOf(fresh), "");

    const UsualDisplay source = Screen("schema.bmp");
    UsualDisplay copy(source);
    UsualDisplay assigned = Screen(nullptr);
    // One key more than the source has, so the key comparison below fails if assignment keeps old
    // keys.
    assigned.keys.Add(Key::_PRINT);
    assigned = source;
    for (const UsualDisplay* d : {&copy, &assigned}) {
        EXPECT_EQ(d->image_button, 1);
        EXPECT_TRUE(d->text == source.text);
        // The target held the same line before the assignment, so appending would give two here,
        // and four formatted lines instead of two.
        EXPECT_EQ(d->text.GetRawStrings().GetItemsInContainer(), 1);
        EXPECT_EQ(d->previous_cell_type, "TEST");
        EXPECT_EQ(d->previous_answer, "YES");
        EXPECT_EQ(d->cell_type, "ACT");
        EXPECT_EQ(d->formatted_text.Lines.GetItemsInContainer(), 2);
        EXPECT_TRUE(d->keys == source.keys);
        // Stops the test on a null image, because the checks after it dereference the pointer.
        ASSERT_NE(d->image_name, nullptr);
        EXPECT_NE(d->image_name.get(), source.image_name.get()) << "a copy of its own";
        EXPECT_EQ(*d->image_name, "schema.bmp");
        EXPECT_EQ(d->help_available, 1);
    }
    // The order is text, formatted lines, keys, then the image name; the cell types, the previous
    // answer and the flags do not appear.
    EXPECT_EQ(PrintOf(source), "Contact mis\nBrancher la valise\nMettre le contact\n"
                               "Type Key UNDEFINED\nType Key ACCESSCHEMA\nschema.bmp\n");

    // Without an image over one with an image leaves no image.
    assigned = Screen(nullptr);
    EXPECT_EQ(assigned.image_name, nullptr);
    EXPECT_EQ(PrintOf(assigned), "Contact mis\nBrancher la valise\nMettre le contact\n"
                                 "Type Key UNDEFINED\nType Key ACCESSCHEMA\n");
}

// The kind comes from the constructor argument, and the assignment must replace it as well: the
// target built with 1 ends with 3.
TEST(ExecFuncAppliTest, StartsEmptyAndCopiesEveryField) {
    const ExecFuncAppli fresh(2);
    EXPECT_EQ(fresh.kind, 2);
    EXPECT_EQ(fresh.param.text, "") << "the function name is empty until read";
    EXPECT_EQ(fresh.param.unit, "UNDEFINED");
    EXPECT_EQ(fresh.calculo.Familly, "ALL");
    EXPECT_EQ(fresh.texts.GetItemsInContainer(), 0);
    EXPECT_EQ(fresh.operation_type, "");
    EXPECT_EQ(fresh.test.test.operateur, "Undefined");
    EXPECT_EQ(fresh.has_test, 0);

    ExecFuncAppli source(3);
    source.calculo.Familly = "BSI";
    // Held by pointer, so the loop below checks that each copy has a string at another address.
    source.calculo.Other_Descrs.Add(new std::string("$C$BSIQ210"));
    source.param.text = "INIT_CAPTEUR";
    source.texts.Add("Initialisation");
    source.operation_type = "INIT";
    source.test.test.SetOperateur("sup");
    source.test.Ref1.value = 2.0f;
    source.has_test = 1;

    ExecFuncAppli copy(source);
    ExecFuncAppli assigned(1);
    // An old text in the target; the count of 1 after the assignment shows that it was replaced.
    assigned.texts.Add("ancien");
    assigned = source;
    for (const ExecFuncAppli* e : {&copy, &assigned}) {
        EXPECT_EQ(e->kind, 3);
        EXPECT_EQ(e->calculo.Familly, "BSI");
        ASSERT_EQ(e->calculo.Other_Descrs.GetItemsInContainer(), 1);
        EXPECT_NE(e->calculo.Other_Descrs[0], source.calculo.Other_Descrs[0]);
        EXPECT_EQ(e->param.text, "INIT_CAPTEUR");
        EXPECT_TRUE(e->texts == source.texts);
        EXPECT_EQ(e->texts.GetItemsInContainer(), 1);
        EXPECT_EQ(e->operation_type, "INIT");
        EXPECT_EQ(e->test.test.operateur, "sup");
        EXPECT_EQ(e->test.Ref1.value, 2.0f);
        EXPECT_EQ(e->has_test, 1);
    }
}

} // namespace
