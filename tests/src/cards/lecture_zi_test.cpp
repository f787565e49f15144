/*
 * Covers information lines of the form tag, then items separated by bars, and the menus of
 * selectable items built beside them. The first tests look up items by tag and compare references;
 * the later ones copy, filter, search and print menus and turn them into display entries with
 * keys. Lines, Item, Names and Codes convert between plain vectors and the program's containers,
 * so that expectations can be written as literals. Menus hold pointers to items, which is why the
 * copy tests change one side and look at the other.
 */
#include "cards/LectureZi.h"

#include "runtime/text.h"

#include "support/strings.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

ListString Lines(const Strings& texts) {
    ListString l;
    for (const std::string& t : texts)
        l.Add(t);
    return l;
}

ListInformationZi Info(const Strings& lines) { return ListInformationZi(Lines(lines)); }

// Name and text get the same string. The caller hands the new item to a menu or a unique_ptr, and
// the tests never delete it directly.
ItemDisplayed* Item(const std::string& name, int selected, const Strings& lines = {}) {
    auto* item = new ItemDisplayed;
    item->name = name;
    item->text = name;
    item->selected = selected;
    item->lines = Lines(lines);
    return item;
}

// Each slot is dereferenced, so the menu passed in must have no empty slot; the menu with a null
// entry is checked through its copy.
Strings Names(const MenuZi& menu) {
    Strings out;
    for (int i = 0; i < menu.GetItemsInContainer(); ++i)
        out.push_back(menu[i]->name);
    return out;
}

// Keeps the order of the keys, so the expectations fix their sequence as well as their presence.
std::vector<int> Codes(const SetOfKey& keys) {
    std::vector<int> out;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        out.push_back(keys[i]->code);
    return out;
}
} // namespace

TEST(ListInformationZiTest, ItemsOfATagComeFromTheLastLineThatHoldsIt) {
    struct Case {
        Strings lines;
        // A pointer to member lets each row name the tag's getter, so one loop can test them all.
        ListString (ListInformationZi::*get)() const;
        Strings items;
    };
    const Strings twoTags = {"$PV$A1|A2", "$M$B1"};
    // Lines of the same tag are not merged: with "$C$X|Y" followed later by "$C$Z", X and Y are
    // lost and Z alone remains. Each bar separates two items even when one is empty, so "a||b"
    // gives three and "opt|" gives two. A tag with nothing after it yields one empty item, whereas
    // a missing tag yields none.
    const std::vector<Case> cases = {
        {twoTags, &ListInformationZi::GetListePV, {"A1", "A2"}},
        {twoTags, &ListInformationZi::GetListeM, {"B1"}},
        {twoTags, &ListInformationZi::GetListeC, {}},
        {{"$C$X|Y", "$M$B1", "$C$Z"}, &ListInformationZi::GetListeC, {"Z"}},
        {{"$DD$12Z|34A"}, &ListInformationZi::GetListeDD, {"12Z", "34A"}},
        {{"$PV$"}, &ListInformationZi::GetListePV, {""}},
        {{"$PD$a||b"}, &ListInformationZi::GetListePD, {"a", "", "b"}},
        {{"$PO$opt|"}, &ListInformationZi::GetListePO, {"opt", ""}},
        // The empty tag is in every line and cuts nothing off.
        {{"$PV$V1", "$C$C1|C2"}, &ListInformationZi::GetListeVide, {"$C$C1", "C2"}},
        {{}, &ListInformationZi::GetListeVide, {}},
    };
    for (const Case& c : cases) {
        // The list comes back by value, so it outlives the temporary information object built in
        // this statement.
        const ListString items = (Info(c.lines).*c.get)();
        EXPECT_EQ(Texts(items), c.items) << ::testing::PrintToString(c.lines);
        EXPECT_EQ(items.GetRawStrings().GetItemsInContainer(), 0) << "items are plain lines";
    }
}

TEST(ListInformationZiTest, TheTagsAreThePForms) {
    // Each P line stands next to a B line holding "old", a value that must not show up in the
    // result.
    const ListInformationZi info = Info({"$BV$old", "$PV$new", "$BD$old", "$PD$new", "$BO$old", "$PO$new"});
    EXPECT_EQ(Texts(info.GetListePV()), Strings{"new"});
    EXPECT_EQ(Texts(info.GetListePD()), Strings{"new"});
    EXPECT_EQ(Texts(info.GetListePO()), Strings{"new"});
}

