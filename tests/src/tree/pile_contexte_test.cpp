/*
 * Checks ContexteEtat, one typed record of vehicle context, and PileContexte, the stack that owns
 * such records. Push takes over a heap element and traces the new top; Pop hands the element back
 * to the caller, who must delete it, and whatever is left is freed with the stack. The type is a
 * special case: a copied record loses it, while a copied stack keeps the type of its elements.
 * Tests that read the trace restart the capture when earlier pushes would blur the result.
 */
#include "tree/PileContexte.h"

#include "runtime/debug.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

Strings Texts(const StringArray& a) {
    Strings out;
    for (int i = 0; i < a.GetItemsInContainer(); ++i)
        out.push_back(*a[i]);
    return out;
}

SetOfDescrs Descrs(const Strings& texts) {
    SetOfDescrs d;
    for (const std::string& t : texts)
        d.Add(t);
    return d;
}

// Returns a heap element for the stack to own. The 0 is the 16 voies flag, which the trace prints
// as NON.
ContexteEtat* Element(int type, const std::string& typeCommercial = "") {
    auto* e = new ContexteEtat;
    e->SetEltType(type);
    e->SetTypeCommercial(typeCommercial, 0);
    return e;
}

// The rule line of the trace, 57 dashes long. The parentheses matter: with braces, std::string
// would take 57 and the dash as two characters.
const std::string kRule = std::string(57, '-') + "\n";

using PileContexteTest = InstallationTest;
} // namespace

TEST(ContexteEtatTest, AFreshElementIsUntypedAndNotMultiplexed) {
    ContexteEtat fresh;
    // 16 is the value of an element whose type was never set, and also what copying and assignment
    // leave behind.
    EXPECT_EQ(fresh.GetEltType(), 16);
    EXPECT_STREQ(fresh.GetEltTypeName(), "<INVALIDE!!!>");
    EXPECT_EQ(Texts(fresh.GetIdentificationSystemes()), Strings{"NON_MUX"});
    EXPECT_EQ(fresh.IsDAMPresent(), 0);
    EXPECT_EQ(fresh.GetSerialNumber().GetSerial(), 0);
    EXPECT_EQ(fresh.GetMin().GetItemsInContainer(), 0);
    // A name given to the constructor is added after NON_MUX and does not replace it.
    EXPECT_EQ(Texts(ContexteEtat("ABS").GetIdentificationSystemes()), (Strings{"NON_MUX", "ABS"}));
}

TEST(ContexteEtatTest, TypeNames) {
    // The values 8, 13 and 14 lie between valid types and still have no name, so a range check
    // alone would not do. The 16 of a fresh element and a negative value get the same invalid
    // text.
    const std::vector<std::pair<int, const char*>> names = {
        {0, "<TYPE VEHICULE>"},   {1, "<SERIAL NUMBER>"}, {2, "<MINE DESCRS>"},  {3, "<CHARGE>"},
        {4, "<FLASH ZI>"},        {5, "<CHOIX PAYS>"},    {6, "<ZI>"},           {7, "<PVN>"},
        {8, "<INVALIDE!!!>"},     {9, "<AUCUNE>"},        {10, "<GOSUB!?!?>"},   {11, "<FONCTION>"},
        {12, "<IDENTIFICATION>"}, {13, "<INVALIDE!!!>"},  {14, "<INVALIDE!!!>"}, {15, "<REPRISE_PVN>"},
        {16, "<INVALIDE!!!>"},    {-1, "<INVALIDE!!!>"},
    };
    ContexteEtat e;
    for (const auto& [type, name] : names) {
        e.SetEltType(type);
        EXPECT_STREQ(e.GetEltTypeName(), name) << type;
    }
}

TEST(ContexteEtatTest, SerialNumberSetsDAMPresentAndTheCommercialTypeClearsIt) {
    ContexteEtat e;
    e.SetSerialNumber(SerialNumber(123));
    EXPECT_EQ(e.IsDAMPresent(), 1);
    EXPECT_EQ(e.GetSerialNumber().GetSerial(), 123);
    // The commercial type clears the flag but not the serial number, which is still 123 below.
    // Order therefore counts: a caller who wants the flag at 1 has to set the serial number last.
    e.SetTypeCommercial("ZB9", 1);
    EXPECT_EQ(e.IsDAMPresent(), 0);
    // An output parameter: it starts at 0 so that the 1 below proves that the call wrote it.
    int32_t voies16 = 0;
    EXPECT_EQ(e.GetTypeCommercial(voies16), "ZB9");
    EXPECT_EQ(voies16, 1);
    EXPECT_EQ(e.GetSerialNumber().GetSerial(), 123);
}

