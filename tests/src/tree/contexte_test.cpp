/*
 * Exercises the context stack that records what is known about a vehicle. A Contexte starts with
 * one base element; a push adds an element that copies some parts of the previous top and sets its
 * own, and a pop takes the top off only when its type fits. Descriptors are gathered mainly from
 * the top element, while values such as the VIN and the mileage sit beside the stack and follow
 * other rules. Some pops and settings also go through process-wide singletons, so tests seed those
 * before looking for an effect.
 */
#include "tree/Contexte.h"

#include "base/CModeRZ2000.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/text.h"
#include "support/installation.h"
#include "support/launch.h"
#include "support/strings.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

SetOfDescrs Descrs(const Strings& texts) {
    SetOfDescrs d;
    for (const std::string& t : texts)
        d.Add(t);
    return d;
}

// ARG equals none of the values FillTop stores, so a part that the push under test sets itself
// cannot be mistaken by Carried for one copied from the old top.
const SetOfDescrs& Arg() {
    static const SetOfDescrs arg = Descrs({"ARG"});
    return arg;
}

ListString Lines(const Strings& texts) {
    ListString l;
    for (const std::string& t : texts)
        l.Add(t);
    return l;
}

// GetListDescrs appends to the set it is given, so a fresh set is needed to see the context's own
// descriptors alone.
Strings DescrsOf(const Contexte& c) {
    SetOfDescrs d;
    c.GetListDescrs(d);
    return Texts(d);
}

class ContexteTest : public InstallationTest {
protected:
    // Frees the shared mode object so that the next test does not start with this one's instance.
    void TearDown() override { CModeRZ2000::FreeInstance(); }

    // This is the process-wide CContext, a different object from the Contexte under test; some
    // pops of the latter reset fields in it.
    static CContext* Zorvane() { return ZORVANE_GlobalExternalData::gObj()->getContext(); }

    // A context whose top element (a serial-number element) has every part set.
    static void FillTop(Contexte& c) {
        // These two pushes bring the depth to 3: base, type, number. The setters below then write
        // into the top element in place, so the two elements under it hold none of those parts.
        c.PushCommercialType("TYPE", 1);
        c.PushCommercialNum(SerialNumber(42));
        ContexteEtat* top = c.GetTop();
        top->SetMin(Descrs({"MIN"}));
        top->SetIdentification(Descrs({"SYS"}), Descrs({"OPT"}), "MOT", "NOM");
        top->SetFonction(Descrs({"FCT"}));
        top->SetZi(Descrs({"ZI"}), Lines({"DD"}));
        top->SetPays("PAYS");
        top->SetPvn(Descrs({"PVN"}));
        top->SetReprisePvn(Descrs({"REP"}));
        top->SetFlash(Descrs({"FL"}));
        top->SetCharge(Descrs({"CH"}));
        top->SetTlcdgAutoResult("TLCDG");
        top->SetTlchgtResult("TLCHGT");
    }

    // The parts of the top element that still hold what FillTop put there.
    static std::string Carried(const Contexte& c) {
        // A key is listed only if every field in its group still has FillTop's value. A push that
        // changes one field of a group therefore drops the whole key, even when the other fields
        // were copied.
        const ContexteEtat& e = *c.GetTop();
        std::string keys;
        auto key = [&keys](bool held, const char* name) {
            if (held) keys += keys.empty() ? name : std::string(" ") + name;
        };
        key(e.GetTypeCommercial() == "TYPE" && e.Get16Voies() == 1, "T");
        key(e.GetSerialNumber().GetSerial() == 42, "S");
        key(Texts(e.GetMin()) == Strings{"MIN"}, "M");
        key(Texts(e.GetIdentificationSystemes()) == Strings{"SYS"} &&
                Texts(e.GetIdentificationOptions()) == Strings{"OPT"} && e.GetIdentificationMoteur() == "MOT" &&
                e.GetNomInterne() == "NOM",
            "I");
        key(Texts(e.GetFonction()) == Strings{"FCT"}, "F");
        key(Texts(e.GetZi()) == Strings{"ZI"} && Texts(e.GetDefautsDistants()) == Strings{"DD"}, "Z");
        key(e.GetPays() == "PAYS", "P");
        key(Texts(e.GetPvn()) == Strings{"PVN"}, "V");
        key(Texts(e.GetReprisePvn()) == Strings{"REP"}, "R");
        key(Texts(e.GetFlash()) == Strings{"FL"}, "L");
        key(Texts(e.GetCharge()) == Strings{"CH"}, "Ch");
        key(e.GetTlcdgAutoResult() == "TLCDG" && e.GetTlchgtResult() == "TLCHGT", "Res");
        return keys;
    }
};
} // namespace

