/*
 * Feeds small blocks of tagged lines to the Load methods of Exec_Textual_Methods and checks the
 * returned 1 or -1, the index where reading stopped and the object filled. A Reader holds the
 * lines; a test calls a method through its r member and compares GetIndex with Count. Phrases come
 * from a small fixed dictionary, handed over as a pointer to a pointer. Traces are searched in the
 * debug text of the test installation, which keeps growing during a test. Accepted end tags can
 * depend on the DtdVersion setup value, so that value must be written before the reader is called.
 */
#include "tree/ExecTextualMethods.h"

#include "base/Dictionnaire.h"
#include "base/HtmlFile.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "cards/ContexteItems.h"
#include "cards/TestAct.h"
#include "cards/UsualDisplay.h"
#include "support/installation.h"
#include "support/sgml.h"
#include "support/strings.h"
#include "tree/CellContent.h"
#include "tree/MesureAutonome.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
using Reader = ReaderOn<Exec_Textual_Methods>;

// The phrases of the tests.
class TestDico : public TDictionnaire {
public:
    // The phrases are stored in lower case without a full stop, so an expected text such as "Check
    // the fuse." also shows that the capital and the stop are added on the reading side. A number
    // outside the map gives an empty string instead of an exception.
    std::string GetPhrase(long number) override {
        static const std::map<long, std::string> phrases = {{12, "check the fuse"}, {13, "then the relay"}};
        const auto found = phrases.find(number);
        return found == phrases.end() ? std::string() : found->second;
    }
};

// A paragraph of one phrase: "Check the fuse." for 12, "Then the relay." for 13.
Strings Par(int code) { return {"<par>", "<phrase code=" + std::to_string(code) + ">", "</phrase>", "</par>"}; }

// Common ground of the reader tests: the installation with its setup file and debug text, plus a
// dictionary that lives as long as the test.
class ActionReadersTest : public InstallationTest {
protected:
    // Takes effect on the next read, because the version is looked up in the setup at every call.
    // A loop can therefore switch versions between two readers.
    void Dtd(const char* value) { inst.WriteSetup(std::string("DtdVersion=") + value + "\n"); }
    // Searches the whole debug text, so it cannot tell which of several calls wrote a trace. Tests
    // that loop over cases compare only the part added since the start of the case.
    bool Traced(const std::string& text) const { return inst.Debug().find(text) != std::string::npos; }

    TestDico dictionnaire;
    // The readers take the address of this pointer, so it has to be a variable of its own rather
    // than a temporary made from the dictionary's address.
    TDictionnaire* dico = &dictionnaire;
};

using ReaderCall = std::function<int(Exec_Textual_Methods&, TDictionnaire**)>;

// A coding element with all its parts in reading order: value, two paragraphs, type, family,
// system and test, 26 lines in total. It is shared by the full reading test and by the test that
// cuts elements, so a change here alters both.
const Strings kTelecodage =
    Cat({{"<telecodage>", "<valeur classe=u>", "<val>3", "</val>", "</valeur>"},
         Par(12),
         Par(13),
         {"<type>CODAGE_BSI", "</type>", "<famille>BSI", "</famille>", "<systeme>BSIQ204", "</systeme>",
          "<testval type=egal>", "<valeur classe=u>", "<val>1", "</val>", "</valeur>", "</testval>", "</telecodage>"}});
} // namespace

// ---------------------------------------------------------------- coding

