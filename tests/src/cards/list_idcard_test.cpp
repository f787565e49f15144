/*
 * Checks the list that holds cards passing between callers and addressees: searching, removing,
 * selecting, copying and printing them. A list either owns its cards or borrows them from another
 * list, and copied cards share the request through a reference count while the answer is cloned.
 * The test doubles count living requests and answers, so a leak or a double deletion shows up as a
 * wrong number. MakeCard and Fill set a list up, and Shape turns it back into a short string to
 * compare.
 */
#include "card_doubles.h"
#include "cards/List_IdCard.h"
#include "runtime/debug.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One card of a test list: its code (0: no request), whether it is answered, caller, addressee.
struct CardShape {
    int code;
    bool answered;
    int caller = IdCard::ENGINE;
    int addressee = IdCard::SCREEN;
};

// Code 0 leaves the request null, which gives the tests a card that no code search may trip over.
// The answer, when wanted, holds the code as text.
IdCard* MakeCard(const CardShape& shape) {
    auto* card = new IdCard;
    card->caller = shape.caller;
    card->addressee = shape.addressee;
    if (shape.code) card->request = new CountedRequest(shape.code);
    if (shape.answered) card->answer = std::make_unique<TextAnswer>(std::to_string(shape.code));
    return card;
}

// A failed ASSERT leaves this helper but not the test that called it, so the test goes on with a
// shorter list.
void Fill(List_IdCard& list, const std::vector<CardShape>& shapes) {
    for (const CardShape& shape : shapes)
        ASSERT_EQ(list.Add(MakeCard(shape)), 1);
}

// The list as "code+" (answered) and "code-" (pending) words, "_" for an empty slot.
std::string Shape(const List_IdCard& list) {
    std::string out;
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        const IdCard* card = list[i];
        if (!out.empty()) out += " ";
        if (!card) {
            out += "_";
            continue;
        }
        // A card without a request is written as code 0, so "0+" means answered but with nothing
        // requested.
        out += std::to_string(card->request ? card->request->code : 0) + (card->answer ? "+" : "-");
    }
    return out;
}

class ListIdCardTest : public ::testing::Test {
protected:
    void SetUp() override { rt::StartDebugCapture(); }
    void TearDown() override {
        rt::StopDebugCapture();
        // The fixture's list is destroyed only after TearDown, so its cards must be released here
        // before the counters are read. Lists local to a test are already gone by then.
        list.Flush();
        EXPECT_EQ(CountedRequest::live, 0) << "a request outlived its cards";
        EXPECT_EQ(TextAnswer::live, 0) << "an answer outlived its card";
    }
    List_IdCard list;
};

TEST_F(ListIdCardTest, DestroyGivenCardRemovesByCodeAndAnsweredState) {
    struct Case {
        const char* name;
        std::vector<CardShape> cards;
        int mode;
        const char* left;
    };
    // _STATUS removes the answered cards of the code, 2 removes them whether answered or not, and
    // the other modes tried, 0 and 3, remove nothing. Two matches side by side matter because a
    // removal moves the next card into the freed place, where a loop that simply steps on would
    // miss it.
    const std::vector<Case> cases = {
        {"adjacent answered cards", {{4, true}, {4, true}, {1, false}}, List_IdCard::_STATUS, "1-"},
        {"pending card between", {{4, true}, {4, false}, {4, true}}, List_IdCard::_STATUS, "4-"},
        {"answered mode keeps other codes", {{1, true}, {4, true}, {8, true}}, List_IdCard::_STATUS, "1+ 8+"},
        {"all of the code", {{4, false}, {4, true}, {4, false}, {2, false}}, 2, "2-"},
        {"no match", {{1, true}, {2, false}}, 2, "1+ 2-"},
        {"unknown mode", {{4, true}, {4, false}}, 3, "4+ 4-"},
        {"search mode 0 removes nothing", {{4, true}}, 0, "4+"},
        {"cards without request", {{0, true}, {4, true}, {0, false}}, 2, "0+ 0-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(list, c.cards);
        list.Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, c.mode);
        EXPECT_EQ(Shape(list), c.left);
        list.Flush();
        EXPECT_EQ(CountedRequest::live, 0);
    }
    // The capture runs over the whole table, so each of the eight calls must have left its start
    // and end line, even when it removed nothing. Output from any other step of the loop would
    // break the comparison.
    std::string traces;
    for (size_t i = 0; i < cases.size(); ++i)
        traces += "List_IdCard::Destroy_Given_Card DEBUT\nList_IdCard::Destroy_Given_Card FIN\n";
    EXPECT_EQ(rt::DebugCaptured(), traces);
}