TEST_F(ContexteTest, ANewContext) {
    const Contexte c;
    // Seeded with 7 so that the 0 expected below proves the call writes its output argument even
    // when no type is set.
    int32_t voies16 = 7;
    EXPECT_EQ(c.GetTypeCommercial(voies16), "");
    EXPECT_EQ(voies16, 0);
    EXPECT_EQ(c.GetSerialNumber(), 0);
    EXPECT_EQ(c.IsDAMPresent(), 0);
    EXPECT_EQ(c.GetDepth(), 1);
    EXPECT_STREQ(c.GetTop()->GetEltTypeName(), "<AUCUNE>");
    EXPECT_EQ(DescrsOf(c), (Strings{"ORVEX", "RZ2000", "LANGUE_FR", "NON_MUX"}));
}

TEST_F(ContexteTest, LaunchModeAndLanguageDescriptors) {
    // Set before the context exists, then changed at line-by-line distance below: the same object
    // must switch from "RZ2000 Ri" to "RZ2000" without being rebuilt.
    Zorvane()->SetIndependant(1);
    LEXA_GlobalExternalData::gObj()->setLangue("de");
    const Contexte normal;
    EXPECT_EQ(DescrsOf(normal), (Strings{"ORVEX", "RZ2000 Ri", "LANGUE_DE", "NON_MUX"}))
        << "independent-network mode is read at every call";
    Zorvane()->SetIndependant(0);
    EXPECT_EQ(DescrsOf(normal)[1], "RZ2000");

    // Stored after normal was built, so normal keeps its four descriptors. Only portal, built
    // afterwards, gains V4, and it keeps V4 once the list is cleared again.
    StoreLauncherList("ppsVehArchi=A1");
    EXPECT_EQ(DescrsOf(normal).size(), 4u) << "portal mode is read once, at construction";
    const Contexte portal;
    EXPECT_EQ(DescrsOf(portal), (Strings{"ORVEX", "RZ2000", "LANGUE_DE", "V4", "NON_MUX"}));
    StoreLauncherList("");
    EXPECT_EQ(DescrsOf(portal)[3], "V4");
}

TEST_F(ContexteTest, DescriptorsFollowTheTopElementInOrder) {
    Contexte c;
    FillTop(c);
    c.SetSilhouette("BERLINE");
    c.SetVIN("VF1");
    c.SetKM("1000");
    SetOfDescrs descrs;
    // An entry already in the set must stay, and stay first, since the context's descriptors are
    // added behind it.
    descrs.Add("ALREADY");
    c.GetListDescrs(descrs);
    // The order is part of the check. NON_MUX is missing because FillTop gave the top an
    // identification system, SYS, and the engine MOT appears with a prefix as M_MOT.
    EXPECT_EQ(Texts(descrs),
              (Strings{"ALREADY", "ORVEX", "RZ2000", "LANGUE_FR", "MIN", "NOM", "PAYS", "BERLINE", "TLCDG", "TLCHGT",
                       "TYPE",    "SYS",   "OPT",    "M_MOT",     "FCT", "ZI",  "PVN",  "REP",     "FL",    "CH"}));

    EXPECT_EQ(c.HasDescr("M_MOT"), 1);
    EXPECT_EQ(c.HasDescr("VF1"), 0) << "the VIN is no descriptor";
    EXPECT_EQ(c.HasDescr("DD"), 0) << "nor are remote faults";
    EXPECT_EQ(c.HasDescr("berline"), 0);
    // Passing false makes the comparison ignore case, so "berline" now finds BERLINE. The guard is
    // created last because the check just above relies on exact case.
    rt::CaseSwitchGuard insensitive(false);
    EXPECT_EQ(c.HasDescr("berline"), 1);
}

