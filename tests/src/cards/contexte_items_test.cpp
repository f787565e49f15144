/*
 * Checks the menu items a user picks from, the type-approval choices and the addition object that
 * gathers them, then the request that carries such items to a window. The helpers build filled
 * containers, the tests copy or assign them, alter or destroy the source, and read the copy to see
 * what it owns. Ownership runs through raw pointers given to Add and through unique_ptr members.
 * The last test needs an installation with a text dictionary, which has to be written before the
 * request is constructed.
 */
#include "cards/ContexteItems.h"
#include "cards/ScreenRequests.h"
#include "support/installation.h"
#include "support/strings.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns the key set into plain integers in container order, so that a mismatch in either the codes
// or their order fails a single vector comparison.
std::vector<int> Codes(const SetOfKey& keys) {
    std::vector<int> out;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        out.push_back(keys[i]->code);
    return out;
}

// The category alternates with the position, 0 for even and 1 for odd, so tests can tell that it
// travels with its item. The default of -1 equals no index and leaves every item unmarked.
// Items({"A", "B"}, 1) gives A with category 0, unmarked, and B with category 1, marked.
SetOfContexte_Items Items(const Strings& names, int selected = -1) {
    SetOfContexte_Items items;
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new Contexte_Items(names[i], static_cast<int>(i % 2));
        item->selected = static_cast<int>(i) == selected ? 1 : 0;
        items.Add(item);
    }
    return items;
}

// A type-approval choice with its lines and one clause per descriptor list.
EltTypeMin* Choice(const Strings& lines, const std::vector<Strings>& clauses) {
    auto* element = new EltTypeMin;
    // The qualified call picks the Add of the ListString base, because the element holds lines of
    // text as well as clauses.
    for (const std::string& line : lines)
        element->ListString::Add(line);
    // An empty list of clauses leaves the element with text but no For, the case in which
    // GetApplicStrings has nothing to return.
    for (const Strings& descrs : clauses) {
        auto* clause = new For;
        for (const std::string& d : descrs)
            clause->AddDescr(d);
        element->AddFor(clause);
    }
    return element;
}
} // namespace

TEST(ContexteItemsTest, ItemsCompareByNameAndBothIntegers) {
    const Contexte_Items fresh;
    EXPECT_EQ(fresh.name, "");
    EXPECT_EQ(fresh.selected, 0);
    EXPECT_EQ(fresh.category, 0);

    Contexte_Items a("BERLINE", 1);
    Contexte_Items b(a);
    EXPECT_TRUE(a == b);
    b.selected = 1;
    EXPECT_TRUE(a != b);
    // Assignment brings the selected flag back to 0, so the letter case of the name is the only
    // difference left for the next check.
    b = a;
    b.name = "berline";
    EXPECT_TRUE(a != b) << "the program's comparison is case-sensitive";
}

TEST(ContexteItemsTest, SelectionIsTheFirstMarkedItem) {
    SetOfContexte_Items items = Items({"A", "B", "C"});
    EXPECT_EQ(items.GetSelectedIndex(), -1);
    EXPECT_EQ(items.GetSelectedItem(), nullptr);

    // Two items are marked on purpose: the search has to stop at index 1 and not go on to 2.
    items[1]->selected = 1;
    items[2]->selected = 1;
    EXPECT_EQ(items.GetSelectedIndex(), 1);
    // GetSelectedItem returns a new object, so the unique_ptr has to take it or it would leak.
    std::unique_ptr<Contexte_Items> chosen(items.GetSelectedItem());
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen.get(), items[1]) << "a copy the caller owns";
    EXPECT_EQ(chosen->name, "B");
    EXPECT_EQ(chosen->category, 1);
}

TEST(ContexteItemsTest, CopiesAreDeepSkipNullSlotsAndAssignmentReplaces) {
    SetOfContexte_Items source = Items({"A", "B"}, 1);
    // Calling the base container's Add places a null in slot 2. The source then has four slots: A,
    // B, null, C.
    source.TIArrayAsVector<Contexte_Items>::Add(nullptr);
    source.Add(new Contexte_Items("C", 1));

    SetOfContexte_Items copy(source);
    // Only real items count in the copy: C moves from slot 3 to slot 2, while A and B keep their
    // places because the null comes after them.
    ASSERT_EQ(copy.GetItemsInContainer(), 3);
    EXPECT_EQ(copy[2]->name, "C");
    EXPECT_EQ(copy.GetSelectedIndex(), 1);
    EXPECT_NE(copy[0], source[0]);

    // The target starts with four items, more than the source can give, so a count of 3 proves
    // that the old ones went away.
    SetOfContexte_Items assigned = Items({"X", "Y", "Z", "W"});
    assigned = source;
    ASSERT_EQ(assigned.GetItemsInContainer(), 3);
    // The change comes after the assignment; a shared item would show the new name through the
    // target.
    source[0]->name = "changed";
    EXPECT_EQ(assigned[0]->name, "A");

    std::ostringstream os;
    assigned.Print(os);
    EXPECT_EQ(os.str(), "A Selected 0\nB Selected 1\nC Selected 0\n");
}