TEST_F(ListIdCardTest, EmptySlotsAreSkippedBySearchesAndRemovals) {
    Fill(list, {{4, true}});
    ASSERT_EQ(list.Add(nullptr), 1);
    Fill(list, {{4, true}, {7, false, 1, 3}});
    // The null entry counts as an element, which puts card 7 at index 3, and it stays in place
    // when the cards around it are removed.
    EXPECT_EQ(list.GetItemsInContainer(), 4);
    EXPECT_EQ(list.Given_Card_Inside(7, 0), 1);
    EXPECT_EQ(list.Card_Without_Status_Inside(3, 0), 1);
    EXPECT_EQ(list.Get_Card(7), list[3]);

    list.Destroy_Given_Card(4, List_IdCard::_STATUS);
    EXPECT_EQ(Shape(list), "_ 7-");
    std::ostringstream os;
    list.Print(os);
    // The first and last occurrence coincide, so the word was printed exactly once.
    EXPECT_EQ(os.str().find("Caller"), os.str().rfind("Caller")) << "one card printed";
}

TEST_F(ListIdCardTest, GivenCardInsideSeesPendingAndAnsweredCards) {
    Fill(list, {{8, false, 1, 3}, {4, false}});
    // _STATUS asks for an answered card and 0 accepts either state. Mode 2 finds nothing here,
    // although in Destroy_Given_Card it is 2 that matches both states and 0 that matches none.
    EXPECT_EQ(list.Given_Card_Inside(8, List_IdCard::_STATUS), 0);
    EXPECT_EQ(list.Given_Card_Inside(8, 0), 1);
    EXPECT_EQ(list.Given_Card_Inside(9, 0), 0);
    list[0]->answer = std::make_unique<Status>();
    EXPECT_EQ(list.Given_Card_Inside(8, List_IdCard::_STATUS), 1);
    EXPECT_EQ(list.Given_Card_Inside(8, 0), 1);
    EXPECT_EQ(list.Given_Card_Inside(8, 2), 0);
}

TEST_F(ListIdCardTest, CardWithoutStatusInsideLooksAtAddresseeOrCaller) {
    Fill(list, {{7, false, 1, 3}, {8, false, 1, 3}, {4, false, 1, 2}, {30, false, 6, 2}});
    // The second argument selects the side: 0 compares the addressee, 1 the caller. Party 3 is the
    // addressee of the first two cards, so the result falls to 0 once both are answered, while
    // cards sent to party 2 are still pending.
    EXPECT_EQ(list.Card_Without_Status_Inside(3, 0), 1);
    list[0]->answer = std::make_unique<Status>();
    EXPECT_EQ(list.Card_Without_Status_Inside(3, 0), 1);
    list[1]->answer = std::make_unique<Status>();
    EXPECT_EQ(list.Card_Without_Status_Inside(3, 0), 0) << "other parties' pending cards do not count";

    EXPECT_EQ(list.Card_Without_Status_Inside(6, 1), 1);
    EXPECT_EQ(list.Card_Without_Status_Inside(6, 0), 0);
    EXPECT_EQ(list.Card_Without_Status_Inside(1, 1), 1);
    list[2]->answer = std::make_unique<Status>();
    EXPECT_EQ(list.Card_Without_Status_Inside(1, 1), 0);
    EXPECT_EQ(list.Card_Without_Status_Inside(2, 2), 0) << "unknown mode";
}