TEST_F(ContexteTest, NonMuxHoldsUntilAnIdentificationBringsItsOwnSystems) {
    Contexte c;
    EXPECT_EQ(c.HasDescr("NON_MUX"), 1);
    // The engine goes into the pushed element and is seen as M_Z9Z752. The last two arguments, VIN
    // and mileage, are stored on the context itself, so popping the element removes the systems
    // but leaves the VIN.
    c.PushIdentification(Descrs({"MUX_BSI"}), Descrs({}), "Z9Z752", "X85", "VF1XXX", "12345");
    EXPECT_EQ(c.HasDescr("NON_MUX"), 0);
    EXPECT_EQ(c.HasDescr("MUX_BSI"), 1);
    EXPECT_EQ(c.HasDescr("M_Z9Z752"), 1);
    EXPECT_EQ(c.GetVIN(), "VF1XXX");
    EXPECT_EQ(c.GetKM(), "12345");
    c.PopIdentification();
    EXPECT_EQ(c.HasDescr("NON_MUX"), 1);
    EXPECT_EQ(c.GetVIN(), "VF1XXX") << "the VIN lives beside the stack";
}

TEST_F(ContexteTest, EachPushCarriesItsPartsOfTheTop) {
    // One row per push: the element type number expected on the new top, and the Carried keys that
    // must survive the push.
    struct Case {
        const char* what;
        void (*push)(Contexte&);
        int type;
        const char* carried;
    };
    // A key is missing from a row either because the push drops that part or because it changes
    // it. Flash, for instance, loses P and V outright, while Charge loses Ch because its
    // descriptor joins the carried ones, giving CH and ARG. Decharge has the same type number as
    // Charge, 3. The last two rows lack Res because each overwrites one of the two results behind
    // that key.
    const Case cases[] = {
        {"CommercialType", [](Contexte& c) { c.PushCommercialType("X", 0); }, 0, ""},
        {"CommercialNum", [](Contexte& c) { c.PushCommercialNum(SerialNumber(5)); }, 1, "T R"},
        {"MineDescrs", [](Contexte& c) { c.PushMineDescrs(Arg()); }, 2, "T S R"},
        {"Identification", [](Contexte& c) { c.PushIdentification(Arg(), Arg(), "m", "n", "", ""); }, 12, "T S M R"},
        {"Fonction", [](Contexte& c) { c.PushFonction(Arg()); }, 11, "T S M I P V R"},
        {"Zi", [](Contexte& c) { c.PushZi(Arg(), ListString()); }, 6, "T S M I F P V R"},
        {"Pvn", [](Contexte& c) { c.PushPvn(Arg()); }, 7, "T S M I F Z P R"},
        {"ReprisePvn", [](Contexte& c) { c.PushReprisePvnDescrs(Arg()); }, 15, "T S M I F Z P V"},
        {"Flash", [](Contexte& c) { c.PushFlash(Arg()); }, 4, "T S M I F Z R"},
        {"Pays", [](Contexte& c) { c.PushPays("ES"); }, 5, "T S M I F Z R"},
        {"Charge", [](Contexte& c) { c.PushCharge(Arg()); }, 3, "T S M I F Z P V R L"},
        {"Decharge", [](Contexte& c) { c.PushDecharge(); }, 3, "T S M I F Z R L"},
        {"TlcdgAutoResult", [](Contexte& c) { c.PushTlcdgAutoResult("OK"); }, 13, "T S M I F Z P V R L Ch"},
        {"TlchgtResult", [](Contexte& c) { c.PushTlchgtResult("OK"); }, 14, "T S M I F Z P V R L Ch"},
    };
    // Splits on blanks and sorts, so that rows compare by their keys whatever their order, with
    // "Ch" kept as one key.
    auto sorted = [](std::string keys) {
        std::istringstream in(keys);
        std::vector<std::string> v;
        for (std::string k; in >> k;)
            v.push_back(k);
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Case& c : cases) {
        Contexte ctx;
        FillTop(ctx);
        c.push(ctx);
        // Base element, the two pushed by FillTop, and the one under test make 4.
        EXPECT_EQ(ctx.GetDepth(), 4) << c.what;
        EXPECT_EQ(ctx.GetTop()->GetEltType(), c.type) << c.what;
        EXPECT_EQ(sorted(Carried(ctx)), sorted(c.carried)) << c.what;
    }
    // The result pushes copy the whole top, the other result included, then set their own.
    for (int type : {13, 14}) {
        // The table above cannot show this: Carried reports Res only when both results are
        // unchanged, so the one left alone is checked here directly.
        Contexte ctx;
        FillTop(ctx);
        type == 13 ? ctx.PushTlcdgAutoResult("OK") : ctx.PushTlchgtResult("OK");
        EXPECT_EQ(ctx.GetTop()->GetTlcdgAutoResult(), type == 13 ? "OK" : "TLCDG");
        EXPECT_EQ(ctx.GetTop()->GetTlchgtResult(), type == 14 ? "OK" : "TLCHGT");
    }
}

