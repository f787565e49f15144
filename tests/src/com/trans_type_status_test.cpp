/*
 * Checks how Trans_Type_Status turns the raw result bytes of an ECU request into an answer object,
 * whose class depends on the request type. Each test passes bytes through Convert, casts the
 * returned Status to the class it expects and compares the decoded fields with status_1 and
 * status_2. Those two are 1 for an accepted result and -1 for a failed one, but some answers keep
 * 1 while their text is empty or an error word, so the fields matter as well.
 */
#include "cards/Answers.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "com/ComDllHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes ownership of the returned object. The buffer is freed on return, so whatever the tests
// read afterwards must be the answer's own copy. An empty result gets one allocated byte but is
// passed with length 0.
std::unique_ptr<Status> Convert(int type, const std::vector<unsigned char>& bytes) {
    // A buffer of exactly the result's size: the sanitizer sees any read beyond it.
    auto buffer = std::make_unique<unsigned char[]>(bytes.size() ? bytes.size() : 1);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    return std::unique_ptr<Status>(Trans_Type_Status("INJ", type, buffer.get(), static_cast<int>(bytes.size())));
}

// Built from the string's whole range, so zero bytes inside the text are kept.
std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The first byte alone gives the value: 0xFF is -1, 0x80 is -128, and 0x05 0x07 gives 5. Three
// request types share StatusStatus, and code tells them apart. Without any byte the value is 0 and
// both statuses are -1.
TEST(TransTypeStatus, StatusValuesAreSignedBytes) {
    struct Case {
        int type;
        std::vector<unsigned char> bytes;
        int value;
        int status;
    } cases[] = {
        {IdCard::_STATUS, {0xFF}, -1, 1},    {IdCard::_STATUS, {0x05, 0x07}, 5, 1},
        {IdCard::_TESTACT, {0x80}, -128, 1}, {IdCard::_EXEC_FUNC_APPLI, {0x01}, 1, 1},
        {IdCard::_STATUS, {}, 0, -1},
    };
    for (const Case& c : cases) {
        auto answer = Convert(c.type, c.bytes);
        auto* s = dynamic_cast<StatusStatus*>(answer.get());
        ASSERT_NE(s, nullptr) << c.type;
        EXPECT_EQ(s->code, c.type);
        EXPECT_EQ(s->value, c.value) << c.type;
        EXPECT_EQ(s->status_1, c.status) << c.type;
        EXPECT_EQ(s->status_2, c.status) << c.type;
    }
}

TEST(TransTypeStatus, DescriptorListCleansTheTextAndKeepsTheDollarWords) {
    std::string text = "$M$BSI1 \tplain $C$X";
    text += static_cast<char>(0xE9);
    text += "Y";
    // The zero byte ends the text, so $IGNORED is not read. It is added as a counted string, since
    // a literal would be cut there.
    auto answer = Convert(IdCard::_LISTE, Bytes(text + std::string(1, '\0') + "$IGNORED"));
    auto* liste = dynamic_cast<StatusListe*>(answer.get());
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->status_1, 1);
    ASSERT_EQ(liste->calculos.GetItemsInContainer(), 1);
    const TypeOfCalculo& calc = *liste->calculos[0];
    EXPECT_EQ(calc.Familly, "INJ");
    // The tab and the byte 0xE9 each become a blank. The second splits $C$X from Y, so Y no longer
    // belongs to a dollar word and is left out of the descriptors, as plain is.
    EXPECT_EQ(calc.AccurateType, "$M$BSI1  plain $C$X Y");
    ASSERT_EQ(calc.Other_Descrs.GetItemsInContainer(), 2);
    EXPECT_EQ(*calc.Other_Descrs[0], "$M$BSI1");
    EXPECT_EQ(*calc.Other_Descrs[1], "$C$X");
}