TEST_F(ListIdCardTest, GetCardFindsTheEarliestCardOfTheCode) {
    Fill(list, {{0, false}, {12, false}, {12, true}, {13, true}});
    EXPECT_EQ(list.Get_Card(12), list[1]);
    EXPECT_EQ(list.Get_Given_Card(12), list[1]);
    // The pending card at index 1 comes first but has no answer, so the answered search goes on to
    // index 2.
    EXPECT_EQ(list.Get_Answered_Card(12), list[2]);
    EXPECT_EQ(list.Get_Answered_Card(13), list[3]);
    EXPECT_EQ(list.Get_Card(14), nullptr);
    EXPECT_EQ(list.Get_Answered_Card(0), nullptr);
}

TEST_F(ListIdCardTest, BorrowingListsNeverDeleteTheirCards) {
    Fill(list, {{1, false, 1, 2}, {7, false, 1, 3}, {4, true, 1, 2}, {31, false, 6, 2}});
    {
        List_IdCard screen(List_IdCard::Borrowing);
        // Card 7 is addressed to party 3 and is left out. The selection holds the same pointers as
        // the source list, in the same order.
        list.Select_Cards_For(screen, IdCard::SCREEN);
        ASSERT_EQ(screen.GetItemsInContainer(), 3);
        EXPECT_EQ(screen[0], list[0]);
        EXPECT_EQ(screen[1], list[2]);
        EXPECT_EQ(screen[2], list[3]);
        // Even when asked to delete, a borrowing list just forgets its cards. The four living
        // requests counted at the end confirm it.
        screen.Flush(List_IdCard::Delete);
        EXPECT_EQ(screen.GetItemsInContainer(), 0);

        list.Select_Cards_From(screen, IdCard::MDIAG);
        ASSERT_EQ(screen.GetItemsInContainer(), 1);
        EXPECT_EQ(screen[0], list[3]);
        screen.Destroy_Given_Card(31, 2);
        EXPECT_EQ(screen.GetItemsInContainer(), 0);

        // Left unflushed on purpose: its destruction must not delete the cards.
        list.Select_Cards_For(screen, IdCard::SCREEN);
    }
    EXPECT_EQ(Shape(list), "1- 7- 4+ 31-");
    EXPECT_EQ(CountedRequest::live, 4);
}

TEST_F(ListIdCardTest, CopiesShareRequestsAndCloneAnswers) {
    Fill(list, {{7, true, 1, 3}, {4, false, 1, 2}, {8, false, 2, 3}});
    // The mark is set so that the two kinds of copy can be told apart: the selective copies reset
    // it to 0, and the copy constructor keeps it.
    list[0]->traced = 1;
    list[2]->traced = 1;

    std::unique_ptr<List_IdCard> forCom = list.Copy_Cards_For(IdCard::COMMUNICATION);
    ASSERT_TRUE(forCom->OwnsElements());
    EXPECT_EQ(Shape(*forCom), "7+ 8-");
    EXPECT_EQ((*forCom)[0]->traced, 0);
    EXPECT_EQ((*forCom)[0]->request, list[0]->request);
    EXPECT_EQ(list[0]->request->ref_count, 2);
    EXPECT_NE((*forCom)[0]->answer.get(), list[0]->answer.get());
    // One card of the list is answered, so the original and its clone make two.
    EXPECT_EQ(TextAnswer::live, 2);

    std::unique_ptr<List_IdCard> fromScreen = list.Copy_Cards_From(IdCard::SCREEN);
    EXPECT_EQ(Shape(*fromScreen), "8-");
    EXPECT_EQ((*fromScreen)[0]->traced, 0);

    List_IdCard whole(list);
    EXPECT_EQ(Shape(whole), "7+ 4- 8-");
    EXPECT_EQ(whole[0]->traced, 1);
    EXPECT_EQ(whole[0]->caller, 1);
    EXPECT_EQ(whole[0]->addressee, 3);
    // Request 8 is now held by four cards: the original and one in each of the three copies.
    EXPECT_EQ(list[2]->request->ref_count, 4);

    // The original list goes; the copies keep the requests and their own answers.
    list.Flush();
    forCom.reset();
    fromScreen.reset();
    // The last copy alone keeps the three requests alive, along with its own clone of the single
    // answer.
    EXPECT_EQ(CountedRequest::live, 3);
    EXPECT_EQ(TextAnswer::live, 1);
    EXPECT_EQ(whole[2]->request->ref_count, 1);
}