TEST_F(ContexteTest, SerialNumberAndCommercialType) {
    Contexte c;
    c.PushCommercialType("ZB9", 1);
    c.PushCommercialNum(SerialNumber(123));
    int32_t voies16 = 0;
    EXPECT_EQ(c.GetTypeCommercial(voies16), "ZB9");
    EXPECT_EQ(voies16, 1);
    EXPECT_EQ(c.IsDAMPresent(), 1);
    EXPECT_EQ(c.GetSerialNumber(), 123);

    c.SetVIN("VF1");
    c.SetKM("5");
    // A non-zero chassis number is planted so that the reset to 0 can be seen. Popping the serial
    // number clears it in the global context, along with the VIN and mileage held by this one.
    Zorvane()->SetNumChassis(99);
    c.PopCommercialNum();
    EXPECT_EQ(c.GetTop()->GetEltType(), ContexteEtat::TYPE_VEHICULE);
    EXPECT_EQ(c.GetVIN(), "");
    EXPECT_EQ(c.GetKM(), "");
    EXPECT_EQ(Zorvane()->GetNumChassis(), 0);

    c.PushMineDescrs(Descrs({"MINE"}));
    EXPECT_EQ(c.IsDAMPresent(), 1) << "the serial number is carried, even 0";
    EXPECT_EQ(c.GetSerialNumber(), 0);
    c.PopMinDescrs();

    c.PushCommercialNum(SerialNumber(8));
    // Rewrites the top element instead of pushing: depth stays at 3 (base, type, number). The
    // second argument replaces the 16-way flag, so voies16 goes from 1 to 0 while the type ZB9 is
    // kept.
    c.RajoutNomInterne("X85", 0);
    EXPECT_EQ(c.GetDepth(), 3) << "changed in place";
    EXPECT_EQ(c.IsDAMPresent(), 0);
    EXPECT_EQ(c.GetNomInterne(), "X85");
    EXPECT_EQ(c.GetTypeCommercial(voies16), "ZB9");
    EXPECT_EQ(voies16, 0);

    // Planted so that the pop of the commercial type, two lines down, can be seen to empty it in
    // the global context.
    Zorvane()->SetVehiculeType("ZB9");
    c.PopCommercialNum();
    c.PopCommercialType();
    EXPECT_EQ(c.GetTop()->GetEltType(), ContexteEtat::AUCUNE);
    EXPECT_EQ(Zorvane()->GetVehiculeType(), "");
}

