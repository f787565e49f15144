/*
 * Checks who owns what when cards are copied, assigned and destroyed. Cards share one request
 * through its reference count, while each card has its own clone of the answer. The test doubles
 * count their live objects, and the fixture compares those counts with zero after each test, so
 * both a leak and an early deletion show up. The later tests cover the counting functions and the
 * plain base classes by themselves.
 */
#include "card_doubles.h"
#include "cards/IdCard.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

std::string PrintOf(const IdCard& card) {
    std::ostringstream os;
    card.Print(os);
    return os.str();
}

class IdCardTest : public ::testing::Test {
protected:
    // Runs once the test body has destroyed its local cards. The counts are shared by the tests,
    // so an object left over would also upset the numbers of the next one.
    void TearDown() override {
        EXPECT_EQ(CountedRequest::live, 0) << "a request outlived its cards";
        EXPECT_EQ(TextAnswer::live, 0) << "an answer outlived its card";
    }
};

TEST_F(IdCardTest, PrintShowsPartiesAnswerAndRequest) {
    IdCard fresh;
    EXPECT_EQ(PrintOf(fresh), "Caller = -1\nAdressee = -1\nNo return\nno give\n");

    IdCard card;
    card.caller = IdCard::ENGINE;
    card.addressee = IdCard::COMMUNICATION;
    card.request = new CountedRequest(IdCard::_LECTUREZI);
    EXPECT_EQ(PrintOf(card), "Caller = 1\nAdressee = 3\nNo return\nFunction called 7\n");

    // The answer is printed before the request, whichever was set first.
    card.answer = std::make_unique<Status>();
    EXPECT_EQ(PrintOf(card), "Caller = 1\nAdressee = 3\nreturn\nOK Status\nFunction called 7\n");
}

TEST_F(IdCardTest, CopySharesTheRequestUntilTheLastCardLetsGo) {
    // Either card may go first, so both orders are tried: the request has to survive the first
    // deletion and end with the second.
    for (bool originalFirst : {true, false}) {
        SCOPED_TRACE(originalFirst ? "original deleted first" : "copy deleted first");
        auto original = std::make_unique<IdCard>();
        auto* request = new CountedRequest(IdCard::_LECTUREDEF);
        original->request = request;
        auto copy = std::make_unique<IdCard>(*original);

        EXPECT_EQ(copy->request, request);
        // The request starts at 1 for the card that received it, and the copy adds one.
        EXPECT_EQ(request->ref_count, 2);
        (originalFirst ? original : copy).reset();
        EXPECT_EQ(CountedRequest::live, 1);
        EXPECT_EQ(request->ref_count, 1);
        (originalFirst ? copy : original).reset();
        EXPECT_EQ(CountedRequest::live, 0);
    }
}

TEST_F(IdCardTest, CopyClonesTheAnswerAndKeepsTraced) {
    IdCard pending;
    pending.caller = 1;
    pending.addressee = 2;
    pending.traced = 1;
    // Unlike caller, addressee and traced, this field is not copied: the copy starts again at 0.
    pending.spare = 9;
    IdCard pendingCopy(pending);
    EXPECT_EQ(pendingCopy.answer, nullptr);
    EXPECT_EQ(pendingCopy.request, nullptr);
    EXPECT_EQ(pendingCopy.caller, 1);
    EXPECT_EQ(pendingCopy.addressee, 2);
    EXPECT_EQ(pendingCopy.traced, 1);
    EXPECT_EQ(pendingCopy.spare, 0);

    auto answered = std::make_unique<IdCard>();
    answered->answer = std::make_unique<TextAnswer>("lu");
    // The status lies in the base part and the text in the derived part; the clone must carry
    // both.
    answered->answer->status_1 = Status::_MISFUNCTION;
    IdCard copy(*answered);
    const Status* original = answered->answer.get();
    answered.reset();

    // The copy's answer is an object of its own, of the answer's class, and outlives the original.
    ASSERT_NE(copy.answer, nullptr);
    EXPECT_NE(copy.answer.get(), original);
    // A copy cut down to a plain Status would fail this cast.
    auto* text = dynamic_cast<TextAnswer*>(copy.answer.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "lu");
    EXPECT_EQ(text->status_1, Status::_MISFUNCTION);
    // The original's answer went with its card, so the clone is the only one left.
    EXPECT_EQ(TextAnswer::live, 1);
}