TEST(ListInformationZiTest, ContainsComparesItemsAndVersionsOnEightCharacters) {
    const ListInformationZi info = Info({"$PV$Y9ABCDEF12|ZK", "$C$NEW_VERSION|C1", "$M$Z9Z", "$PD$D1"});
    struct Case {
        const char* what;
        int result;
        int expected;
    };
    // The calls run while this array is built, so they see case-sensitive comparison; the guard
    // further down comes too late to affect them. "Y9ABCDEFzz" matches the item "Y9ABCDEF12"
    // because both are cut to "Y9ABCDEF", while "Y9ABCDEz" differs at the eighth character. The
    // cut does not make it a prefix search: "Y9AB" does not match that item.
    const Case cases[] = {
        {"ten-character reference, same first eight", info.ContainsPV("Y9ABCDEFzz"), 1},
        {"reference differing within eight", info.ContainsPV("Y9ABCDEz"), 0},
        {"short reference against a short item", info.ContainsPV("ZK"), 1},
        {"short reference against a long item", info.ContainsPV("Y9AB"), 0},
        {"ECU name", info.ContainsC("NEW_VERSION"), 1},
        {"ECU name is not a prefix", info.ContainsC("NEW"), 0},
        {"engine", info.ContainsM("Z9Z"), 1},
        {"descriptor", info.ContainsPD("D1"), 1},
        {"descriptor of another tag", info.ContainsPD("Z9Z"), 0},
        {"any line: the last, whole", info.ContainsVide("$PD$D1"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    rt::CaseSwitchGuard insensitive(false);
    EXPECT_EQ(info.ContainsC("new_version"), 1) << "the program's case switch";
}

TEST(ListInformationZiTest, JoinAndSplit) {
    // A space follows each item, the last included. Split does not undo an empty join: an empty
    // list joins to "", which splits into one empty item.
    EXPECT_EQ(ListInformationZi::JoinWithSpaces(Lines({"a", "b"})), "a b ");
    EXPECT_EQ(ListInformationZi::JoinWithSpaces(ListString()), "");
    EXPECT_EQ(Texts(ListInformationZi::Split("")), Strings{""});
    EXPECT_EQ(Texts(ListInformationZi::Split("a||b|")), (Strings{"a", "", "b", ""}));

    ListInformationZi copy(Info({"$C$C1"}));
    ListInformationZi assigned;
    assigned = copy;
    *copy[0] = "$C$C2";
    EXPECT_EQ(Texts(assigned.GetListeC()), Strings{"C1"});
}

TEST(ItemZiTest, EqualityAndPrint) {
    std::unique_ptr<ItemDisplayed> item(Item("ABS", 1, {"ligne 1", "ligne 2"}));
    ItemDisplayed same(*item);
    EXPECT_TRUE(same == *item);
    EXPECT_FALSE(same != *item);
    struct Change {
        const char* what;
        void (*apply)(ItemDisplayed&);
    };
    // Each row changes one field of a fresh copy, so equality has to weigh the name, the lines,
    // the selection and the text separately.
    const Change changes[] = {
        {"name", [](ItemDisplayed& i) { i.name = "ESP"; }},
        {"lines", [](ItemDisplayed& i) { i.lines.Add("encore"); }},
        {"selected", [](ItemDisplayed& i) { i.selected = 0; }},
        {"text", [](ItemDisplayed& i) { i.text = "autre"; }},
    };
    for (const Change& c : changes) {
        ItemDisplayed changed(*item);
        c.apply(changed);
        EXPECT_TRUE(changed != *item) << c.what;
        EXPECT_FALSE(changed == *item) << c.what;
    }

    std::ostringstream displayed, zi;
    item->Print(displayed);
    EXPECT_EQ(displayed.str(), "Selected 1ABS");
    // The qualified name runs the base class's Print on the same object, giving the name and its
    // lines without the selection flag.
    item->ItemZi::Print(zi);
    EXPECT_EQ(zi.str(), "ABSligne 1\nligne 2\n");
}

TEST(MenuZiTest, CopiesAreDeep) {
    MenuZi menu;
    menu.text.Add("Choisir");
    menu.Add(Item("ABS", 0, {"Freinage"}));
    // The empty slot shifts positions in a copy: "ESP" is at index 2 here and at index 1 once
    // copied.
    menu.Add(nullptr);
    menu.Add(Item("ESP", 1));

    MenuZi copy(menu);
    EXPECT_EQ(Names(copy), (Strings{"ABS", "ESP"})) << "empty slots are not copied";
    EXPECT_EQ(Texts(copy.text), Strings{"Choisir"});
    copy[0]->name = "changed";
    copy[0]->lines.Add("encore");
    copy.text.Add("encore");
    EXPECT_EQ(menu[0]->name, "ABS");
    EXPECT_EQ(Texts(menu[0]->lines), Strings{"Freinage"});
    EXPECT_EQ(Texts(menu.text), Strings{"Choisir"});

    MenuZi assigned;
    // Assignment has to drop this older item, and the result must not share pointers with the menu
    // it came from.
    assigned.Add(Item("OLD", 0));
    assigned = copy;
    EXPECT_EQ(Names(assigned), (Strings{"changed", "ESP"}));
    EXPECT_NE(assigned[0], copy[0]);
    const MenuZi& self = assigned;
    // Assigning a menu to itself must not clear its items before they have been copied.
    assigned = self;
    EXPECT_EQ(Names(assigned), (Strings{"changed", "ESP"}));

    LectureZi lecture;
    lecture.Add(Item("BSI", 0));
    lecture.text.Add("Lecture");
    lecture.etat.arret.Add("stop");
    lecture.etat.nonreco.Add("inconnu");
    lecture.etat.erreur.Add("erreur");
    lecture.calculo.Familly = "BSI";
    LectureZi lectureCopy(lecture);
    // The source is changed after the copy was made, so a shared item or list would show up in the
    // checks that follow.
    lecture[0]->name = "X";
    lecture.etat.erreur.Add("encore");
    EXPECT_EQ(Names(lectureCopy), Strings{"BSI"});
    EXPECT_EQ(Texts(lectureCopy.text), Strings{"Lecture"});
    EXPECT_EQ(Texts(lectureCopy.etat.arret), Strings{"stop"});
    EXPECT_EQ(Texts(lectureCopy.etat.nonreco), Strings{"inconnu"});
    EXPECT_EQ(Texts(lectureCopy.etat.erreur), Strings{"erreur"});
    EXPECT_EQ(lectureCopy.calculo.Familly, "BSI");

    LectureZiFlash flash;
    flash.text.Add("Flash");
    flash.calculo.Familly = "INJ";
    LectureZiFlash flashCopy;
    flashCopy = flash;
    flash.text.Add("encore");
    EXPECT_EQ(Texts(flashCopy.text), Strings{"Flash"});
    EXPECT_EQ(flashCopy.calculo.Familly, "INJ");
}

TEST(MenuZiTest, FindSelectAndFilter) {
    MenuZi menu;
    menu.text.Add("Titre");
    menu.Add(Item("ABS", 0));
    menu.Add(Item("ESP", 1));
    menu.Add(Item("INJ", 1));
    menu.Add(Item("ESP", 0));

    int index = -1;
    EXPECT_EQ(menu.FindItem("ESP", index), 1);
    EXPECT_EQ(index, 1);
    // A failed search resets the index to 0, which is also the position of a real first item.
    // Callers must therefore test the return value and not the index. The search above stopped at
    // position 1, the earlier of the two "ESP" items.
    index = 7;
    EXPECT_EQ(menu.FindItem("BSI", index), 0);
    EXPECT_EQ(index, 0);

    // Both filters give a new menu without the title text, and the original keeps its four items
    // for the print below.
    const MenuZi selected = menu.SelectedItems();
    EXPECT_EQ(Names(selected), (Strings{"ESP", "INJ"}));
    EXPECT_EQ(selected.text.GetItemsInContainer(), 0);
    MenuZi none;
    none.Add(Item("ABS", 0));
    EXPECT_EQ(none.SelectedItems().GetItemsInContainer(), 0);

    SetOfCalculo types;
    auto* esp = new TypeOfCalculo;
    esp->Familly = "ESP";
    types.Add(esp);
    // An item goes when its name equals a family in the set, selected or not, so both "ESP" items
    // disappear.
    const MenuZi without = menu.WithoutFamilies(types);
    EXPECT_EQ(Names(without), (Strings{"ABS", "INJ"}));
    EXPECT_EQ(without.text.GetItemsInContainer(), 0);

    std::ostringstream os;
    menu.PrintItems(os);
    // Items are printed with no separator, which is why the entries run together.
    EXPECT_EQ(os.str(), "Selected 0ABSSelected 1ESPSelected 1INJSelected 0ESP");

    menu.Flush();
    EXPECT_EQ(menu.GetItemsInContainer(), 0);
}

TEST(MenuZiTest, MenuDisplayKeysFollowThePosition) {
    MenuZi one;
    one.Add(Item("ABS", 1, {"Freinage"}));
    const MenuDisplay single = one.ToMenuDisplay();
    ASSERT_EQ(single.GetItemsInContainer(), 1);
    // _PREV appears when an item comes before and _NEXT when one comes after, ahead of three keys
    // that each entry has. A lone item gets neither, and the middle one of three gets both. The
    // selection flag becomes the grey flag, and the item's lines become its comments.
    EXPECT_EQ(Codes(single[0]->keys), (std::vector<int>{Key::_VALID, Key::_YES, Key::_F5}));
    EXPECT_EQ(single[0]->grey, 1);
    EXPECT_EQ(Texts(single[0]->comments), Strings{"Freinage"});

    MenuZi three;
    for (const char* name : {"A", "B", "C"})
        three.Add(Item(name, 0, {name}));
    const MenuDisplay display = three.ToMenuDisplay();
    ASSERT_EQ(display.GetItemsInContainer(), 3);
    EXPECT_EQ(Codes(display[0]->keys), (std::vector<int>{Key::_NEXT, Key::_VALID, Key::_YES, Key::_F5}));
    EXPECT_EQ(Codes(display[1]->keys), (std::vector<int>{Key::_PREV, Key::_NEXT, Key::_VALID, Key::_YES, Key::_F5}));
    EXPECT_EQ(Codes(display[2]->keys), (std::vector<int>{Key::_PREV, Key::_VALID, Key::_YES, Key::_F5}));
    EXPECT_EQ(display[1]->grey, 0);
    EXPECT_EQ(Texts(display[1]->comments), Strings{"B"});
    EXPECT_EQ(MenuZi().ToMenuDisplay().GetItemsInContainer(), 0);
}