TEST(ContexteItemsTest, MenuOfItemsOffersMovesAndValidation) {
    struct Case {
        Strings names;
        // One list of key codes per name, in the order the menu must hold them.
        std::vector<std::vector<int>> keys;
    };
    // The first item has no _PREV, the last has no _NEXT and one in the middle has both. A single
    // item is first and last at once and keeps only _VALID; an empty set gives an empty menu.
    const Case cases[] = {
        {{"A", "B", "C"},
         {{Key::_NEXT, Key::_VALID}, {Key::_PREV, Key::_NEXT, Key::_VALID}, {Key::_PREV, Key::_VALID}}},
        {{"Seul"}, {{Key::_VALID}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const SetOfContexte_Items items = Items(c.names);
        const MenuDisplay menu = items.ToMenuDisplay();
        ASSERT_EQ(menu.GetItemsInContainer(), static_cast<int>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i) {
            const EltDisplay& elt = *menu[static_cast<int>(i)];
            EXPECT_EQ(Codes(elt.keys), c.keys[i]) << c.names[i];
            EXPECT_EQ(Texts(elt.comments), Strings{c.names[i]});
            EXPECT_TRUE(elt.comments.GetRawStrings().IsEmpty()) << "no raw twin";
            EXPECT_EQ(elt.category, static_cast<int>(i % 2));
        }
    }
}

TEST(ContexteItemsTest, TypeApprovalChoicesGiveTheirFirstClause) {
    SetTypeMin choices;
    choices.Add(Choice({"Version courte"}, {{"MIN1", "MIN2"}, {"AUTRE"}}));
    choices.Add(Choice({"Sans applicabilité"}, {}));

    SetOfDescrs descrs;
    // A leftover text shows whether the call empties the list before it fills it.
    descrs.Add("stale");
    EXPECT_EQ(choices.GetApplicStrings(descrs, 0), 1);
    EXPECT_EQ(Texts(descrs), (Strings{"MIN1", "MIN2"}));
    // The second choice exists but has no clause, so the result is -1 and the texts of the
    // previous call must be gone.
    EXPECT_EQ(choices.GetApplicStrings(descrs, 1), -1);
    EXPECT_TRUE(descrs.IsEmpty());
    descrs.Add("stale");
    // These are the two indexes just outside the two choices. -1 is also what GetSelectedIndex
    // gives when nothing is marked, so it can reach this call.
    for (int index : {-1, 2}) {
        EXPECT_EQ(choices.GetApplicStrings(descrs, index), -1) << "no choice made: " << index;
        EXPECT_TRUE(descrs.IsEmpty());
    }
}

TEST(ContexteItemsTest, AdditionCopiesOwnTheirPartsAndApplicabilitiesCopyReversed) {
    Ajout_Contexte empty;
    EXPECT_EQ(empty.IsNotEmpty(), 0);

    auto source = std::make_unique<Ajout_Contexte>();
    source->liste_min = std::make_unique<SetTypeMin>();
    source->liste_min->Add(Choice({"Première", "ligne 2"}, {{"A", "B"}}));
    source->liste_min->Add(Choice({"Seconde"}, {{"C"}, {"D"}}));
    source->saisie = std::make_unique<Saisie>();
    source->saisie->nbchiffres = 8;
    source->saisie->prompt = "Numéro";
    source->liste_type = std::make_unique<SetOfContexte_Items>(Items({"BERLINE", "FOURGON"}));
    source->charge = std::make_unique<Charge>();
    // Two clauses, of which only the first receives a descriptor, make the reversed order visible
    // later on.
    source->charge->AddFor(new For);
    source->charge->AddFor(new For);
    (*source->charge)[0]->AddDescr("CHARGE");
    EXPECT_EQ(source->IsNotEmpty(), 1);

    Ajout_Contexte copy;
    // The source keeps its own 0, so this 1 has to be overwritten by the assignment.
    copy.decharge = 1;
    copy = *source;
    // The source is destroyed before anything is read: every part checked below must belong to the
    // copy.
    source.reset();

    EXPECT_EQ(copy.decharge, 0);
    ASSERT_TRUE(copy.saisie && copy.liste_type && copy.charge && copy.liste_min);
    EXPECT_EQ(copy.saisie->nbchiffres, 8);
    EXPECT_EQ(copy.saisie->prompt, "Numéro");
    EXPECT_EQ(copy.liste_type->GetItemsInContainer(), 2);
    ASSERT_EQ(copy.liste_min->GetItemsInContainer(), 2);
    EXPECT_EQ(Texts(*static_cast<ListString*>((*copy.liste_min)[0])), (Strings{"Première", "ligne 2"}));
    // GetText puts a space after each line, the last one included.
    EXPECT_EQ((*copy.liste_min)[0]->GetText(), "Première ligne 2 ");

    // Applicabilities copy their clauses and descriptors from the last to the first.
    SetOfDescrs descrs;
    EXPECT_EQ(copy.liste_min->GetApplicStrings(descrs, 0), 1);
    EXPECT_EQ(Texts(descrs), (Strings{"B", "A"}));
    // The source's clauses C, D became D, C, so the first clause is now D.
    EXPECT_EQ(copy.liste_min->GetApplicStrings(descrs, 1), 1);
    EXPECT_EQ(Texts(descrs), Strings{"D"});
    // The result is 1 although the list stays empty: it tells that a clause exists, not that it
    // holds texts.
    EXPECT_EQ(copy.charge->GetFirstStrings(descrs), 1);
    EXPECT_TRUE(descrs.IsEmpty()) << "the source's second, empty clause comes first";

    // A second copy reverses D, C again to C, D.
    const Ajout_Contexte twice(copy);
    EXPECT_EQ(twice.liste_min->GetApplicStrings(descrs, 1), 1);
    EXPECT_EQ(Texts(descrs), Strings{"C"}) << "a copy of a copy has the original order";

    Ajout_Contexte unload;
    // The flag alone makes the object count as filled, with no part allocated.
    unload.decharge = 1;
    EXPECT_EQ(unload.IsNotEmpty(), 1);
}

class ContexteItemsRequestTest : public InstallationTest {};

TEST_F(ContexteItemsRequestTest, WindowTextsItemsCopiesAndPrint) {
    // Each entry is a number, a tab and the text. The file must exist before the request below is
    // built, since its constructor fills the four texts from it.
    inst.WriteFile("DICO/THESAUFR.DBZ", "110001\tsaisir le * du véhicule*\r\n"
                                        "46937\tType de véhicule\r\n"
                                        "46966\tValider\r\n"
                                        "1742\tAnnuler\r\n");
    ParamContexteItems request;
    EXPECT_EQ(request.code, IdCard::_CONTEXTEITEM);
    // The first letter also becomes a capital: the dictionary has "saisir".
    EXPECT_EQ(request.text_1, "Saisir le 4 du véhicule") << "\"4\" in place of the first star, the other stars removed";
    EXPECT_EQ(request.text_2, "Type de véhicule");
    EXPECT_EQ(request.text_3, "Valider");
    EXPECT_EQ(request.text_4, "Annuler");
    EXPECT_EQ(request.message_option, -1);
    EXPECT_EQ(request.spare, 0);
    EXPECT_TRUE(request.items.IsEmpty());

    request.items = Items({"BERLINE", "BREAK"}, 0);
    request.message_option = 2;
    const ParamContexteItems copy(request);
    request.items[0]->name = "changed";
    ASSERT_EQ(copy.items.GetItemsInContainer(), 2);
    EXPECT_EQ(copy.items[0]->name, "BERLINE");
    EXPECT_EQ(copy.message_option, 2);
    EXPECT_EQ(copy.text_1, request.text_1);

    std::ostringstream os;
    copy.Print(os);
    // The dump holds the code and the items only; the texts and message_option do not appear in
    // it.
    EXPECT_EQ(os.str(), "Function called 11\nCONTEXTE ITEM\nBERLINE Selected 1\nBREAK Selected 0\n");

    std::unique_ptr<GivenParam> empty(copy.NewEmpty());
    // The cast shows that NewEmpty called on a request with two items returns the same class
    // without them.
    auto* fresh = dynamic_cast<ParamContexteItems*>(empty.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->items.IsEmpty());
}