TEST(ContexteEtatTest, CopiesAreUntypedAndShareNothing) {
    ContexteEtat source;
    // The source has a real type, so the 16 found in the copy shows that the type is left behind
    // and not just missing from both.
    source.SetEltType(ContexteEtat::ZI);
    ListString faults;
    faults.Add("ABS:C1234");
    source.SetZi(Descrs({"ZI_1"}), faults);
    source.SetIdentification(Descrs({"INJ"}), Descrs({"CLIM"}), "QN10J4", "Y9X");
    source.SetSerialNumber(SerialNumber(77));

    ContexteEtat copy(source);
    EXPECT_EQ(copy.GetEltType(), 16);
    EXPECT_EQ(Texts(copy.GetZi()), Strings{"ZI_1"});
    EXPECT_EQ(Texts(copy.GetDefautsDistants()), Strings{"ABS:C1234"});
    // SetIdentification replaces the list, so the default NON_MUX entry is gone.
    EXPECT_EQ(Texts(copy.GetIdentificationSystemes()), Strings{"INJ"});
    EXPECT_EQ(copy.GetIdentificationMoteur(), "QN10J4");
    EXPECT_EQ(copy.GetNomInterne(), "Y9X");
    EXPECT_EQ(copy.IsDAMPresent(), 1);

    // The copy is changed in two ways: an element is added to one set, and a string of another is
    // overwritten in place. The second would expose a copy that has its own array but still points
    // at the strings of the source.
    copy.GetZi().Add("ZI_2");
    *copy.GetIdentificationSystemes()[0] = "CHANGED";
    EXPECT_EQ(Texts(source.GetZi()), Strings{"ZI_1"});
    EXPECT_EQ(Texts(source.GetIdentificationSystemes()), Strings{"INJ"});

    ContexteEtat assigned;
    // Given a type of its own first, to show that assignment resets it to 16: the target neither
    // keeps PVN nor takes ZI from the source.
    assigned.SetEltType(ContexteEtat::PVN);
    assigned = source;
    EXPECT_EQ(assigned.GetEltType(), 16);
    EXPECT_EQ(assigned.GetSerialNumber().GetSerial(), 77);
}

TEST_F(PileContexteTest, PushTracesTheNewTop) {
    PileContexte pile;
    auto* e = Element(ContexteEtat::SERIAL_NUMBER, "ZB9");
    // Element has already set the commercial type, so the serial number comes second and the trace
    // reads DAMPresent : OUI; the other way round the flag would have been cleared.
    e->SetSerialNumber(SerialNumber(4567));
    e->SetMin(Descrs({"M1", "M2"}));
    e->SetPays("FRANCE");
    ASSERT_EQ(pile.Push(e), 1);
    // The trace is compared whole, blanks included: a list prints a space after each item, hence
    // "M1 M2 " with a trailing one, whereas a plain text such as the country ends at once.
    EXPECT_EQ(inst.Debug(), "----- PileContexte::Push => Begin -----\n"
                            "PileContexte::TraceContexte => Begin\n" +
                                kRule + "----- EltTypeName : <SERIAL NUMBER>\n" + kRule +
                                "----- TypeCommercial : ZB9\n"
                                "----- 16Voies : NON\n"
                                "----- SerialNumber : 4567\n"
                                "----- DAMPresent : OUI\n"
                                "----- Min : M1 M2 \n"
                                "----- Charge : \n"
                                "----- Flash : \n"
                                "----- Zi : \n"
                                "----- Pvn : \n"
                                "----- ReprisePvn : \n"
                                "----- Fonction : \n"
                                "----- IdentificationSystemes : NON_MUX \n"
                                "----- IdentificationOptions : \n"
                                "----- IdentificationMoteur : \n"
                                "----- NomInterne : \n"
                                "----- Pays : FRANCE\n"
                                "----- TlcdgAutoResult : \n"
                                "----- TlchgtResult : \n" +
                                kRule +
                                "PileContexte::TraceContexte => End\n"
                                "----- PileContexte::Push => End -------\n");
}