TEST_F(IdCardTest, AssignmentTakesRequestAndAnswerButKeepsTraced) {
    IdCard source;
    source.caller = 1;
    source.addressee = 3;
    // Differs from the target's 1, so the check on traced can tell whether the assignment touched
    // it.
    source.traced = 0;
    auto* shared = new CountedRequest(IdCard::_EFFDEF);
    source.request = shared;
    source.answer = std::make_unique<TextAnswer>("effacé");

    IdCard target;
    target.traced = 1;
    // The target is the only holder of this request, so replacing it must bring its count from 1
    // to 0 and delete it.
    target.request = new CountedRequest(IdCard::_LECTPAR);
    target.answer = std::make_unique<TextAnswer>("old");
    target = source;

    EXPECT_EQ(target.caller, 1);
    EXPECT_EQ(target.addressee, 3);
    EXPECT_EQ(target.traced, 1);
    EXPECT_EQ(target.request, shared);
    EXPECT_EQ(shared->ref_count, 2);
    EXPECT_EQ(CountedRequest::live, 1) << "the target's own request was its last holder";
    EXPECT_EQ(TextAnswer::live, 2) << "old answer deleted, clone made";
    EXPECT_EQ(static_cast<TextAnswer&>(*target.answer).text, "effacé");

    // Assigning again from a card that shares the same request, and to itself, changes nothing.
    target = source;
    // Through the alias the card is assigned to itself. It must not lose its answer or release its
    // request for good on the way.
    IdCard& alias = target;
    target = alias;
    // Still one for the source and one for the target.
    EXPECT_EQ(shared->ref_count, 2);
    EXPECT_EQ(target.request, shared);
    EXPECT_EQ(TextAnswer::live, 2);
}

TEST_F(IdCardTest, CardsCompareByCallerAndAddresseeOnly) {
    IdCard a, b;
    a.caller = b.caller = 1;
    a.addressee = b.addressee = 2;
    // One card has only a request and the other only an answer, yet they must compare equal.
    a.request = new CountedRequest(IdCard::_DISPLAYMENU);
    b.answer = std::make_unique<Status>();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.addressee = 3;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
}

TEST_F(IdCardTest, RequestCopiesAreUnsharedAndReleaseCountsDown) {
    auto* request = new CountedRequest(IdCard::_SAISIE);
    GivenParam::AddRef(request);
    GivenParam::AddRef(request);
    EXPECT_EQ(request->ref_count, 3);

    CountedRequest copy(*request);
    EXPECT_EQ(copy.code, IdCard::_SAISIE);
    // The copy is a new object with a single holder, whatever the count of the original, here 3.
    EXPECT_EQ(copy.ref_count, 1);

    GivenParam target;
    // Raises the count to 2, so the assignment below can be seen to take the code and leave the
    // count.
    GivenParam::AddRef(&target);
    target = *request;
    EXPECT_EQ(target.code, IdCard::_SAISIE);
    EXPECT_EQ(target.ref_count, 2);

    // Null is accepted, and 0 is the result for this case alone here; with a real request the
    // result is 1.
    EXPECT_EQ(GivenParam::Release(nullptr), 0);
    EXPECT_EQ(GivenParam::Release(request), 1);
    EXPECT_EQ(GivenParam::Release(request), 1);
    // Two calls brought the count from 3 to 1, so the request still lives beside its copy. The
    // target is a plain GivenParam and is not counted.
    EXPECT_EQ(CountedRequest::live, 2);
    EXPECT_EQ(GivenParam::Release(request), 1) << "also when the request is deleted";
    EXPECT_EQ(CountedRequest::live, 1);
}

TEST_F(IdCardTest, BaseRequestAndAnswerMakeNewPlainObjects) {
    CountedRequest request(IdCard::_LECTUREZI);
    std::unique_ptr<GivenParam> empty(request.NewEmpty());
    // The double inherits NewEmpty from the base, so the new object is a plain GivenParam with no
    // code.
    EXPECT_EQ(typeid(*empty), typeid(GivenParam));
    EXPECT_EQ(empty->code, -1);
    EXPECT_EQ(empty->ref_count, 1);
    std::ostringstream printed;
    request.Print(printed);
    EXPECT_EQ(printed.str(), "Function called 7\n");

    Status answer;
    EXPECT_EQ(answer.status_1, Status::_NO_ERROR);
    EXPECT_EQ(answer.status_2, Status::_NO_ERROR);
    EXPECT_EQ(answer.code, -1);
    // Neither value changes the dump below: the base class prints the same line whatever its
    // status.
    answer.status_1 = -1;
    answer.status_2 = -2;
    answer.code = IdCard::_STATUS;
    std::unique_ptr<Status> clone(answer.Clone());
    EXPECT_EQ(clone->status_1, -1);
    EXPECT_EQ(clone->status_2, -2);
    EXPECT_EQ(clone->code, 101);
    std::unique_ptr<Status> fresh(answer.NewEmpty());
    // A new answer takes the defaults, where _NO_ERROR is 1, and nothing from the object that made
    // it.
    EXPECT_EQ(fresh->status_1, 1);
    EXPECT_EQ(fresh->code, -1);
    std::ostringstream ok;
    answer.Print(ok);
    EXPECT_EQ(ok.str(), "OK Status\n");

    EXPECT_EQ(TypeCom().answer_type, 0);
}

} // namespace
