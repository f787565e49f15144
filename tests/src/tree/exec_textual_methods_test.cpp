/*
 * Feeds short runs of tagged lines to the Exec_Textual_Methods loaders and checks the return code,
 * the structure filled and, where it matters, how far the index moved. In these cases a loader
 * returns 1 when its element was read up to its closing line and -1 when it was not. Elements
 * nest: a lectureparam holds a valeur, a faisceau and a testval, so a change in the reading of a
 * small element also shows in the tests of the larger ones.
 */
#include "tree/ExecTextualMethods.h"

#include "base/Harness.h"
#include "base/SGMLTextMultiLine.h"
#include "base/Value.h"
#include "cards/LectPar.h"
#include "support/installation.h"
#include "support/sgml.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
using Reader = ReaderOn<Exec_Textual_Methods>;

} // namespace

using ExecTextualMethodsTest = InstallationTest;

TEST_F(ExecTextualMethodsTest, ValeurWithUnitModeAndValue) {
    Reader in({"<valeur classe=u>", "<unit>mv", "</unit>", "<mode>dc", "</mode>", "<val>12.5", "</val>", "</valeur>",
               "next"});
    FullParam v;
    EXPECT_EQ(in.r.LoadValeur(&v), 1);
    // The element takes indexes 0 to 7, so 8 is the line "next": the loader consumes its own
    // closing line and leaves what follows to its caller.
    EXPECT_EQ(in.r.GetIndex(), 8);
    // This word stands nowhere in the input lines; the loader supplies it.
    EXPECT_EQ(v.text, "VOLTAGE");
    EXPECT_EQ(v.unit, "mv");
    EXPECT_EQ(v.mode, "dc");
    EXPECT_FLOAT_EQ(v.value, 12.5f);
}

TEST_F(ExecTextualMethodsTest, ValTexts) {
    // Both infinity texts give 200000 with a positive sign. A leading number is read and what
    // trails it is dropped, so "-2.5V" gives -2.5. Text without a usable number gives 0, and so
    // does "1e99", which is beyond the range of a float. None of these makes the load fail.
    const std::vector<std::pair<std::string, float>> cases = {{"infini", 200000.0f}, {"moins infini", 200000.0f},
                                                              {"3", 3.0f},           {"-2.5V", -2.5f},
                                                              {"abc", 0.0f},         {"", 0.0f},
                                                              {"nan", 0.0f},         {"1e99", 0.0f}};
    for (const auto& [text, value] : cases) {
        Reader in({"<val>" + text, "</val>"});
        FullParam v;
        EXPECT_EQ(in.r.LoadVal(&v), 1) << text;
        EXPECT_FLOAT_EQ(v.value, value) << text;
    }
}

TEST_F(ExecTextualMethodsTest, TestValWords) {
    // A type word that is not known, or no type at all, does not fail the load: it returns 1 and
    // leaves "Undefined" as the operator, so a caller has to look at operateur to notice.
    const std::vector<std::pair<std::string, std::string>> cases = {{"<testval type=egal>", "egal"},
                                                                    {"<testval type=sup>", "sup"},
                                                                    {"<testval type=plusgrand>", "Undefined"},
                                                                    {"<testval>", "Undefined"}};
    for (const auto& [line, word] : cases) {
        Reader in({line, "<valeur classe=u>", "<val>2", "</val>", "</valeur>", "<tolerance>10", "</tolerance>",
                   "</testval>"});
        TestFromDoc t;
        EXPECT_EQ(in.r.LoadTestVal(&t), 1) << line;
        EXPECT_EQ(t.test.operateur, word);
        EXPECT_EQ(t.test.tolerance, 10);
        EXPECT_FLOAT_EQ(t.Ref1.value, 2.0f);
    }
}