TEST_F(ContexteTest, ChargePushesAndPops) {
    Contexte c;
    c.PushCharge(Descrs({"A"}));
    // Charges add up: the new element holds the descriptors of the previous top followed by its
    // own, here A then B.
    c.PushCharge(Descrs({"B"}));
    EXPECT_EQ(Texts(c.GetTop()->GetCharge()), (Strings{"A", "B"}));
    EXPECT_EQ(c.HasDescr("A"), 1);
    // Pushes an element with an empty charge rather than removing anything, so a single
    // PopChargeDescrs brings back A and B.
    c.PushDecharge();
    EXPECT_EQ(c.GetTop()->GetCharge().GetItemsInContainer(), 0);
    c.PopChargeDescrs();
    EXPECT_EQ(Texts(c.GetTop()->GetCharge()), (Strings{"A", "B"}));
    c.PopChargeDescrs();
    EXPECT_EQ(Texts(c.GetTop()->GetCharge()), Strings{"A"});
    c.PopChargeDescrs();
    // The fourth pop against three pushes (A, B, and the empty charge). It meets the base element,
    // which is not a charge, and leaves it.
    c.PopChargeDescrs();
    EXPECT_EQ(c.GetDepth(), 1) << "the base element is never popped";
}

TEST_F(ContexteTest, APopOfAnotherTypeChangesNothingButItsFurtherEffect) {
    Contexte c;
    c.GetListeFamilles().Add("INJ");
    // The family list is left alone by this push, whereas the function push below empties it. The
    // fault code reads "00Z" although the remote fault passed in is 12Z; the latter is kept in its
    // own list.
    c.PushZi(Descrs({"INJ_SUITE"}), Lines({"12Z"}));
    EXPECT_EQ(c.GetCodeDefaut(), "00Z");
    EXPECT_EQ(c.GetListeFamilles().GetItemsInContainer(), 1);
    EXPECT_EQ(c.HasZi(), 1);
    EXPECT_EQ(Texts(c.GetDefautsDistants()), Strings{"12Z"});
    c.PushFonction(Descrs({"PTE_1"}));
    EXPECT_EQ(c.HasFonction(), 1);
    EXPECT_EQ(c.GetListeFamilles().GetItemsInContainer(), 0);

    // Capture starts only now so that the text holds just the trace of the pop that follows. That
    // pop finds a function element instead of a ZI one, so it logs and removes nothing.
    rt::StartDebugCapture();
    c.PopZiDescrs();
    EXPECT_EQ(inst.Debug(), "Contexte::PopIf => Begin\nContexte::PopIf => End\n");
    EXPECT_EQ(c.GetDepth(), 3);
    EXPECT_EQ(c.GetTop()->GetEltType(), ContexteEtat::FONCTION);

    c.PopFonction();
    // Refilled because the earlier function push had emptied the list; without an entry here, the
    // count of 0 after the next pop would prove nothing.
    c.GetListeFamilles().Add("INJ");
    c.PopFonction();
    EXPECT_EQ(c.GetTop()->GetEltType(), ContexteEtat::ZI) << "not a function element: not popped";
    EXPECT_EQ(c.GetListeFamilles().GetItemsInContainer(), 0) << "but the family list is emptied";

    struct Case {
        const char* what;
        void (*push)(Contexte&);
        void (*pop)(Contexte&);
    };
    // Charge is left out of these pairs. The loop starts on the ZI element at depth 2, and each
    // row goes up to 3 and back to 2, so rows do not affect one another.
    const Case pairs[] = {
        {"Flash", [](Contexte& x) { x.PushFlash(SetOfDescrs()); }, [](Contexte& x) { x.PopFlashDescrs(); }},
        {"Pays", [](Contexte& x) { x.PushPays("FR"); }, [](Contexte& x) { x.PopPaysDescr(); }},
        {"Pvn", [](Contexte& x) { x.PushPvn(SetOfDescrs()); }, [](Contexte& x) { x.PopPvnDescrs(); }},
        {"Reprise", [](Contexte& x) { x.PushReprisePvnDescrs(SetOfDescrs()); },
         [](Contexte& x) { x.PopReprisePvnDescrs(); }},
        {"Tlcdg", [](Contexte& x) { x.PushTlcdgAutoResult("OK"); }, [](Contexte& x) { x.PopTlcdgResult(); }},
        {"Tlchgt", [](Contexte& x) { x.PushTlchgtResult("OK"); }, [](Contexte& x) { x.PopTlchgtResult(); }},
        {"Identification", [](Contexte& x) { x.PushIdentification(SetOfDescrs(), SetOfDescrs(), "", "", "", ""); },
         [](Contexte& x) { x.PopIdentification(); }},
    };
    for (const Case& p : pairs) {
        p.push(c);
        const int depth = c.GetDepth();
        // Runs every other row's pop against this row's element. Rows are told apart by address,
        // and a single wrong match would lower the depth checked next.
        for (const Case& other : pairs)
            if (&other != &p) other.pop(c);
        EXPECT_EQ(c.GetDepth(), depth) << p.what << ": popped by another type";
        p.pop(c);
        EXPECT_EQ(c.GetDepth(), depth - 1) << p.what;
    }
}

