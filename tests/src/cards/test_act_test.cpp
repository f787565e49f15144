/*
 * Checks how the actuator test, the coding environment and the download distance test print, copy
 * and adjust themselves. The objects are filled by hand, then printed to a string stream or
 * compared field by field, so no installation or dictionary is involved. Copy construction and
 * assignment are checked side by side, because a field forgotten in either one would otherwise go
 * unnoticed.
 */
#include "cards/TestAct.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Print is called through the static type T. The tests cast to a base part first when they want to
// see that the override of the whole object still runs.
template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

// Harness and ECU data are filled in whatever the flags say, so a difference in output can come
// only from the flags.
TestAct MakeTestAct(int harness, int ecu) {
    TestAct test;
    test.texts.Add("Actionner la pompe");
    test.harness_test = harness;
    test.ecu_test = ecu;
    test.calculo.Familly = "INJ";
    test.param.text = "POMPE";
    test.faisceau.channel_a.channel = 3;
    test.faisceau.channel_a.trigger = 1;
    return test;
}

TEST(TestActTest, PrintsItsTextsAndTheSideItIsDrivenOn) {
    const std::string texts = "Actionner la pompe\n";
    const std::string harness =
        "AVoie 3Masse 0Vbat 0\nFrequency 0Rapport 50\nBVoie -1Masse 0Vbat 0\nFrequency 0Rapport 50\n";
    const std::string ecu = "FamillyINJAccurate UNDEFINED\nPOMPE\nUNDEFINED\ndc\n";
    struct Case {
        int harness, ecu;
        std::string printed;
    };
    // The texts print in all four rows; the harness part comes before the ECU part when both flags
    // are set.
    const std::vector<Case> cases = {
        {0, 0, texts}, {1, 0, texts + harness}, {0, 1, texts + ecu}, {1, 1, texts + harness + ecu}};
    for (const Case& c : cases) {
        const TestAct test = MakeTestAct(c.harness, c.ecu);
        EXPECT_EQ(PrintOf(test), c.printed) << c.harness << c.ecu;
        // Printing through either part prints the whole test.
        EXPECT_EQ(PrintOf(static_cast<const TestActCalculo&>(test)), c.printed);
        EXPECT_EQ(PrintOf(static_cast<const TestActFaisceau&>(test)), c.printed);
    }
    // The ECU part alone has no flag to consult and prints its defaults.
    EXPECT_EQ(PrintOf(TestActCalculo()), "FamillyALLAccurate UNDEFINED\nUNDEFINED\nUNDEFINED\ndc\n");
}

// The raw strings are copied along with the texts here, whereas a copied ParamTitleTree loses
// them.
TEST(TestActTest, CopiesCarryEveryField) {
    const TestAct source = MakeTestAct(1, 0);
    TestAct copy(source);
    TestAct assigned;
    assigned = source;
    for (const TestAct* t : {&copy, &assigned}) {
        EXPECT_EQ(t->faisceau.channel_a.trigger, 1);
        EXPECT_EQ(t->faisceau.channel_a.channel, 3);
        EXPECT_EQ(t->harness_test, 1);
        EXPECT_EQ(t->ecu_test, 0);
        EXPECT_EQ(t->calculo.Familly, "INJ");
        EXPECT_EQ(t->param.text, "POMPE");
        EXPECT_TRUE(t->texts == source.texts);
        EXPECT_EQ(t->texts.GetRawStrings().GetItemsInContainer(), 1);
    }
}

TEST(EnvTelecodageTest, CopiesAndPrintsTheCodingValue) {
    EnvTelecodage source;
    source.texts.Add("Codage");
    // The type and the unit each print on a line of their own after the texts. The value, the test
    // and the ECUs are copied but not printed.
    source.SetType("CODAGE_CLIM");
    source.Set("ohm");
    source.value = 3.0f;
    source.test.test.SetOperateur("egal");
    source.has_test = 1;
    source.calculo_famille.Familly = "CLIM";
    source.calculo_systeme.AccurateType = "CLIM_V2";
    source.param.text = "TYPE";

    EnvTelecodage copy(source);
    EnvTelecodage assigned;
    assigned = source;
    for (const EnvTelecodage* e : {&copy, &assigned}) {
        EXPECT_EQ(PrintOf(*e), "Codage\nCODAGE_CLIM\nohm\ndc\n");
        EXPECT_EQ(e->value, 3.0f);
        EXPECT_EQ(e->test.test.operateur, "egal");
        EXPECT_EQ(e->has_test, 1);
        EXPECT_EQ(e->calculo_famille.Familly, "CLIM");
        EXPECT_EQ(e->calculo_systeme.AccurateType, "CLIM_V2");
        EXPECT_EQ(e->param.text, "TYPE");
    }
    // Through the parameter parts too.
    EXPECT_EQ(PrintOf(static_cast<const Unit&>(source)), "Codage\nCODAGE_CLIM\nohm\ndc\n");
}

TEST(TelechargementCalcDistanceTest, AdjustTestLimitsWidensOnlyAnEqualityTest) {
    struct Case {
        const char* word;
        const char* after;
        float lo, hi;
    };
    // With "egal" the reference 5 is discarded: the limits become -0.1 and 0.1 and the word
    // becomes "encadre". The tolerance of 20 plays no part in them and is left as it was. The
    // other two words keep limits 0 and 5.
    for (const Case& c : std::vector<Case>{
             {"egal", "encadre", -0.1f, 0.1f}, {"sup", "sup", 0.0f, 5.0f}, {"Undefined", "Undefined", 0.0f, 5.0f}}) {
        TelechargementCalcDistance download;
        download.test.test.SetOperateur(c.word);
        download.test.test.tolerance = 20;
        download.test.Ref2.value = 5.0f;
        download.AdjustTestLimits();
        EXPECT_EQ(download.test.test.operateur, c.after);
        EXPECT_EQ(download.test.Ref1.value, c.lo);
        EXPECT_EQ(download.test.Ref2.value, c.hi);
        EXPECT_EQ(download.test.test.tolerance, 20);
    }

    // The widened test passes a result of zero.
    TelechargementCalcDistance download;
    // No reference is set, so the range comes entirely from AdjustTestLimits.
    download.test.test.SetOperateur("egal");
    download.AdjustTestLimits();
    EXPECT_EQ(download.test.test.Test(0.0f, download.test.Ref1.value, download.test.Ref2.value), 1);
    EXPECT_EQ(download.m_iNbTelechargements, 0);
    EXPECT_EQ(download.m_sFichier, "");
    EXPECT_EQ(TelecodageAuto().m_sPartNumber, "");
}

} // namespace
