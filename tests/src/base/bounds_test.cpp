/*
 * Pins down, by exact result, how bounds, periods and the sets built on them compare, copy and
 * print. The operators answer 1 or 0, so the expected values are numbers. Small helpers build open
 * bounds and turn a set or a printed object into plain text, which lets one comparison check
 * content and order together. Each test builds its own objects. The one switch set outside them,
 * for letter case, is held by a guard in an inner block.
 */
#include "base/Bounds.h"

#include "runtime/text.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

SerialNumber Num(int32_t n) { return SerialNumber(n); }
// Starts from a nonzero number on purpose, because an open bound is expected to hold 0 and not
// what it held before.
SerialNumber MinusInf() {
    SerialNumber s(7);
    s.SetMinusInfinite();
    return s;
}
// The 7 matters here as well: if it survived, the case that compares a finite 0 with this bound
// would answer 0 for equality instead of 1.
SerialNumber PlusInf() {
    SerialNumber s(7);
    s.SetPlusInfinite();
    return s;
}

// Copies the items in index order, so a reversed copy shows up as a reversed list and the result
// stays valid when the container changes later.
template <class Array> Strings Texts(const Array& a) {
    Strings out;
    for (int i = 0; i < a.GetItemsInContainer(); ++i)
        out.push_back(*a[i]);
    return out;
}

// Ignores what Print returns; the descriptor test calls Print directly to check that value.
template <class T> std::string Printed(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}
} // namespace

TEST(BoundsTest, ComparisonsOfFiniteAndOpenBounds) {
    struct Case {
        const char* name;
        SerialNumber a, b;
        // There is no column for !=, since the loop expects it to be 1 - eq.
        int eq, le, ge;
    };
    // The operand on the left decides how an open bound is treated, so mixed pairs appear both
    // ways round. An open bound against itself is equal, yet only one of <= and >= answers 1: >=
    // for minus infinity, <= for plus infinity.
    const std::vector<Case> cases = {
        {"equal values", Num(5), Num(5), 1, 1, 1},
        {"smaller value", Num(4), Num(5), 0, 1, 0},
        {"larger value", Num(6), Num(5), 0, 0, 1},
        {"finite against plus infinity", Num(5), PlusInf(), 0, 1, 0},
        {"finite against minus infinity", Num(5), MinusInf(), 0, 0, 1},
        {"plus infinity against finite", PlusInf(), Num(5), 0, 0, 1},
        {"minus infinity against finite", MinusInf(), Num(5), 0, 1, 0},
        {"minus infinity against itself", MinusInf(), MinusInf(), 1, 0, 1},
        {"plus infinity against itself", PlusInf(), PlusInf(), 1, 1, 0},
        // An open bound holds value 0: a finite 0 equals it, not the other way round.
        {"finite zero against an open bound", Num(0), PlusInf(), 1, 1, 0},
        {"open bound against a finite zero", PlusInf(), Num(0), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.eq);
        EXPECT_EQ(c.a != c.b, 1 - c.eq);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a >= c.b, c.ge);
    }
}

TEST(BoundsTest, SerialNumbersCloneTheirClassAndOpenBoundsDropTheirNumber) {
    SerialNumber s(1234);
    // The caller owns the clone, hence the unique_ptr. Printing through the base pointer must
    // still give the serial number's text.
    std::unique_ptr<TAbstDate> clone(s.Clone());
    EXPECT_EQ(Printed(*clone), "From class Serial Num \nNum 1234\nHomogeneous Coords 1234\nFinite value \n");

    s.SetPlusInfinite();
    EXPECT_EQ(s.GetSerial(), 0);
    EXPECT_EQ(Printed(s), "From class Serial Num \nNum 0\nHomogeneous Coords 0\nINFINITE + \n");
    SerialNumber copy(5);
    // Assignment has to carry the infinite state too, not just the number, which is 0 by now.
    copy = s;
    EXPECT_EQ(copy.GetState(), TAbstDate::PLUS_INFINITE);

    // The homogeneous value is year * 10000 + month * 100 + day: 2004, 3 and 9 give 20040309.
    Date d(2004, 3, 9);
    EXPECT_EQ(Printed(d), "Homogeneous Coords 20040309\nFinite value \nFrom class Date\nDay  9\nMonth  3\nYear 2004\n");
    // Day 9 is after day 1, so this holds only because the month weighs more: 20040309 against
    // 20041201.
    EXPECT_EQ(Date(2004, 3, 9) <= Date(2004, 12, 1), 1);
    d.SetMinusInfinite();
    EXPECT_EQ(Printed(d), "Homogeneous Coords 0\nINFINITE - \nFrom class Date\nDay  0\nMonth  0\nYear 0\n");
}