TEST_F(ContexteTest, FlushAllKeepsWhatLivesBesideTheStack) {
    Contexte c;
    c.PushCommercialType("ZB9", 0);
    c.SetVIN("VF1");
    c.SetKM("100");
    TypeOfCalculo calculo;
    calculo.Familly = "INJ";
    c.SetCalculo(calculo);
    // The exception in this test: unlike the VIN, the mileage and the calculo, this state goes
    // back to 0 on FlushAll, hence the non-zero value.
    c.SetEtatRecoV4(2);
    c.FlushAll();
    EXPECT_EQ(c.GetDepth(), 1);
    EXPECT_EQ(c.GetTop()->GetEltType(), ContexteEtat::AUCUNE);
    EXPECT_EQ(c.GetVIN(), "VF1");
    EXPECT_EQ(c.GetKM(), "100");
    EXPECT_EQ(c.GetCalculo().Familly, "INJ");
    EXPECT_EQ(c.GetEtatRecoV4(), 0);
}

TEST_F(ContexteTest, PeriodsAndEmptySets) {
    Contexte c;
    const SerialNumber from(100), to(200);
    SerialNumber open;
    open.SetPlusInfinite();
    const Period closed(from, to), fromOnly(from, open);
    struct Case {
        int serial;
        int inClosed;
        int inOpen;
    };
    // Both bounds are inclusive: 100 and 200 fall in the closed period, 99 and 201 do not. With an
    // infinite end, 201 and two billion are still inside, and only 99 is out.
    for (const Case& k :
         {Case{99, 0, 0}, Case{100, 1, 1}, Case{150, 1, 1}, Case{200, 1, 1}, Case{201, 0, 1}, Case{2000000000, 0, 1}}) {
        c.PushCommercialNum(SerialNumber(k.serial));
        EXPECT_EQ(c.IsInPeriods(closed), k.inClosed) << k.serial;
        EXPECT_EQ(c.IsInPeriods(fromOnly), k.inOpen) << k.serial;
        // Returns to the base element, so the serial number is 0 again when the sets of periods
        // are tested below.
        c.PopCommercialNum();
    }
    // An empty set sets no condition, so it is satisfied even by a context with no vehicle data.
    EXPECT_EQ(SetOfParams().IsSatisfiedBy(&c), 1);
    EXPECT_EQ(SetOfPeriods().IsSatisfiedBy(&c), 1);
    SetOfParams params;
    params.Add("ORVEX");
    params.Add("NON_MUX");
    EXPECT_EQ(params.IsSatisfiedBy(&c), 1);
    // All parameters must be present at once: ORVEX and NON_MUX pass, and one missing descriptor
    // is enough to fail the set.
    params.Add("ABSENT");
    EXPECT_EQ(params.IsSatisfiedBy(&c), 0);
    SetOfPeriods periods;
    periods.Add(new Period(closed));
    EXPECT_EQ(periods.IsSatisfiedBy(&c), 0) << "serial number 0";
    // The set is unchanged; only the context moves, from serial number 0, below 100, to 150,
    // within 100 to 200.
    c.PushCommercialNum(SerialNumber(150));
    EXPECT_EQ(periods.IsSatisfiedBy(&c), 1);
}