TEST(TransTypeStatus, FailuresAndShortResultsGiveTheirClassMarkedAsFailed) {
    struct Case {
        int type;
        std::vector<unsigned char> bytes;
        // The request type where it has a class of its own; 106 and 0 get -1. Even then an object
        // comes back, never a null pointer.
        int answerCode;
    } cases[] = {
        {IdCard::_LISTE, {0x00, '$', 'A'}, IdCard::_LISTE},
        {IdCard::_FLOAT, {0x01, 0x02}, IdCard::_FLOAT},
        {IdCard::_DOUBLELISTE, {0x01, 0x00, 'A', 'B'}, IdCard::_DOUBLELISTE},
        {106, {0x01, 0x02, 0x03, 0x04}, -1},
        {0, {0x01}, -1},
    };
    for (const Case& c : cases) {
        auto answer = Convert(c.type, c.bytes);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->code, c.answerCode) << c.type;
        EXPECT_EQ(answer->status_1, -1) << c.type;
        EXPECT_EQ(answer->status_2, -1) << c.type;
    }
    // The two failures differ in shape: a failed list has no ECU entry, while a fault summary that
    // is too short has one entry with no fault in it. Having defauts[0] therefore does not mean
    // there is a fault to read.
    auto empty = Convert(IdCard::_LISTE, {0x00});
    EXPECT_EQ(dynamic_cast<StatusListe&>(*empty).calculos.GetItemsInContainer(), 0);
    auto shortFaults = Convert(IdCard::_DOUBLELISTE, {0x01, 0x00, 'A', 'B'});
    auto& flaws = dynamic_cast<StatusDoubleListe&>(*shortFaults).defauts;
    ASSERT_EQ(flaws.GetItemsInContainer(), 1);
    EXPECT_EQ(flaws[0]->SetOfFaults::GetItemsInContainer(), 0);
}

// Bytes 2 and 3 are the method and byte 4 the characterisation. A first byte of 0 gives the
// no-fault entry 00/Z even though P1C follows; 3 and 0xFF both lead to a single decoded fault, and
// the extra bytes x and y are ignored.
TEST(TransTypeStatus, FaultSummaryDecodesTheFirstFaultOnly) {
    struct Case {
        std::vector<unsigned char> bytes;
        const char* methode;
        const char* caract;
    } cases[] = {
        {{3, 12, 'P', '1', 'C', 'x', 'y'}, "P1", "C"},
        {{0, 0, 'P', '1', 'C'}, "00", "Z"},
        {{0xFF, 0, 'U', '2', 'D'}, "U2", "D"},
    };
    for (const Case& c : cases) {
        auto answer = Convert(IdCard::_DOUBLELISTE, c.bytes);
        auto* d = dynamic_cast<StatusDoubleListe*>(answer.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->status_1, 1);
        ASSERT_EQ(d->defauts.GetItemsInContainer(), 1);
        CalculoFlaws& flaws = *d->defauts[0];
        EXPECT_EQ(flaws.Familly, "INJ");
        EXPECT_EQ(flaws.AccurateType, " A MODIFIER PAR LA SUITE 4/06/96");
        ASSERT_EQ(flaws.SetOfFaults::GetItemsInContainer(), 1);
        EXPECT_EQ(flaws.SetOfFaults::operator[](0)->GetCodeMethode(), c.methode);
        EXPECT_EQ(flaws.SetOfFaults::operator[](0)->GetCaracterisation(), c.caract);
    }
}

TEST(TransTypeStatus, MileageTextsAndFloats) {
    // Four bytes, lowest first: 0x40 + 0xE2 * 256 + 0x01 * 65536 = 64 + 57856 + 65536 = 123456.
    auto km = Convert(IdCard::_LANCE_PVN, {0x40, 0xE2, 0x01, 0x00});
    EXPECT_EQ(dynamic_cast<StatusPVN&>(*km).m_sKM, "123456");
    EXPECT_EQ(dynamic_cast<StatusPVN&>(*km).m_sTypeActionPVN, "get_km");
    EXPECT_EQ(km->status_1, 1);
    // With three bytes the mileage is empty but both statuses stay 1, so the text itself has to be
    // checked.
    auto noKm = Convert(IdCard::_LANCE_PVN, {0x40, 0xE2, 0x01});
    EXPECT_EQ(dynamic_cast<StatusPVN&>(*noKm).m_sKM, "");
    EXPECT_EQ(noKm->status_1, 1);
    EXPECT_EQ(noKm->status_2, 1);

    auto text = Convert(IdCard::_STRINGS, Bytes(std::string("OK 12") + '\0' + "rest"));
    EXPECT_EQ(*dynamic_cast<StatusStrings&>(*text).strings[0], "OK 12");
    // An empty text is replaced by ERREUR, again with status 1.
    auto noText = Convert(IdCard::_STRINGS, {0x00});
    EXPECT_EQ(*dynamic_cast<StatusStrings&>(*noText).strings[0], "ERREUR");
    EXPECT_EQ(noText->status_1, 1);

    // The bytes, lowest first, form 0x3F800000, the IEEE single-precision pattern of 1.0.
    auto value = Convert(IdCard::_FLOAT, {0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(dynamic_cast<StatusFloat&>(*value).value, 1.0f);
    EXPECT_EQ(value->status_1, 1);
}

} // namespace