// An application function's test is its bounds alone: a tolerance, which only a documented test
// takes, fails the test where it stands, so that the cell is told as one that cannot be read.
TEST_F(ExecTextualMethodsTest, AFunctionsTestTakesNoTolerance) {
    struct Case {
        Strings lines;
        int result;
    };
    const std::vector<Case> cases = {
        {{"<testval type=egal>", "<valeur classe=u>", "<val>100", "</val>", "</valeur>", "</testval>"}, 1},
        {{"<testval type=encadre>", "<valeur classe=u>", "<val>100", "</val>", "</valeur>", "<valeur classe=u>",
          "<val>110", "</val>", "</valeur>", "</testval>"},
         1},
        {{"<testval type=egal>", "<valeur classe=u>", "<val>100", "</val>", "</valeur>", "<tolerance>10",
          "</tolerance>", "</testval>"},
         -1},
        {{"<testval type=encadre>", "<valeur classe=u>", "<val>100", "</val>", "</valeur>", "<valeur classe=u>",
          "<val>110", "</val>", "</valeur>", "<tolerance>10", "</tolerance>", "</testval>"},
         -1},
    };
    for (const Case& c : cases) {
        Reader in(c.lines);
        TestFromDoc t;
        // The sixth line serves as the label of a failure, so each case needs at least six lines;
        // a shorter one would read past the end of the vector.
        EXPECT_EQ(in.r.LoadTestValExecFunc(&t), c.result) << c.lines[5];
        // These two checks hold for the failing cases as well: the refused tolerance is not
        // stored, while the first reference, read before the failure, stays in the structure. A
        // result of -1 therefore does not mean an untouched target.
        EXPECT_EQ(t.test.tolerance, 0) << c.lines[5];
        EXPECT_FLOAT_EQ(t.Ref1.value, 100.0f);
        if (c.result == 1) {
            EXPECT_EQ(in.r.GetIndex(), in.Count());
        }
    }
}

TEST_F(ExecTextualMethodsTest, LectureParamEgalAroundZeroBecomesEncadre) {
    // The same lines are read twice with only the test value changed, so the switch from egal to
    // encadre can come from nothing but the 0.
    for (const char* bound : {"0", "2"}) {
        Reader in({"<lectureparam>", "<valeur classe=u>", "</valeur>", "<famille>INJ", "</famille>",
                   "<faisceau voiea=3 voieb=4>", "<plus>", "</plus>", "<trig>", "</trig>", "</faisceau>",
                   "<testval type=egal>", "<valeur classe=u>", std::string("<val>") + bound, "</val>", "</valeur>",
                   "</testval>", "</lectureparam>"});
        LectPar p;
        // The operation type has to be set before the load, because the loader takes it into
        // account; the last test has an element refused with type 5.
        p.m_eTypeOperation = 1;
        EXPECT_EQ(in.r.LoadLectureParam(&p), 1);
        EXPECT_EQ(in.r.GetIndex(), in.Count());
        // The bound is a const char*, so it is wrapped in a std::string first; a plain == between
        // pointers would compare addresses, not text.
        EXPECT_EQ(p.test.test.operateur, std::string(bound) == "0" ? "encadre" : "egal");
        EXPECT_EQ(p.has_test, 1);
        EXPECT_EQ(p.harness_side, 1);
        EXPECT_EQ(p.ecu_side, 0);
        // The family name is stored even though ecu_side stays 0, so a filled calculo is no sign
        // that the ECU side is in use.
        EXPECT_EQ(p.calculo.Familly, "INJ");
        EXPECT_EQ(p.faisceau.channel_a.channel, 3);
        EXPECT_EQ(p.faisceau.channel_b.channel, 4);
        // The channel numbers come from the attributes of the opening faisceau line, while the
        // pole and the trigger come from the mere presence of the empty plus and trig elements.
        EXPECT_EQ(p.faisceau.channel_a.to_battery, 1);
        EXPECT_EQ(p.faisceau.trigger, 1);
    }
}