TEST_F(ContexteTest, GlobalTestBookkeeping) {
    Contexte c;
    EXPECT_EQ(c.GetResultatsTestGlobal(), nullptr);
    EXPECT_EQ(c.AddFamilleTestGlobal("INJ"), 1);
    EXPECT_EQ(c.AddFamilleTestGlobal("ABS"), 1);
    // Adding a family twice still returns 1 but does not create a second entry. States run
    // parallel to families, starting as empty strings.
    EXPECT_EQ(c.AddFamilleTestGlobal("INJ"), 1);
    EXPECT_EQ(Texts(c.GetFamillesTestGlobal()), (Strings{"INJ", "ABS"}));
    EXPECT_EQ(Texts(c.GetEtatsFamillesTestGlobal()), (Strings{"", ""}));
    EXPECT_EQ(c.SetEtatFamilleTestGlobal("ABS", "NEW_VERSION"), 1);
    // Refused with 0, and ABS keeps the state it already has. The next call is refused too, since
    // BSI was not added as a family.
    EXPECT_EQ(c.SetEtatFamilleTestGlobal("ABS", "AUTRE"), 0);
    EXPECT_EQ(c.SetEtatFamilleTestGlobal("BSI", "NEW_VERSION"), 0);
    EXPECT_EQ(Texts(c.GetEtatsFamillesTestGlobal()), (Strings{"", "NEW_VERSION"}));
    c.AddDescrTestGlobal("D1");
    c.SetCodeDefaut("P0100");
    c.SetCalculoDefaut("INJ");

    // The raw pointer is kept to compare addresses later; the test does not delete the set after
    // handing it over.
    auto* first = new SetOfResultatsTestGlobal;
    first->Add(new ResultatTestGlobal);
    // Storing results closes the preparation phase: families, their states, descriptors and the
    // fault code are emptied, but the calculo of the fault stays.
    EXPECT_EQ(c.SetResultatsTestGlobal(first), 1);
    EXPECT_EQ(c.HasResultatsTestGlobal(), 1);
    EXPECT_EQ(c.GetResultatsTestGlobal(), first);
    EXPECT_EQ(c.GetCodeDefaut(), "");
    EXPECT_EQ(c.GetCalculoDefaut(), "INJ");
    EXPECT_EQ(c.GetFamillesTestGlobal().GetItemsInContainer(), 0);
    EXPECT_EQ(c.GetEtatsFamillesTestGlobal().GetItemsInContainer(), 0);
    EXPECT_EQ(c.GetDescrsTestGlobal().GetItemsInContainer(), 0);
    c.AddFamilleTestGlobal("ABS");
    EXPECT_EQ(c.SetEtatFamilleTestGlobal("ABS", "NEW_VERSION"), 1) << "states start afresh";

    // Lowers the flag and returns 0 without dropping the results, so HasResultatsTestGlobal() can
    // be 0 while the pointer is still set. Callers must not take one for the other.
    EXPECT_EQ(c.ResetTestGlobalFlag(), 0);
    EXPECT_EQ(c.HasResultatsTestGlobal(), 0);
    EXPECT_EQ(c.GetResultatsTestGlobal(), first);
    c.SetResultatsTestGlobal(first);
    EXPECT_EQ(c.GetResultatsTestGlobal(), first) << "the same set given again stays";
    c.SetResultatsTestGlobal(new SetOfResultatsTestGlobal);
    c.SetResultatsTestGlobal(nullptr);
    EXPECT_EQ(c.HasResultatsTestGlobal(), 0);
    EXPECT_EQ(c.GetResultatsTestGlobal(), nullptr);

    EXPECT_EQ(c.SetListeFamilles(Descrs({"INJ"})), 1);
    EXPECT_EQ(Texts(c.GetListeFamilles()), Strings{"INJ"});
    // An empty list gives 0, where a filled one gives 1.
    EXPECT_EQ(c.SetListeFamilles(Descrs({})), 0);
}

