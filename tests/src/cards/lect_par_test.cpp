/*
 * Exercises a comparison word with its tolerance, then a whole reading that carries such a
 * comparison with two references. The word chosen decides how a value is judged against the
 * references, and an equality in a reading can be turned into a band around zero before the value
 * is judged. Comparison and Reading build the inputs through SetOperateur, which obeys the global
 * case switch, so they give the expected words only while that switch stands as the test assumes.
 * The last test checks that copies carry the parts of a reading.
 */
#include "cards/LectPar.h"

#include "runtime/text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Goes through SetOperateur and not the constructor, so a word the current case switch refuses
// leaves "Undefined": "EGAL" does while case counts.
TestParam Comparison(const std::string& word, int tolerance = 0) {
    TestParam test;
    test.SetOperateur(word);
    test.tolerance = tolerance;
    return test;
}

TEST(TestParamTest, ComparisonsPassAsDocumented) {
    struct Case {
        const char* word;
        int tolerance;
        float a, b;
        std::vector<float> pass, fail;
    };
    // The tolerance is a percentage of the first reference: 10 on a reference of 10 gives 9 to 11
    // with both ends included, so 8.9 and 11.1 fail. With a zero reference and that tolerance even
    // 0 fails, which is why SetToleranceEgal exists for readings. Both "encadre" and "nonencadre"
    // leave out their limits, so 1 and 4 pass neither.
    const std::vector<Case> cases = {
        {"egal", 10, 10.0f, 0.0f, {9.0f, 10.0f, 11.0f}, {8.9f, 11.1f, -10.0f}},
        {"egal", 10, 0.0f, 0.0f, {}, {0.0f, 1.0f, -1.0f}}, // no band around a zero reference
        {"egal", 0, 5.0f, 0.0f, {5.0f}, {4.99f, 5.01f}},
        // A negative reference has its band around it as a positive one has.
        {"egal", 10, -10.0f, 0.0f, {-9.0f, -10.0f, -11.0f}, {-8.9f, -11.1f, 10.0f}},
        {"dif", 0, 3.0f, 0.0f, {2.9f, 3.1f}, {3.0f}},
        {"inf", 0, 3.0f, 0.0f, {2.9f, -5.0f}, {3.0f, 3.1f}},
        {"sup", 0, 3.0f, 0.0f, {3.1f}, {3.0f, 2.9f}},
        {"encadre", 0, 1.0f, 4.0f, {2.5f, 1.001f, 3.999f}, {1.0f, 4.0f, 0.0f, 5.0f}},
        {"nonencadre", 0, 1.0f, 4.0f, {5.0f, 0.5f}, {4.0f, 1.0f, 2.0f}},
        {"Undefined", 10, 1.0f, 4.0f, {}, {0.0f, 1.0f, 2.0f, 4.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        const TestParam test = Comparison(c.word, c.tolerance);
        for (float v : c.pass)
            EXPECT_EQ(test.Test(v, c.a, c.b), 1) << c.word << " a=" << c.a << " b=" << c.b << " v=" << v;
        for (float v : c.fail)
            EXPECT_EQ(test.Test(v, c.a, c.b), 0) << c.word << " a=" << c.a << " b=" << c.b << " v=" << v;
    }
}

TEST(TestParamTest, WordsAreChosenUnderTheirOwnCaseRules) {
    EXPECT_EQ(TestParam().operateur, "Undefined");
    EXPECT_EQ(TestParam().tolerance, 0);

    // The constructor ignores case, keeps the caller's letters and leaves the switch case-sensitive.
    rt::SetCaseSensitive(false);
    EXPECT_EQ(TestParam("EGAL").operateur, "EGAL");
    EXPECT_TRUE(rt::IsCaseSensitive());
    EXPECT_EQ(TestParam("Encadre").operateur, "Encadre");
    // The whole word has to match: "egale" begins with a known word and is still refused.
    EXPECT_EQ(TestParam("egale").operateur, "Undefined");
    EXPECT_EQ(TestParam("").operateur, "Undefined");

    // SetOperateur follows the switch as it stands.
    for (const char* word : {"egal", "dif", "inf", "sup", "encadre", "nonencadre"})
        EXPECT_EQ(Comparison(word).operateur, word);
    EXPECT_EQ(Comparison("EGAL").operateur, "Undefined");
    EXPECT_EQ(Comparison("Undefined").operateur, "Undefined");
    {
        rt::CaseSwitchGuard insensitive(false);
        EXPECT_EQ(Comparison("EGAL").operateur, "EGAL");
    }

    // Equality is the word's; the tolerance does not count.
    EXPECT_TRUE(Comparison("egal", 5) == Comparison("egal", 10));
    EXPECT_TRUE(Comparison("egal") != Comparison("dif"));
    // Equality ignores the tolerance, so a copy that lost it would still compare equal; it is
    // checked on its own.
    TestParam copy(Comparison("sup", 7));
    EXPECT_EQ(copy.operateur, "sup");
    EXPECT_EQ(copy.tolerance, 7);
}

// The two sides are set as opposites. References of 0 and 7 with a tolerance of 10 let a test tell
// an untouched reading from one whose equality became a band, since the band replaces both
// references.
LectPar Reading(const char* quantity, const char* unit, bool ecu, const char* word) {
    LectPar lecture;
    lecture.value.SetType(quantity);
    lecture.value.Set(unit);
    lecture.ecu_side = ecu ? 1 : 0;
    lecture.harness_side = ecu ? 0 : 1;
    lecture.test.test.SetOperateur(word);
    lecture.test.test.tolerance = 10;
    lecture.test.Ref1.value = 0.0f;
    lecture.test.Ref2.value = 7.0f;
    return lecture;
}

TEST(LectParTest, SetToleranceEgalMakesABandAroundZero) {
    struct Case {
        LectPar lecture;
        const char* word;
        float lo, hi;
    };
    // The half-width is 0.1 in most rows and follows the unit in two of them: 0.1 V is 100 mV, and
    // 0.1 ohm is 0.0001 kohm. The millivolt scaling applies on the harness side; the same unit on
    // the ECU side keeps 0.1. A word other than "egal" leaves the references at 0 and 7.
    const std::vector<Case> cases = {
        {Reading("u", "mv", false, "egal"), "encadre", -100.0f, 100.0f},
        {Reading("u", "v", false, "egal"), "encadre", -0.1f, 0.1f},
        {Reading("u", "mv", true, "egal"), "encadre", -0.1f, 0.1f},
        {Reading("r", "kohm", false, "egal"), "encadre", -0.0001f, 0.0001f},
        {Reading("r", "ohm", false, "egal"), "encadre", -0.1f, 0.1f},
        {Reading("i", "mv", false, "egal"), "encadre", -0.1f, 0.1f}, // "mv" counts for a voltage only
        {Reading("u", "MV", false, "egal"), "encadre", -0.1f, 0.1f}, // case-sensitive in normal running
        {Reading("u", "mv", false, "sup"), "sup", 0.0f, 7.0f},
    };
    for (const Case& c : cases) {
        // SetToleranceEgal rewrites the word and both references in place, so it works on a copy
        // of the constant table row.
        LectPar lecture = c.lecture;
        SCOPED_TRACE(lecture.value.text + " " + lecture.value.unit + " " + c.word);
        lecture.SetToleranceEgal();
        EXPECT_EQ(lecture.test.test.operateur, c.word);
        EXPECT_EQ(lecture.test.Ref1.value, c.lo);
        EXPECT_EQ(lecture.test.Ref2.value, c.hi);
        EXPECT_EQ(lecture.test.test.tolerance, 10);
    }

    // The band then holds the values near zero.
    LectPar lecture = Reading("u", "mv", false, "egal");
    lecture.SetToleranceEgal();
    const TestParam& test = lecture.test.test;
    // The band is now an "encadre", which excludes its ends: with limits of -100 and 100, 99
    // passes and 100 does not.
    EXPECT_EQ(test.Test(99.0f, lecture.test.Ref1.value, lecture.test.Ref2.value), 1);
    EXPECT_EQ(test.Test(100.0f, lecture.test.Ref1.value, lecture.test.Ref2.value), 0);
}

TEST(LectParTest, CopiesCarryEveryPart) {
    // A new member of LectPar needs a value here that differs from its default, and a check in the
    // loop below; otherwise a copy that forgets it goes unnoticed.
    LectPar source = Reading("u", "mv", false, "encadre");
    source.m_eTypeOperation = 2;
    source.has_test = 1;
    source.calculo.Familly = "INJ";
    source.calculo.Other_Descrs.Add(new std::string("$C$NRC16"));
    source.faisceau.channel_a.trigger = 1;
    source.test.Ref1.value = 1.5f;

    LectPar copy(source);
    LectPar assigned;
    assigned = source;
    for (const LectPar* l : {&copy, &assigned}) {
        EXPECT_EQ(l->m_eTypeOperation, 2);
        EXPECT_EQ(l->harness_side, 1);
        EXPECT_EQ(l->ecu_side, 0);
        EXPECT_EQ(l->has_test, 1);
        EXPECT_EQ(l->value.text, "VOLTAGE");
        EXPECT_EQ(l->value.factor, 1000.0f);
        EXPECT_EQ(l->test.test.operateur, "encadre");
        EXPECT_EQ(l->test.Ref1.value, 1.5f);
        EXPECT_EQ(l->test.Ref2.value, 7.0f);
        EXPECT_EQ(l->calculo.Familly, "INJ");
        ASSERT_EQ(l->calculo.Other_Descrs.GetItemsInContainer(), 1);
        // Different addresses show that the string was duplicated and not shared with the source.
        EXPECT_NE(l->calculo.Other_Descrs[0], source.calculo.Other_Descrs[0]);
        EXPECT_EQ(l->faisceau.channel_a.trigger, 1);
    }

    const LectPar fresh;
    EXPECT_EQ(fresh.m_eTypeOperation, 0);
    EXPECT_EQ(fresh.test.test.operateur, "Undefined");
    EXPECT_EQ(fresh.calculo.Familly, "ALL");
    EXPECT_EQ(LectParamCalculo(source.calculo).calculo.Familly, "INJ");
    EXPECT_EQ(LectParamTesteur(source.faisceau).faisceau.channel_a.trigger, 1);
}

} // namespace