TEST_F(ExecTextualMethodsTest, VoieDefaultsAndMissingPole) {
    Reader ok({"<voiea numero=2>", "<moins>", "</moins>", "</voiea>"});
    VoieTot v;
    // Stale values are planted so that the 0 and the 50 below prove that the loader writes its
    // defaults when the element gives neither figure, instead of leaving the fields alone.
    v.frequency = 7;
    v.ratio = 9;
    EXPECT_EQ(ok.r.LoadVoieA(&v), 1);
    EXPECT_EQ(v.channel, 2);
    EXPECT_EQ(v.to_ground, 1);
    EXPECT_EQ(v.frequency, 0);
    EXPECT_EQ(v.ratio, 50);

    // This element is closed properly and has a trigger, but neither plus nor moins: a channel
    // without a pole is an error.
    Reader bad({"<voieb numero=2>", "<trig>", "</trig>", "</voieb>"});
    EXPECT_EQ(bad.r.LoadVoieB(&v), -1);
}

// Elements written by people: misplaced or missing closing lines and elements cut at the end of
// the block fail, and the reader never leaves the block.
TEST_F(ExecTextualMethodsTest, MalformedElementsFailInsideTheBlock) {
    const std::vector<Strings> cut = {
        {"<valeur classe=u>", "<unit>mv"},
        {"<valeur classe=u>", "<val>1", "</val>"},
        {"<testval type=egal>", "<valeur>", "</valeur>", "<tolerance>5", "</testval>"},
        {"<faisceau voiea=1>", "<plus>"},
        {"<voiea numero=1>", "<plus>", "</plus>", "<frequence>3"},
        {"<lectureparam>"},
        {"<lectureparam>", "<valeur>", "</valeur>", "<famille>X"},
    };
    for (const auto& lines : cut) {
        Reader in(lines);
        FullParam v;
        TestFromDoc t;
        Faisceau f;
        VoieTot voie;
        LectPar p;
        p.m_eTypeOperation = 1;
        // Each list goes to one loader, picked by the start of its first line; rfind with position
        // 0 is a prefix test. The result begins at 0, so a list that matched no prefix would fail
        // the check for -1 instead of passing unseen.
        int result = 0;
        if (lines[0].rfind("<valeur", 0) == 0) result = in.r.LoadValeur(&v);
        if (lines[0].rfind("<testval", 0) == 0) result = in.r.LoadTestVal(&t);
        if (lines[0].rfind("<faisceau", 0) == 0) result = in.r.LoadFaisceau(&f);
        if (lines[0].rfind("<voiea", 0) == 0) result = in.r.LoadVoieA(&voie);
        if (lines[0].rfind("<lectureparam", 0) == 0) result = in.r.LoadLectureParam(&p);
        EXPECT_EQ(result, -1) << lines[0] << " " << lines.size();
        // The index may equal the count, one past the last line, but must not exceed it.
        EXPECT_LE(in.r.GetIndex(), in.Count());
    }
    // The tolerance is set only once its closing line is in place.
    Reader tol({"<tolerance>12", "</testval>"});
    // Starting from 4 makes the check telling: neither the 12 just read nor a reset to 0 may reach
    // the caller's variable.
    int32_t tolerance = 4;
    EXPECT_EQ(tol.r.LoadTolerance(tolerance), -1);
    EXPECT_EQ(tolerance, 4);
}

TEST_F(ExecTextualMethodsTest, MpmClosedAsLectureParamFails) {
    Reader in({"<mpm>", "<valeur classe=u>", "</valeur>", "</lectureparam>"});
    LectPar p;
    p.m_eTypeOperation = 2;
    EXPECT_EQ(in.r.LoadLectureParam(&p), -1);
    // Here the closing line matches the opening one, so the mismatch checked above cannot explain
    // the failure; what differs is the operation type set on the next line.
    Reader unknown({"<mpm>", "<valeur classe=u>", "</valeur>", "</mpm>"});
    p.m_eTypeOperation = 5;
    EXPECT_EQ(unknown.r.LoadLectureParam(&p), -1);
}