TEST_F(ContexteTest, MileageTracesAndPrint) {
    Contexte c;
    char address[32];
    // Trace lines begin with the object's address, which changes from run to run, so the expected
    // text is built from the same pointer format.
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(&c));
    rt::StartDebugCapture();
    c.SetKM("12000");
    // This read is itself traced and supplies the second line expected below, so adding or
    // removing a GetKM call here changes the captured text.
    EXPECT_EQ(c.GetKM(), "12000");
    EXPECT_EQ(inst.Debug(),
              std::string(address) + " - Contexte::SetKM('12000')\n" + address + " - GetKM() return '12000'\n");

    c.PushCommercialType("ZB9", 1);
    c.PushCommercialNum(SerialNumber(77));
    c.PushZi(Descrs({"INJ_SUITE"}), Lines({"12Z", "34A"}));
    c.SetVIN("VF1");
    c.SetSilhouette("BREAK");
    std::ostringstream os;
    c.Print(os);
    // NON_MUX is still listed because no push here brought identification systems. The mileage set
    // before the pushes is still printed: pushing a serial number does not clear it, though
    // popping one does.
    EXPECT_EQ(os.str(), "Type ZB9\nNum 77\nPrise 16 voies présente\nVIN VF1\nKm 12000\nSilhouette BREAK\n"
                        "From class Contexte\nORVEX\nRZ2000\nLANGUE_FR\nBREAK\nZB9\nNON_MUX\nINJ_SUITE\n"
                        "Dernière modif du contexte: <ZI>\n"
                        "Défauts distants sur le calculo actuel : 12Z 34A\n");
}

TEST_F(ContexteTest, EveryStepBackUndoesItsOwnCellPastTwentyElements) {
    // Cells pushing countries and type-approval descriptors in turn, deeper than twenty, then the
    // steps back: each pop takes the element of its own cell and nothing else.
    Contexte c;
    // Entry n is the country expected when the depth is n + 1; the first, empty, stands for the
    // base element.
    std::vector<std::string> countries{""};
    for (int i = 0; i < 30; ++i) {
        if (i % 2) {
            c.PushMineDescrs(Descrs({"M" + std::to_string(i)})); // carries no country
            countries.push_back("");
        } else {
            c.PushPays("P" + std::to_string(i));
            countries.push_back("P" + std::to_string(i));
        }
    }
    EXPECT_EQ(c.GetDepth(), 31);
    EXPECT_EQ(c.GetTop()->GetEltType(), ContexteEtat::MINE_DESCRS);
    // Undoes the pushes in reverse, odd steps being type-approval elements and even ones
    // countries, so each pop must match the type on top.
    for (int i = 29; i >= 0; --i) {
        if (i % 2) {
            EXPECT_EQ(Texts(c.GetTop()->GetMin()), Strings{"M" + std::to_string(i)});
            c.PopMinDescrs();
        } else {
            EXPECT_EQ(c.GetPays(), "P" + std::to_string(i));
            c.PopPaysDescr();
        }
        EXPECT_EQ(c.GetDepth(), i + 1);
        // Example: undoing step 29 leaves depth 30 and entry 29, which is P28, the country pushed
        // at step 28. It must reappear although the element just removed had none.
        EXPECT_EQ(c.GetPays(), countries[static_cast<size_t>(i)]);
    }
    EXPECT_STREQ(c.GetTop()->GetEltTypeName(), "<AUCUNE>");
}