TEST_F(PileContexteTest, PopHandsOverTheTopAndTracesTheNextOne) {
    PileContexte pile;
    pile.Push(Element(ContexteEtat::AUCUNE));
    pile.Push(Element(ContexteEtat::FONCTION));
    // Drops the trace of the two pushes; the second one names <FONCTION> and would break the last
    // check on the trace.
    rt::StartDebugCapture();

    ContexteEtat* popped = pile.Pop();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->GetEltType(), ContexteEtat::FONCTION);
    // Pop gave up ownership, so the element has to be freed here.
    delete popped;
    EXPECT_EQ(pile.Count(), 1);
    EXPECT_EQ(pile.Top()->GetEltType(), ContexteEtat::AUCUNE);
    const std::string trace = inst.Debug();
    EXPECT_EQ(trace.rfind("----- PileContexte::Pop => Begin -----\nPileContexte::TraceContexte => Begin\n", 0), 0u);
    EXPECT_NE(trace.find("----- EltTypeName : <AUCUNE>\n"), std::string::npos);
    EXPECT_EQ(trace.find("<FONCTION>"), std::string::npos);

    // This takes the last element; on the empty stack both Pop and Top then return null, which a
    // caller must check before using the result.
    delete pile.Pop();
    EXPECT_EQ(pile.Pop(), nullptr);
    EXPECT_EQ(pile.Top(), nullptr);
}

TEST_F(PileContexteTest, GrowsPastTwentyAndTracesEachPushBeyond) {
    PileContexte pile;
    for (int i = 0; i < PileContexte::kUsualDepth; ++i)
        ASSERT_EQ(pile.Push(Element(ContexteEtat::CHARGE, "T" + std::to_string(i))), 1);
    // Filling the stack exactly to its usual depth must not yet report anything.
    EXPECT_EQ(inst.Debug().find("au-delà"), std::string::npos);
    for (int i = PileContexte::kUsualDepth; i < 25; ++i) {
        // Restarted on each pass, so that the messages found belong to this push alone. The number
        // is the count after the push: with i at 20 the trace says 21, and the last pass says 25.
        rt::StartDebugCapture();
        ASSERT_EQ(pile.Push(Element(ContexteEtat::PVN, "T" + std::to_string(i))), 1);
        const std::string trace = inst.Debug();
        EXPECT_NE(
            trace.find("----- PileContexte::Push : pile au-delà de 20 éléments (" + std::to_string(i + 1) + ")\n"),
            std::string::npos);
        EXPECT_NE(trace.find("----- TypeCommercial : T" + std::to_string(i) + "\n"), std::string::npos);
    }
    ASSERT_EQ(pile.Count(), 25);
    // Every pop hands back the element of its own push.
    for (int i = 24; i >= 0; --i) {
        // The unique_ptr takes the ownership that Pop hands over and frees the element even when
        // an ASSERT leaves the test early. The names must come back from T24 down to T0, which
        // shows that growing the stack lost and reordered nothing.
        std::unique_ptr<ContexteEtat> popped(pile.Pop());
        ASSERT_NE(popped, nullptr);
        EXPECT_EQ(popped->GetTypeCommercial(), "T" + std::to_string(i));
    }
    EXPECT_EQ(pile.Count(), 0);
    // A deep stack still frees what it holds.
    for (int i = 0; i < 30; ++i)
        pile.Push(Element(ContexteEtat::ZI));
}

TEST_F(PileContexteTest, CopiesKeepTheTypesAndOwnTheirElements) {
    PileContexte pile;
    pile.Push(Element(ContexteEtat::AUCUNE));
    pile.Push(Element(ContexteEtat::TYPE_VEHICULE, "ZB9"));
    PileContexte copy(pile);
    ASSERT_EQ(copy.Count(), 2);
    // Copying a single ContexteEtat resets its type to 16, so the stack has to carry the type over
    // itself; a plain element copy would fail here.
    EXPECT_EQ(copy.Top()->GetEltType(), ContexteEtat::TYPE_VEHICULE);
    EXPECT_NE(copy.Top(), pile.Top());
    copy.Top()->SetPays("X");
    EXPECT_EQ(pile.Top()->GetPays(), "");

    PileContexte other;
    // The target is not empty before the assignment: a count of 2 and not 3 shows that its old
    // element was replaced, not kept below the new ones.
    other.Push(Element(ContexteEtat::ZI));
    other = pile;
    EXPECT_EQ(other.Count(), 2);
    // Only this stack is emptied. The others still hold their elements and free them at the end of
    // the test, so an element shared between stacks would be freed twice.
    other.Flush();
    EXPECT_EQ(other.Count(), 0);
}