TEST_F(ListIdCardTest, AssignmentReplacesTheCardsWithCopies) {
    Fill(list, {{1, true}, {2, false}});
    List_IdCard target;
    Fill(target, {{9, true}});
    target = list;
    EXPECT_EQ(Shape(target), "1+ 2-");
    // Requests 1 and 2 are shared by both lists and so count once each; a third would mean that
    // request 9 had leaked.
    EXPECT_EQ(CountedRequest::live, 2) << "the target's own card was deleted";

    // A borrowing list that takes copies owns them.
    List_IdCard borrowed(List_IdCard::Borrowing);
    list.Select_Cards_For(borrowed, IdCard::SCREEN);
    // The borrowed pointers must be dropped without deletion before the copies come in, since the
    // cards still belong to the first list. Request 1 then has three holders.
    borrowed = target;
    EXPECT_TRUE(borrowed.OwnsElements());
    EXPECT_EQ(Shape(borrowed), "1+ 2-");
    EXPECT_EQ(Shape(list), "1+ 2-");
    EXPECT_EQ(list[0]->request->ref_count, 3);
}

TEST_F(ListIdCardTest, DetachAndAddKeepTheOrder) {
    for (int i = 1; i <= 100; ++i)
        Fill(list, {{i, false}});
    EXPECT_EQ(list.GetItemsInContainer(), 100);
    EXPECT_EQ(list.Detach(100), 0);
    EXPECT_EQ(list.Detach(-1), 0);

    IdCard* kept = list[1];
    // NoDelete takes card 2 out and leaves it to the caller, while the plain Detach(0) after it
    // also deletes card 1. That leaves 98 cards in the list, starting with code 3, and 99 living
    // requests with the one kept.
    EXPECT_EQ(list.Detach(1, List_IdCard::NoDelete), 1);
    EXPECT_EQ(list.Detach(0), 1);
    EXPECT_EQ(list.GetItemsInContainer(), 98);
    EXPECT_EQ(list[0]->request->code, 3);
    EXPECT_EQ(CountedRequest::live, 99);
    // Without this, the leak check in TearDown would still find one request.
    delete kept;
}

TEST_F(ListIdCardTest, PrintFramesEveryCardWithTheListAddress) {
    std::ostringstream empty;
    list.Print(empty);
    EXPECT_EQ(empty.str(), "--------  DEBUG  --------------FIN DEBUG------");

    Fill(list, {{0, false, 1, 2}, {0, false, 1, 3}});
    std::ostringstream address;
    // The text form of a pointer depends on the library, so the expected address is written
    // through a stream as well. It is the list's address and not the card's, hence the same after
    // both cards.
    address << static_cast<const void*>(&list);
    std::ostringstream os;
    list.Print(os);
    EXPECT_EQ(os.str(), "--------  DEBUG  ------"
                        "Caller = 1\nAdressee = 2\nNo return\nno give\n$" +
                            address.str() +
                            "\n"
                            "Caller = 1\nAdressee = 3\nNo return\nno give\n$" +
                            address.str() + "\n--------FIN DEBUG------");
}

} // namespace