TEST_F(ActionReadersTest, CodingReadsEveryPart) {
    // The extra line belongs to no element. With 27 lines the reader has to stop at index 26,
    // which shows that the end tag was consumed and nothing after it.
    Strings lines = kTelecodage;
    lines.push_back("next");
    Reader in(lines);
    EnvTelecodage env;
    EXPECT_EQ(in.r.LoadTelecodage(&env, &dico, 0), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
    EXPECT_FLOAT_EQ(env.value, 3.0f);
    // The unit class is turned into a word: class u gives VOLTAGE here, and class i gives CURRENT
    // in the test of the specific operation.
    EXPECT_EQ(env.text, "VOLTAGE");
    EXPECT_EQ(Texts(env.texts), Strings({"Check the fuse.", "Then the relay."}));
    // Next to the resolved texts the array keeps the raw form, where each phrase is still its
    // code: phrase 12 is held as $PH$12.
    EXPECT_EQ(Texts(env.texts.GetRawStrings()), Strings({"$PH$12", "$PH$13"}));
    EXPECT_EQ(env.param.text, "CODAGE_BSI");
    // Family and system fill two separate objects, one half each. The family line sets Familly and
    // leaves AccurateType at UNDEFINED; the system line sets AccurateType and leaves Familly at
    // ALL.
    EXPECT_EQ(env.calculo_famille.Familly, "BSI");
    EXPECT_EQ(env.calculo_famille.AccurateType, "UNDEFINED");
    EXPECT_EQ(env.calculo_systeme.Familly, "ALL");
    EXPECT_EQ(env.calculo_systeme.AccurateType, "BSIQ204");
    EXPECT_EQ(env.has_test, 1);
    EXPECT_EQ(env.test.test.operateur, "egal");
    EXPECT_TRUE(Traced("FONCTION : LoadTelecodage\n"));
}

// Under OLD only the telecodage end tag closes the element, under DTD_FINALE only confpvn.
// DTD_MIXTE tries the old tag first and then the new one, so an unknown tag there leaves two
// position messages. The opening line is the same in all cases, so the version and the end tag
// alone decide the result.
TEST_F(ActionReadersTest, CodingClosingLineByDtdVersion) {
    struct Case {
        const char* version;
        const char* closing;
        int result;
        std::string trace;    // on the debug stream, "" for none
        std::string position; // on the error output
    };
    const std::vector<Case> cases = {
        {"OLD", "</telecodage>", 1, "", ""},
        {"OLD", "</confpvn>", -1, "Pb check  : Balise </telecodage>\n", "DTD Mauvaise position d'un :</telecodage\n"},
        {"DTD_FINALE", "</confpvn>", 1, "", ""},
        {"DTD_FINALE", "</telecodage>", -1, "Pb check  : Balise </confpvn>\n",
         "DTD Mauvaise position d'un :</confpvn\n"},
        {"DTD_MIXTE", "</telecodage>", 1, "", ""},
        // Accepted after the position message of the old end tag.
        {"DTD_MIXTE", "</confpvn>", 1, "", "DTD Mauvaise position d'un :</telecodage\n"},
        {"DTD_MIXTE", "</exec>", -1, "Pb check  : Balise </telecodage> </confpvn>\n",
         "DTD Mauvaise position d'un :</telecodage\nDTD Mauvaise position d'un :</confpvn\n"},
    };
    for (const Case& c : cases) {
        // The version must be in the setup before LoadTelecodage runs, since the end tag is
        // checked against the value found at that moment.
        Dtd(c.version);
        // A fresh capture for each case holds this case's error output alone, so the text can be
        // compared as a whole, including the empty text of the clean cases.
        ErrorCapture errors;
        const std::string before = inst.Debug();
        Reader in({"<confpvn>", "<par>", "<textlibr>x", "</textlibr>", "</par>", c.closing});
        EnvTelecodage env;
        EXPECT_EQ(in.r.LoadTelecodage(&env, &dico, 0), c.result) << c.version << " " << c.closing;
        // An accepted end tag is stepped over, leaving the index at Count. A refused one is not
        // consumed, so the index still points at it, one lower.
        EXPECT_EQ(in.r.GetIndex(), c.result == 1 ? in.Count() : in.Count() - 1);
        const std::string added = inst.Debug().substr(before.size());
        // For an accepted end tag no check trace at all may appear, not even in the mixed case
        // that first printed a position message.
        if (c.trace.empty())
            EXPECT_EQ(added.find("Pb check"), std::string::npos) << c.version << " " << c.closing;
        else
            EXPECT_NE(added.find(c.trace), std::string::npos) << c.version << " " << c.closing;
        EXPECT_EQ(errors.text, c.position) << c.version << " " << c.closing;
    }
}

// The type line is optional as a whole: when it is missing, reading goes on and the test is still
// read. Once it is there, it must be closed and followed by both family and system, otherwise the
// element fails.
TEST_F(ActionReadersTest, CodingEcuTypesNeedTheWholeChain) {
    // Without "<type" neither ECU type is read.
    Reader none(
        {"<telecodage>", "<testval type=sup>", "<valeur classe=u>", "</valeur>", "</testval>", "</telecodage>"});
    EnvTelecodage env;
    EXPECT_EQ(none.r.LoadTelecodage(&env, &dico, 0), 1);
    // These are the values a new EnvTelecodage starts with, so they show that the reader left both
    // ECU types and the parameter alone.
    EXPECT_EQ(env.calculo_famille.Familly, "ALL");
    EXPECT_EQ(env.calculo_systeme.AccurateType, "UNDEFINED");
    EXPECT_EQ(env.param.text, "UNDEFINED");
    EXPECT_EQ(env.has_test, 1);

    const std::vector<Strings> broken = {
        {"<telecodage>", "<type>T", "</type>", "<famille>F", "</famille>", "</telecodage>"}, // no "<systeme"
        {"<telecodage>", "<type>T", "</type>", "<systeme>S", "</systeme>", "</telecodage>"}, // no "<famille"
        {"<telecodage>", "<type>T", "</telecodage>"},                                        // "<type" unclosed
    };
    // A new reader and a new target for each list, so that no index or value left by one failure
    // reaches the next.
    for (const Strings& lines : broken) {
        Reader in(lines);
        EnvTelecodage e;
        EXPECT_EQ(in.r.LoadTelecodage(&e, &dico, 0), -1) << lines[2] << " " << lines[3];
    }
}

// ---------------------------------------------------------------- actuator tests

TEST_F(ActionReadersTest, ActuatorTestThroughTheEcu) {
    // Type and family together select the ECU route: ecu_test becomes 1 and harness_test stays 0.
    // The trailing line checks that the reader stops right after the end tag.
    Reader in(Cat({{"<testactionneurs>"},
                   Par(12),
                   {"<type>PURGE_INJ", "</type>", "<famille>INJ", "</famille>"},
                   {"</testactionneurs>", "next"}}));
    TestAct t;
    EXPECT_EQ(in.r.LoadTestActionneur(&t, &dico, 0), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
    EXPECT_EQ(Texts(t.texts), Strings({"Check the fuse."}));
    EXPECT_EQ(t.param.text, "PURGE_INJ");
    EXPECT_EQ(t.calculo.Familly, "INJ");
    EXPECT_EQ(t.ecu_test, 1);
    EXPECT_EQ(t.harness_test, 0);
    EXPECT_TRUE(Traced("FONCTION : LoadTestActionneur\n"));
}

TEST_F(ActionReadersTest, SymptomStateActuatorTestOnlyInResultCells) {
    // The lines are identical in both rounds, so the last argument alone decides: the family
    // ETATSYMPTOME is refused with 0 and accepted with 1.
    for (int isRES : {0, 1}) {
        Reader in({"<testactionneurs>", "<type>ETAT", "</type>", "<famille>ETATSYMPTOME", "</famille>",
                   "</testactionneurs>"});
        TestAct t;
        EXPECT_EQ(in.r.LoadTestActionneur(&t, &dico, isRES), isRES ? 1 : -1) << isRES;
    }
}

TEST_F(ActionReadersTest, ActuatorTestOnTheHarness) {
    // One channel is enough for a harness test, and it may be channel b. The attribute numero
    // gives the channel number, the moins line sets to_ground, and the frequency is read as a
    // number, 20 here.
    Reader onlyB({"<testactionneurs>", "<voieb numero=7>", "<moins>", "</moins>", "<frequence>20", "</frequence>",
                  "</voieb>", "</testactionneurs>"});
    TestAct t;
    EXPECT_EQ(onlyB.r.LoadTestActionneur(&t, &dico, 0), 1);
    EXPECT_EQ(t.harness_test, 1);
    EXPECT_EQ(t.ecu_test, 0);
    EXPECT_EQ(t.faisceau.channel_b.channel, 7);
    EXPECT_EQ(t.faisceau.channel_b.to_ground, 1);
    EXPECT_EQ(t.faisceau.channel_b.frequency, 20);
    EXPECT_EQ(t.faisceau.channel_a.channel, -1); // untouched

    // With two channels, a comes before b in the lines, and each numero must land in its own
    // structure: 1 in channel_a, 2 in channel_b.
    Reader both({"<testactionneurs>", "<voiea numero=1>", "<plus>", "</plus>", "</voiea>", "<voieb numero=2>", "<plus>",
                 "</plus>", "</voieb>", "</testactionneurs>"});
    TestAct t2;
    EXPECT_EQ(both.r.LoadTestActionneur(&t2, &dico, 0), 1);
    EXPECT_EQ(t2.faisceau.channel_a.channel, 1);
    EXPECT_EQ(t2.faisceau.channel_b.channel, 2);

    // An actuator test needs something to drive: either a type with its family, or a channel a or
    // b that has a pole. Paragraphs alone do not count.
    const std::vector<Strings> refused = {
        {"<testactionneurs>", "</testactionneurs>"},                   // nothing to drive
        Cat({{"<testactionneurs>"}, Par(12), {"</testactionneurs>"}}), // texts only
        {"<testactionneurs>", "<voiec numero=1>", "<plus>", "</plus>", "</voiec>",
         "</testactionneurs>"},                                                      // no such channel
        {"<testactionneurs>", "<voiea numero=1>", "</voiea>", "</testactionneurs>"}, // no pole
    };
    for (const Strings& lines : refused) {
        Reader in(lines);
        TestAct bad;
        // The last argument is 1 here, so these refusals cannot come from the rule on symptom
        // states, which applies when it is 0.
        EXPECT_EQ(in.r.LoadTestActionneur(&bad, &dico, 1), -1) << lines[1];
    }
}

// The mixed version accepts both end tags, while OLD and DTD_FINALE accept one each. On refusal
// the trace names the tags that would have been accepted: two for DTD_MIXTE, one for the others.
TEST_F(ActionReadersTest, ActuatorTestClosingLineByDtdVersion) {
    struct Case {
        const char* version;
        const char* closing;
        int result;
        // A null pointer means that no check trace may appear; otherwise the text must be found in
        // what this case added.
        const char* trace;
    };
    const std::vector<Case> cases = {
        {"OLD", "</testactionneurs>", 1, nullptr},
        {"OLD", "</testactionneur>", -1, "Pb check  : Balise </testactionneurs>\n"},
        {"DTD_FINALE", "</testactionneur>", 1, nullptr},
        {"DTD_MIXTE", "</testactionneur>", 1, nullptr},
        {"DTD_MIXTE", "</testactionneurs>", 1, nullptr},
        {"DTD_MIXTE", "</exec>", -1, "Pb check  : Balise </testactionneurs> </testactionneur>\n"},
        {"DTD_FINALE", "</exec>", -1, "Pb check  : Balise </testactionneur>\n"},
    };
    for (const Case& c : cases) {
        Dtd(c.version);
        const std::string before = inst.Debug();
        // The opening line keeps the singular form throughout, even where the plural end tag is
        // expected, so the reader does not require the two to match.
        Reader in({"<testactionneur>", "<type>X", "</type>", "<famille>F", "</famille>", c.closing});
        TestAct t;
        EXPECT_EQ(in.r.LoadTestActionneur(&t, &dico, 0), c.result) << c.version << " " << c.closing;
        const std::string added = inst.Debug().substr(before.size());
        if (c.trace)
            EXPECT_NE(added.find(c.trace), std::string::npos) << c.version << " " << c.closing;
        else
            EXPECT_EQ(added.find("Pb check"), std::string::npos) << c.version << " " << c.closing;
    }
}

// ---------------------------------------------------------------- application functions

TEST_F(ActionReadersTest, SpecificOperationReadsItsAttributesAndTest) {
    // Same layout as the accepted element below, except that the first reference value of the test
    // holds a unit line instead of a val line. That single difference makes the whole element
    // fail.
    Reader in(Cat(
        {{"<operationspecifique type=PURGE fonction=PURGE_CIRCUIT>"},
         Par(12),
         Par(13),
         {"<famille>ABS", "</famille>", "<testval type=sup>", "<valeur classe=u>", "<unit>mv", "</unit>", "</valeur>",
          "<valeur classe=u>", "<val>4", "</val>", "</valeur>", "</testval>", "</operationspecifique>", "next"}}));
    // The constructor argument states which element is expected: 3 goes with operationspecifique,
    // 2 with apprentissage and 1 with telecodagemanuel. The reader takes different paths for them,
    // so it must agree with the lines.
    ExecFuncAppli f(3);
    EXPECT_EQ(in.r.LoadExecFuncAppli(&f, &dico, 0), -1); // a test's value holds no unit

    Reader ok(
        Cat({{"<operationspecifique type=PURGE fonction=PURGE_CIRCUIT>"},
             Par(12),
             Par(13),
             {"<famille>ABS", "</famille>", "<testval type=sup>", "<valeur classe=u>", "<val>2", "</val>", "</valeur>",
              "<valeur classe=i>", "<val>4", "</val>", "</valeur>", "</testval>", "</operationspecifique>", "next"}}));
    ExecFuncAppli g(3);
    EXPECT_EQ(ok.r.LoadExecFuncAppli(&g, &dico, 0), 1);
    EXPECT_EQ(ok.r.GetIndex(), ok.Count() - 1);
    // Both values come from the attributes of the opening line: type goes to operation_type and
    // fonction to the parameter. In the other two kinds the parameter is filled from a type line
    // instead.
    EXPECT_EQ(g.operation_type, "PURGE");
    EXPECT_EQ(g.param.text, "PURGE_CIRCUIT");
    EXPECT_EQ(g.calculo.Familly, "ABS");
    EXPECT_EQ(Texts(g.texts), Strings({"Check the fuse.", "Then the relay."}));
    EXPECT_EQ(g.has_test, 1);
    EXPECT_EQ(g.test.test.operateur, "sup");
    // The two values of the test fill Ref1 and Ref2 in document order: 2 first, then 4 with class
    // i, hence CURRENT.
    EXPECT_FLOAT_EQ(g.test.Ref1.value, 2.0f);
    EXPECT_EQ(g.test.Ref2.text, "CURRENT");
    EXPECT_FLOAT_EQ(g.test.Ref2.value, 4.0f);
    // Each trace is searched separately, so the loop checks that they are present and says nothing
    // about their order. The texts are numbered from 0 in them.
    for (const char* trace :
         {"FONCTION : LoadExecFuncAppli\n", "Tag : 3\n\n", "<operationspecifique>\n", "TheTest.Is_Test = TRUE;\n",
          "Nom fonction : PURGE_CIRCUIT\n", "Famille : ABS\n", "Id Texte : 0\n\nTexte : Check the fuse.\n",
          "Id Texte : 1\n\nTexte : Then the relay.\n", "OpSpecifique : PURGE\n"})
        EXPECT_TRUE(Traced(trace)) << trace;
}

TEST_F(ActionReadersTest, SpecificOperationNeedsBothAttributesAndAFamily) {
    // Each list drops one requirement: the fonction attribute, the type attribute, and then the
    // family lines. Any one of them missing is enough for -1.
    const std::vector<Strings> refused = {
        {"<operationspecifique type=PURGE>", "<famille>ABS", "</famille>", "</operationspecifique>"},
        {"<operationspecifique fonction=PURGE_CIRCUIT>", "<famille>ABS", "</famille>", "</operationspecifique>"},
        {"<operationspecifique type=PURGE fonction=P>", "</operationspecifique>"},
    };
    for (const Strings& lines : refused) {
        Reader in(lines);
        ExecFuncAppli f(3);
        EXPECT_EQ(in.r.LoadExecFuncAppli(&f, &dico, 0), -1) << lines[0] << " " << lines[1];
    }
}

TEST_F(ActionReadersTest, LearningAndManualCoding) {
    struct Case {
        int kind;
        Strings lines;
        int result;
        // Set in every case, successes included, because the check below searches for it without
        // testing for null.
        const char* trace;
    };
    // For kinds 1 and 2, type and family are both required, and the trace names the missing one.
    // The end tag must be the element's own: apprentissage closed by telecodagemanuel fails,
    // although that tag is valid for kind 1.
    const std::vector<Case> cases = {
        {1,
         Cat({{"<telecodagemanuel>"},
              Par(12),
              {"<type>TLCD_BSI", "</type>", "<famille>BSI", "</famille>"},
              {"</telecodagemanuel>"}}),
         1, "Nom fonction : TLCD_BSI\n"},
        {2,
         {"<apprentissage>", "<type>APP_PAP", "</type>", "<famille>INJ", "</famille>", "</apprentissage>"},
         1,
         "! operationspecifique\n"},
        {2, {"<apprentissage>", "<famille>INJ", "</famille>", "</apprentissage>"}, -1, "ELSE <type\n"},
        {1, {"<telecodagemanuel>", "<type>T", "</type>", "</telecodagemanuel>"}, -1, "ELSE <famille\n"},
        // Closed by another function's end tag.
        {2,
         {"<apprentissage>", "<type>T", "</type>", "<famille>F", "</famille>", "</telecodagemanuel>"},
         -1,
         "Pb check  : Balise </telecodagemanuel> </apprentissage> </operationspecifique>\n"},
    };
    for (const Case& c : cases) {
        // Without this mark, a trace left by an earlier case could satisfy the search for the
        // current one.
        const std::string before = inst.Debug();
        Reader in(c.lines);
        ExecFuncAppli f(c.kind);
        EXPECT_EQ(in.r.LoadExecFuncAppli(&f, &dico, 0), c.result) << c.lines[0] << " " << c.trace;
        EXPECT_NE(inst.Debug().substr(before.size()).find(c.trace), std::string::npos) << c.trace;
        if (c.result == 1) {
            EXPECT_EQ(in.r.GetIndex(), in.Count());
            // The test and the operation type belong to the specific operation, so for kinds 1 and
            // 2 they keep their initial values.
            EXPECT_EQ(f.has_test, 0);
            EXPECT_EQ(f.operation_type, "");
        }
    }
}

// ---------------------------------------------------------------- context additions

TEST_F(ActionReadersTest, EntryRequest) {
    struct Case {
        Strings lines;
        // Stays at 8 when nbchiffres is absent or not taken. The attribute counts only together
        // with both pictures: with them 4 is stored, without them the same 4 is ignored.
        int digits;
        std::string imgimpl, imgprec, prompt;
    };
    const std::vector<Case> cases = {
        {Cat({{"<saisie nbchiffres=4 imgimpl=a.bmp imgprec=b.bmp>"}, Par(12), {"</saisie>"}}), 4, "a.bmp", "b.bmp",
         "Check the fuse."},
        {{"<saisie>", "</saisie>"}, 8, "", "", ""},
        // Without both pictures the number of digits is not taken either.
        {Cat({{"<saisie nbchiffres=4>"}, Par(13), {"</saisie>"}}), 8, "", "", "Then the relay."},
    };
    for (const Case& c : cases) {
        // Each request is wrapped in a context addition and followed by a stray line, so the index
        // also proves that the outer end tag was consumed.
        Reader in(Cat({{"<ajoutcontexte>"}, c.lines, {"</ajoutcontexte>", "next"}}));
        Ajout_Contexte a;
        EXPECT_EQ(in.r.LoadAjoutContexte(&a, &dico), 1) << c.lines[0];
        EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
        // Has to stop the test on failure, because the checks that follow dereference the pointer.
        ASSERT_TRUE(a.saisie) << c.lines[0];
        EXPECT_EQ(a.saisie->nbchiffres, c.digits) << c.lines[0];
        EXPECT_EQ(a.saisie->imgimpl, c.imgimpl);
        EXPECT_EQ(a.saisie->imgprec, c.imgprec);
        EXPECT_EQ(a.saisie->prompt, c.prompt);
        // A context addition carries one kind of content; reading an entry request must leave the
        // other members unset.
        EXPECT_FALSE(a.liste_type || a.liste_min || a.charge || a.decharge);
    }
}

TEST_F(ActionReadersTest, VehicleTypeListKeepsOrderAndCategories) {
    // The category comes from the group around the type: 0 inside typetourisme, 1 inside
    // typeutilitaire. Both groups share one list, so FOURGON follows BREAK at index 2.
    Reader in({"<ajoutcontexte>", "<listetype>", "<typetourisme>", "<type>BERLINE", "</type>", "<type>BREAK", "</type>",
               "</typetourisme>", "<typeutilitaire>", "<type>FOURGON", "</type>", "</typeutilitaire>", "</listetype>",
               "</ajoutcontexte>"});
    Ajout_Contexte a;
    EXPECT_EQ(in.r.LoadAjoutContexte(&a, &dico), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count());
    ASSERT_TRUE(a.liste_type);
    // The loop below indexes three items and must not run on a shorter list.
    ASSERT_EQ(a.liste_type->GetItemsInContainer(), 3);
    const std::vector<std::pair<std::string, int>> expected = {{"BERLINE", 0}, {"BREAK", 0}, {"FOURGON", 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*a.liste_type)[i]->name, expected[i].first);
        EXPECT_EQ((*a.liste_type)[i]->category, expected[i].second);
        EXPECT_EQ((*a.liste_type)[i]->selected, 0);
    }

    // Empty lists read; a list must be closed before the block ends.
    Reader empty(
        {"<listetype>", "<typetourisme>", "</typetourisme>", "<typeutilitaire>", "</typeutilitaire>", "</listetype>"});
    // The set is passed to two readers in turn. The first adds nothing, so the count of 2 after
    // the second comes from the unclosed list alone.
    SetOfContexte_Items items;
    EXPECT_EQ(empty.r.LoadListeType(&items), 1);
    EXPECT_EQ(items.GetItemsInContainer(), 0);
    Reader open({"<listetype>", "<typetourisme>", "<type>A", "</type>", "<type>B", "</type>"});
    // Running out of lines is a failure, yet the types already read are not taken back: A and B
    // remain in the set. The caller therefore has to look at the result, not at the count.
    EXPECT_EQ(open.r.LoadListeType(&items), -1);
    EXPECT_EQ(open.r.GetIndex(), open.Count());
    EXPECT_EQ(items.GetItemsInContainer(), 2);
}

TEST_F(ActionReadersTest, TypeApprovalChoicesAndLoad) {
    // Two choices in one list: the first has a paragraph and an applicability with two
    // descriptions, the second a paragraph only. Both must be kept, in document order.
    Reader min(Cat({{"<ajoutcontexte>", "<listemin>", "<eltmin>"},
                    Par(12),
                    {"<appl>", "<pour>", "<descr>MIN1", "</descr>", "<descr>MIN2", "</descr>", "</pour>", "</appl>",
                     "</eltmin>", "<eltmin>"},
                    Par(13),
                    {"</eltmin>", "</listemin>", "</ajoutcontexte>"}}));
    Ajout_Contexte a;
    EXPECT_EQ(min.r.LoadAjoutContexte(&a, &dico), 1);
    EXPECT_EQ(min.r.GetIndex(), min.Count());
    ASSERT_TRUE(a.liste_min);
    ASSERT_EQ(a.liste_min->GetItemsInContainer(), 2);
    EXPECT_EQ(Texts(*(*a.liste_min)[0]), Strings({"Check the fuse."}));
    EXPECT_EQ(Texts(*(*a.liste_min)[1]), Strings({"Then the relay."}));
    // One array serves all the queries below. After a successful query it holds exactly the
    // strings of that query: MIN1 and MIN2 first, CLIM alone later.
    StringArray descrs(2, 0, 256);
    EXPECT_EQ(a.liste_min->GetApplicStrings(descrs, 0), 1);
    EXPECT_EQ(Texts(descrs), Strings({"MIN1", "MIN2"}));
    // The second element has no applicability: reported, but the element reads.
    EXPECT_EQ(a.liste_min->GetApplicStrings(descrs, 1), -1);

    // The load keeps an applicability object of its own, queried directly and not through an index
    // as in the list of choices.
    Reader charge({"<ajoutcontexte>", "<charge>", "<appl>", "<pour>", "<descr>CLIM", "</descr>", "</pour>", "</appl>",
                   "</charge>", "</ajoutcontexte>"});
    Ajout_Contexte b;
    EXPECT_EQ(charge.r.LoadAjoutContexte(&b, &dico), 1);
    ASSERT_TRUE(b.charge);
    EXPECT_EQ(b.charge->GetFirstStrings(descrs), 1);
    EXPECT_EQ(Texts(descrs), Strings({"CLIM"}));

    Reader decharge({"<ajoutcontexte>", "<decharge>", "</decharge>", "</ajoutcontexte>"});
    Ajout_Contexte c;
    EXPECT_EQ(decharge.r.LoadAjoutContexte(&c, &dico), 1);
    // Unlike the other parts, this one is a plain flag with no object behind it, so it is compared
    // with 1.
    EXPECT_EQ(c.decharge, 1);
    EXPECT_FALSE(c.saisie || c.liste_type || c.liste_min || c.charge);

    // Anything else adds nothing; the closing line may be the element's full name.
    Reader other({"<ajoutcontexte>", "</ajoutcontexte>"});
    Ajout_Contexte d;
    // An empty addition is a success, so a result of 1 does not mean that something was added;
    // IsNotEmpty tells the difference.
    EXPECT_EQ(other.r.LoadAjoutContexte(&d, &dico), 1);
    EXPECT_EQ(d.IsNotEmpty(), 0);
}

TEST_F(ActionReadersTest, FaultyApplicabilityOfATypeApprovalChoice) {
    // The loader's fault does not count; where it stops does: on "</eltmin" the element reads,
    // anywhere else the element fails and is freed.
    const std::vector<std::pair<Strings, int>> cases = {
        {{"<appl>", "<pour>", "<descr>X", "</eltmin>", "</listemin>"}, 1},
        {{"<appl>", "<pour>", "<descr>X", "<autre>", "</eltmin>", "</listemin>"}, -1},
    };
    for (const auto& [appl, result] : cases) {
        // The list is read directly, without the context addition around it, so the result is that
        // of LoadListeMin itself.
        Reader in(Cat({{"<listemin>", "<eltmin>"}, Par(12), appl}));
        SetTypeMin set;
        EXPECT_EQ(in.r.LoadListeMin(&set, &dico), result) << appl[3];
        // A failed choice must not stay in the set, otherwise callers would meet an element that
        // was freed.
        EXPECT_EQ(set.GetItemsInContainer(), result == 1 ? 1 : 0);
    }
}

// ---------------------------------------------------------------- country choice, HTML page

TEST_F(ActionReadersTest, CountryChoiceKeepsDocumentOrder) {
    // Three countries in an order that is not alphabetical, so a sorted list would be noticed.
    Reader in({"<choixpays>", "<pays>FRANCE", "</pays>", "<pays>ITALIE", "</pays>", "<pays>ESPAGNE", "</pays>",
               "</choixpays>", "next"});
    TCellContent content;
    EXPECT_EQ(in.r.LoadChoixPays(&content), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
    EXPECT_EQ(content.ChoixPays, 1);
    EXPECT_EQ(Texts(content.ListePays), Strings({"FRANCE", "ITALIE", "ESPAGNE"}));
    // The separator follows every country, the last one included, hence the comma and space before
    // the line end.
    EXPECT_TRUE(Traced("Exec_Textual_Methods::LoadChoixPays\nFRANCE, ITALIE, ESPAGNE, \n"));

    const std::vector<Strings> faulty = {
        {"<choixpays>", "<pays>FRANCE", "<pays>ITALIE", "</pays>", "</choixpays>"}, // a country without "</pays"
        {"<choixpays>", "<pays>FRANCE", "</pays>"},                                 // no "</choixpays"
        {"<choixpays>", "<pays>FRANCE"},
    };
    for (const Strings& lines : faulty) {
        Reader bad(lines);
        TCellContent c;
        EXPECT_EQ(bad.r.LoadChoixPays(&c), -1) << lines.size();
        // Failure leaves no partial result: the flag stays 0 and the list is empty, even though
        // FRANCE stands complete before the fault in the second list.
        EXPECT_EQ(c.ChoixPays, 0);
        EXPECT_EQ(c.ListePays.GetItemsInContainer(), 0);
        EXPECT_LE(bad.r.GetIndex(), bad.Count());
    }
}

TEST_F(ActionReadersTest, HtmlPageFromItsAttributes) {
    TCellContent content;
    // A page is already in place, so the checks below show that reading replaces it instead of
    // keeping the old name.
    content.FichierHTML = std::make_unique<CHtmlFile>("ancienne.htm");
    Reader in({"<htm fichier=page.htm libelle=\"freins\" titreecran=\"essai\" sstitre=\"detail\">", "</htm>", "next"});
    EXPECT_EQ(in.r.LoadHTMLFile(&content), 1);
    EXPECT_EQ(in.r.GetIndex(), 2);
    EXPECT_EQ(content.HtmlFile, 1);
    ASSERT_TRUE(content.FichierHTML);
    EXPECT_EQ(content.FichierHTML->getNomFichier(), "page.htm");
    // Label and screen title are turned into capitals, while the subtitle keeps its case. The
    // quotes around the attribute values are dropped.
    EXPECT_EQ(content.FichierHTML->getLibelle(), "FREINS");
    EXPECT_EQ(content.FichierHTML->getTitreEcran(), "ESSAI");
    EXPECT_EQ(content.FichierHTML->getSSTitre(), "detail");
    EXPECT_EQ(content.FichierHTML->getTexteEncode(), "");

    // Read into the same content as before. The label comes back empty instead of FREINS, so a new
    // page takes nothing over from the one it replaces.
    Reader encoded({"<htm fichier=p2.htm>", "<encodedtext>@T abc", "</encodedtext>", "</htm>"});
    EXPECT_EQ(encoded.r.LoadHTMLFile(&content), 1);
    EXPECT_EQ(content.FichierHTML->getNomFichier(), "p2.htm");
    EXPECT_EQ(content.FichierHTML->getLibelle(), "");
    EXPECT_EQ(content.FichierHTML->getTexteEncode(), "@T abc");
    EXPECT_TRUE(Traced("Exec_Textual_Methods::LoadEncodedText\n"));
}

// ---------------------------------------------------------------- system diagnosis

TEST_F(ActionReadersTest, SystemDiagnosisLaunch) {
    // Fixed order: paragraph, family, function, end tag. The function text comes from the descr
    // line nested inside it and keeps its lower-case letters.
    Reader in(Cat({{"<zavuzev>"},
                   Par(12),
                   {"<famille>ABS", "</famille>", "<fonction>", "<descr>Freinage", "</descr>", "</fonction>",
                    "</zavuzev>", "next"}}));
    LanceZAVUZEV z;
    EXPECT_EQ(in.r.LoadZavuzev(&z, &dico), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count() - 1);
    EXPECT_EQ(Texts(z.texte), Strings({"Check the fuse."}));
    EXPECT_EQ(z.famille, "ABS");
    EXPECT_EQ(z.fonction, "Freinage");

    // The paragraph alone is enough; family and function may both be left out, and the family then
    // stays empty.
    Reader bare(Cat({{"<zavuzev>"}, Par(13), {"</zavuzev>"}}));
    LanceZAVUZEV b;
    EXPECT_EQ(bare.r.LoadZavuzev(&b, &dico), 1);
    EXPECT_EQ(b.famille, "");

    // Optional parts must still be complete when present: a function needs its descr line and its
    // own end tag, and a family needs its end tag. The paragraph cannot be skipped.
    const std::vector<Strings> faulty = {
        {"<zavuzev>", "<famille>ABS", "</famille>", "</zavuzev>"},                           // second line no paragraph
        Cat({{"<zavuzev>"}, Par(12), {"<fonction>", "</fonction>", "</zavuzev>"}}),          // function without descr
        Cat({{"<zavuzev>"}, Par(12), {"<fonction>", "<descr>X", "</descr>", "</zavuzev>"}}), // "</fonction" missing
        Cat({{"<zavuzev>"}, Par(12), {"<famille>ABS", "</zavuzev>"}}),
    };
    for (const Strings& lines : faulty) {
        Reader bad(lines);
        LanceZAVUZEV f;
        EXPECT_EQ(bad.r.LoadZavuzev(&f, &dico), -1) << lines.size();
    }
}

// Unlike the system diagnosis, where only the paragraph is required, this element needs both the
// paragraph and the type, and it must end with its own tag.
TEST_F(ActionReadersTest, SymptomState) {
    Reader in(Cat({{"<etatsymptome>"}, Par(12), {"<type>INTERMITTENT", "</type>", "</etatsymptome>"}}));
    EtatSymptomeZAVUZEV e;
    EXPECT_EQ(in.r.LoadEtatSymptome(&e, &dico), 1);
    EXPECT_EQ(in.r.GetIndex(), in.Count());
    EXPECT_EQ(Texts(e.texte), Strings({"Check the fuse."}));
    EXPECT_EQ(e.type, "INTERMITTENT");

    const std::vector<Strings> faulty = {
        Cat({{"<etatsymptome>"}, Par(12), {"</etatsymptome>"}}),     // no "<type"
        {"<etatsymptome>", "<type>X", "</type>", "</etatsymptome>"}, // no paragraph
        Cat({{"<etatsymptome>"}, Par(12), {"<type>X", "</type>", "</zavuzev>"}}),
    };
    for (const Strings& lines : faulty) {
        Reader bad(lines);
        EtatSymptomeZAVUZEV f;
        EXPECT_EQ(bad.r.LoadEtatSymptome(&f, &dico), -1) << lines.size();
    }
}

TEST_F(ActionReadersTest, IndependentMeasurement) {
    Reader in({"<mesuautonome>", "</mesuautonome>", "</partdiag>"});
    MesureAutonome m;
    EXPECT_EQ(in.r.LoadMesuAutonome(&m), 1);
    EXPECT_EQ(in.r.GetIndex(), 2);
    // This text is nowhere in the lines: the reader supplies it itself when the empty element is
    // accepted.
    EXPECT_EQ(Texts(m.GetListe()), Strings({"Appli Indépendante."}));

    // The end tag must come directly after the opening line. A line in between or a missing end
    // tag fails, and the fixed text is then not added.
    for (const Strings& lines : {Strings{"<mesuautonome>", "<par>", "</mesuautonome>"}, Strings{"<mesuautonome>"}}) {
        Reader bad(lines);
        MesureAutonome f;
        EXPECT_EQ(bad.r.LoadMesuAutonome(&f), -1);
        EXPECT_EQ(f.GetListe().GetItemsInContainer(), 0);
    }
}

// ---------------------------------------------------------------- elements cut by the end of the block

// Each reader reads its whole element and stops after it; cut after any of its lines, the element
// fails without leaving the block; without any one of its lines, it never leaves the block either.
// These elements are written by people.
TEST_F(ActionReadersTest, EveryElementCutAtTheEndOfTheBlockFails) {
    struct Case {
        const char* name;
        Strings lines;
        // Hides the type each reader fills. Every function below creates its target inside the
        // call, so one cut cannot pass values on to the next.
        ReaderCall read;
    };
    const std::vector<Case> cases = {
        {"telecodage", kTelecodage,
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             EnvTelecodage p;
             return r.LoadTelecodage(&p, d, 0);
         }},
        {"testactionneurs ecu",
         Cat({{"<testactionneurs>"},
              Par(12),
              {"<type>X", "</type>", "<famille>F", "</famille>", "</testactionneurs>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             TestAct p;
             // Called with 1 as the last argument, the more permissive setting for families, so a
             // failed cut is due to the missing lines.
             return r.LoadTestActionneur(&p, d, 1);
         }},
        {"testactionneurs harness",
         {"<testactionneurs>", "<voiea numero=1>", "<plus>", "</plus>", "<trig>", "</trig>", "<rapport>30",
          "</rapport>", "</voiea>", "<voieb numero=2>", "<moins>", "</moins>", "</voieb>", "</testactionneurs>"},
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             TestAct p;
             return r.LoadTestActionneur(&p, d, 1);
         }},
        {"operationspecifique",
         Cat({{"<operationspecifique type=A fonction=B>"},
              Par(12),
              {"<famille>F", "</famille>", "<testval type=inf>", "<valeur classe=u>", "<val>1", "</val>", "</valeur>",
               "</testval>", "</operationspecifique>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             // Kind 3 must match the operationspecifique lines above; with another kind the whole
             // element would not read and the cuts would prove nothing.
             ExecFuncAppli p(3);
             return r.LoadExecFuncAppli(&p, d, 0);
         }},
        {"apprentissage",
         Cat({{"<apprentissage>"}, Par(12), {"<type>T", "</type>", "<famille>F", "</famille>", "</apprentissage>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             ExecFuncAppli p(2);
             return r.LoadExecFuncAppli(&p, d, 0);
         }},
        {"saisie",
         Cat({{"<ajoutcontexte>", "<saisie nbchiffres=3 imgimpl=a imgprec=b>"},
              Par(12),
              {"</saisie>", "</ajoutcontexte>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             Ajout_Contexte p;
             return r.LoadAjoutContexte(&p, d);
         }},
        {"listemin",
         Cat({{"<ajoutcontexte>", "<listemin>", "<eltmin>"},
              Par(12),
              {"<appl>", "<pour>", "<descr>M", "</descr>", "</pour>", "</appl>", "</eltmin>", "</listemin>",
               "</ajoutcontexte>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             Ajout_Contexte p;
             return r.LoadAjoutContexte(&p, d);
         }},
        {"charge",
         {"<ajoutcontexte>", "<charge>", "<appl>", "<pour>", "<descr>C", "</descr>", "</pour>", "</appl>", "</charge>",
          "</ajoutcontexte>"},
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             Ajout_Contexte p;
             return r.LoadAjoutContexte(&p, d);
         }},
        {"decharge",
         {"<ajoutcontexte>", "<decharge>", "</decharge>", "</ajoutcontexte>"},
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             Ajout_Contexte p;
             return r.LoadAjoutContexte(&p, d);
         }},
        {"listetype",
         {"<ajoutcontexte>", "<listetype>", "<typetourisme>", "<type>A", "</type>", "</typetourisme>",
          "<typeutilitaire>", "<type>B", "</type>", "</typeutilitaire>", "</listetype>", "</ajoutcontexte>"},
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             Ajout_Contexte p;
             return r.LoadAjoutContexte(&p, d);
         }},
        {"choixpays",
         {"<choixpays>", "<pays>FRANCE", "</pays>", "</choixpays>"},
         [](Exec_Textual_Methods& r, TDictionnaire**) {
             TCellContent p;
             return r.LoadChoixPays(&p);
         }},
        {"htm",
         {"<htm fichier=a.htm>", "<encodedtext>x", "</encodedtext>", "</htm>"},
         [](Exec_Textual_Methods& r, TDictionnaire**) {
             TCellContent p;
             return r.LoadHTMLFile(&p);
         }},
        {"zavuzev",
         Cat({{"<zavuzev>"},
              Par(12),
              {"<famille>F", "</famille>", "<fonction>", "<descr>D", "</descr>", "</fonction>", "</zavuzev>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             LanceZAVUZEV p;
             return r.LoadZavuzev(&p, d);
         }},
        {"etatsymptome", Cat({{"<etatsymptome>"}, Par(12), {"<type>T", "</type>", "</etatsymptome>"}}),
         [](Exec_Textual_Methods& r, TDictionnaire** d) {
             EtatSymptomeZAVUZEV p;
             return r.LoadEtatSymptome(&p, d);
         }},
        {"mesuautonome",
         {"<mesuautonome>", "</mesuautonome>"},
         [](Exec_Textual_Methods& r, TDictionnaire**) {
             MesureAutonome p;
             return r.LoadMesuAutonome(&p);
         }},
    };
    for (const Case& c : cases) {
        // The uncut element is read first and must end exactly at Count. Without this proof that
        // the sample is valid, the failures of its shortened forms would mean little.
        Reader whole(c.lines);
        EXPECT_EQ(c.read(whole.r, &dico), 1) << c.name;
        EXPECT_EQ(whole.r.GetIndex(), whole.Count()) << c.name;
        // Runs from 0, an empty block, to one line short of the full element. The two lines of
        // mesuautonome give cuts of 0 and 1 lines; the 26 of telecodage give 0 to 25.
        for (size_t n = 0; n < c.lines.size(); ++n) {
            Reader cut(Strings(c.lines.begin(), c.lines.begin() + static_cast<long>(n)));
            EXPECT_EQ(c.read(cut.r, &dico), -1) << c.name << " cut to " << n << " lines";
            // The index may stop anywhere up to Count, depending on where the lines ran out. A
            // higher value would mean that the reader had stepped past the end of its block.
            EXPECT_LE(cut.r.GetIndex(), cut.Count()) << c.name << " cut to " << n << " lines";
            // Without one of its lines, the element reads or fails, inside the block.
            Strings gap = c.lines;
            // Drops a single line and keeps those after it. For the last n this gives the same
            // lines as the cut, so there the result has to be -1 again.
            gap.erase(gap.begin() + static_cast<long>(n));
            Reader missing(gap);
            const int result = c.read(missing.r, &dico);
            // Some lines are optional and others are not, so either result is allowed here; what
            // matters is that the reader returns one of its two values and stays within the block.
            EXPECT_TRUE(result == 1 || result == -1) << c.name << " without line " << n;
            EXPECT_LE(missing.r.GetIndex(), missing.Count()) << c.name << " without line " << n;
        }
    }
}