TEST(BoundsTest, PeriodsContainTheirBoundsAndWhatLiesBetween) {
    const Period upTo1000(MinusInf(), Num(1000));
    const Period from500(Num(500), PlusInf());
    const Period range(Num(100), Num(200));
    const Period exception(Num(150), Num(160));
    struct Case {
        // A reference, so the periods must outlive the table; they are locals declared before it.
        const Period& period;
        int32_t value;
        int contains;
    };
    // Both bounds belong to the period: for 100 to 200, the values 100 and 200 are inside while 99
    // and 201 are outside.
    const std::vector<Case> cases = {
        {upTo1000, 1000, 1}, {upTo1000, 0, 1}, {upTo1000, 1001, 0}, {from500, 500, 1},
        {from500, 499, 0},   {range, 100, 1},  {range, 200, 1},     {range, 99, 0},
        {range, 201, 0},     {range, 120, 1},  {exception, 155, 1}, {exception, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.period.Contains(Num(c.value)), c.contains);
    }
    // A period without one of its bounds contains nothing.
    const SerialNumber nine(9);
    EXPECT_EQ(Period(nullptr, &nine).Contains(Num(1)), 0);
}

TEST(BoundsTest, PeriodInclusionAndEquality) {
    const Period all(MinusInf(), PlusInf());
    const Period range(Num(100), Num(200));
    EXPECT_EQ(range.IsIncludedIn(all), 1);
    EXPECT_EQ(range.IsIncludedIn(range), 1);
    // Agrees with the comparison table, where minus infinity >= itself and plus infinity <= itself
    // both answer 1.
    EXPECT_EQ(all.IsIncludedIn(all), 1);
    EXPECT_EQ(Period(Num(50), Num(200)).IsIncludedIn(range), 0);
    EXPECT_EQ(all.IsIncludedIn(range), 0);

    EXPECT_EQ(range == Period(Num(100), Num(200)), 1);
    EXPECT_EQ(range != Period(Num(100), Num(200)), 0);
    EXPECT_EQ(range != Period(Num(100), Num(201)), 1);
    const Period open(nullptr, nullptr);
    // Without bounds, a period is not equal even to itself, and with it on the left != answers 0
    // as well. So == and != are not opposites here, and neither may be derived from the other.
    EXPECT_EQ(open == open, 0);
    EXPECT_EQ(open != range, 0);
    EXPECT_EQ(range != open, 1);

    // Begins with two open bounds, so the assignment must replace their state as well as their
    // numbers.
    Period copy(all);
    copy = range;
    EXPECT_EQ(copy == range, 1);
    EXPECT_EQ(Printed(Period(Num(1), Num(2))), "From class Period\n"
                                               "From class Serial Num \nNum 1\nHomogeneous Coords 1\nFinite value \n"
                                               "From class Serial Num \nNum 2\nHomogeneous Coords 2\nFinite value \n"
                                               "End From class Period\n");
}

TEST(BoundsTest, CopiesOfParamsAreReversed) {
    SetOfParams xyz;
    for (const char* s : {"X", "Y", "Z"})
        xyz.Add(s);
    // Each copy turns the order round, so a copy of a copy is back in the original order.
    SetOfParams zyx(xyz);
    EXPECT_EQ(Texts(zyx), (Strings{"Z", "Y", "X"}));
    SetOfParams again;
    again.Add("old");
    // Copy replaces the old content and answers 1. A null source answers -1 and leaves the content
    // alone.
    EXPECT_EQ(again.Copy(&zyx), 1);
    EXPECT_EQ(Texts(again), (Strings{"X", "Y", "Z"}));
    EXPECT_EQ(again.Copy(nullptr), -1);
    EXPECT_EQ(Texts(again), (Strings{"X", "Y", "Z"}));
    // Assigning a set to itself keeps all three items but reverses them, like any other copy.
    again = again;
    EXPECT_EQ(Texts(again), (Strings{"Z", "Y", "X"}));

    EXPECT_EQ(Printed(xyz), "From class SetOfParams\nZ\nY\nX\nEnd From class SetOfParams\n");
}

TEST(BoundsTest, ParamSetsCompareAsSetsOrPlaceByPlace) {
    SetOfParams xyz;
    for (const char* s : {"X", "Y", "Z"})
        xyz.Add(s);
    const SetOfParams zyx(xyz);
    EXPECT_EQ(xyz.IsSameSet(zyx), 1);
    EXPECT_EQ(xyz == zyx, 0);
    // The temporary is a second copy, so its order matches xyz again and the place by place
    // comparison succeeds.
    EXPECT_EQ(xyz == SetOfParams(zyx), 1);
    EXPECT_EQ(xyz != zyx, 1);

    SetOfParams lower;
    for (const char* s : {"x", "y", "z"})
        lower.Add(s);
    EXPECT_EQ(xyz.IsSameSet(lower), 0);
    {
        // With false, letter case is ignored by both IsSameSet and ==. The inner block ends the
        // guard's life before the next checks.
        rt::CaseSwitchGuard insensitive(false);
        EXPECT_EQ(xyz.IsSameSet(lower), 1);
        EXPECT_EQ(xyz == lower, 1);
    }
    SetOfParams xy;
    xy.Add("X");
    xy.Add("Y");
    // Checked both ways because X, Y is contained in X, Y, Z: a test for inclusion alone would
    // accept one direction.
    EXPECT_EQ(xyz.IsSameSet(xy), 0);
    EXPECT_EQ(xy.IsSameSet(xyz), 0);
}

TEST(BoundsTest, PeriodSetsTestBoundsAndOtherSets) {
    SetOfPeriods empty;
    // A set with no periods sets no limit, so any date is accepted.
    EXPECT_EQ(empty.ContainsDate(Num(-5)), 1);

    SetOfPeriods two;
    two.Add(new Period(Num(100), Num(200)));
    two.Add(new Period(Num(500), PlusInf()));
    EXPECT_EQ(two.ContainsDate(Num(150)), 1);
    EXPECT_EQ(two.ContainsDate(Num(900)), 1);
    EXPECT_EQ(two.ContainsDate(Num(300)), 0);

    SetOfPeriods inner;
    inner.Add(new Period(Num(0), Num(10)));
    EXPECT_EQ(two.CoversAny(inner), 0);
    // One covered period is enough: 120 to 130 lies within 100 to 200, although 0 to 10 is still
    // outside both.
    inner.Add(new Period(Num(120), Num(130)));
    EXPECT_EQ(two.CoversAny(inner), 1);
    // An empty set on either side answers 1.
    EXPECT_EQ(two.CoversAny(empty), 1);
    EXPECT_EQ(empty.CoversAny(two), 1);
}

TEST(BoundsTest, CopiesOfPeriodSetsAreReversed) {
    SetOfPeriods two;
    two.Add(new Period(Num(1), Num(2)));
    two.Add(new Period(Num(3), Num(4)));
    const SetOfPeriods reversed(two);
    EXPECT_EQ(reversed.GetItemsInContainer(), 2);
    // Item 0 of the copy is the period added last, 3 to 4.
    EXPECT_EQ(*reversed[0] == Period(Num(3), Num(4)), 1);
    EXPECT_EQ(reversed == two, 0);
    EXPECT_EQ(reversed != two, 1);
    SetOfPeriods back;
    // The second reversal restores the order, which == needs because it compares place by place.
    back.Copy(reversed);
    EXPECT_EQ(back == two, 1);
    EXPECT_EQ(back != two, 0);
    // Comparing with null answers 0, so this operator cannot be used to tell a set from a null
    // pointer.
    EXPECT_EQ(two != nullptr, 0);

    SetOfPeriods one;
    one.Add(new Period(Num(1), Num(2)));
    EXPECT_EQ(Printed(one), "From class SetOfPeriods\nFrom class Period\n"
                            "From class Serial Num \nNum 1\nHomogeneous Coords 1\nFinite value \n"
                            "From class Serial Num \nNum 2\nHomogeneous Coords 2\nFinite value \n"
                            "End From class Period\n1\nEnd From class SetOfPeriods\n");
}

TEST(BoundsTest, DescriptorListsKeepTheirOrder) {
    SetOfParams source;
    source.Add("A");
    source.Add("B");
    // Unlike copies of parameter sets, a descriptor list built from one keeps its order.
    SetOfDescrs descrs(source);
    EXPECT_EQ(Texts(descrs), (Strings{"A", "B"}));
    EXPECT_EQ(descrs == source, 1);
    // Appending a list to itself must add only the items present at the start: two become four.
    descrs.Append(descrs);
    EXPECT_EQ(Texts(descrs), (Strings{"A", "B", "A", "B"}));
    SetOfDescrs copy(descrs);
    copy.Add("C");
    EXPECT_EQ(descrs.GetItemsInContainer(), 4);
    // Assignment from a parameter set drops the five items held so far.
    copy = source;
    EXPECT_EQ(Texts(copy), (Strings{"A", "B"}));
    EXPECT_EQ(copy == descrs, 0);

    std::ostringstream os;
    // Prints bare items, without the class lines that SetOfParams writes.
    EXPECT_EQ(copy.Print(os), 1);
    EXPECT_EQ(os.str(), "A\nB\n");
}
