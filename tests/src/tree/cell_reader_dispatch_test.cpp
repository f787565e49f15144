/*
 * Feeds small marked-up cell bodies to Textual_Methods and checks what ends up in the
 * TCellContent. The fixture wraps the lines in a block, runs a new reader from index 0, and keeps
 * the content and the final index for the checks. A result of 1 means the body was read, 0 is seen
 * for a menu body without items, and -1 is a failure, after which some fields may already be
 * filled. Side effects are checked too: error output, debug trace and message boxes. The setup
 * text decides which parameter tags are accepted, so it has to be written before the load it
 * concerns.
 */
#include "tree/ExecTextualMethods.h"

#include "base/Bounds.h"
#include "base/CModeRZ2000.h"
#include "base/Dictionnaire.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "cards/ContexteItems.h"
#include "cards/LectPar.h"
#include "cards/TestAct.h"
#include "cards/UsualDisplay.h"
#include "support/installation.h"
#include "support/sgml.h"
#include "support/strings.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Exec.h"
#include "tree/MesureAutonome.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class TestDico : public TDictionnaire {
public:
    // Knows phrases 12 and 13 only; another number gives an empty string. The phrases have no
    // capital or full stop, so "Check the fuse." in the tests shows that the reader adds both.
    std::string GetPhrase(long number) override {
        static const std::map<long, std::string> phrases = {{12, "check the fuse"}, {13, "then the relay"}};
        const auto found = phrases.find(number);
        return found == phrases.end() ? std::string() : found->second;
    }
};

// A cell body between "<act ...>" and "</act>".
Strings Act(const Strings& body) { return Cat({{"<act poslig=1 poscol=2 destl=2 destc=2>"}, body, {"</act>"}}); }

// Takes four lines for each paragraph, which matters wherever a test checks the final index.
Strings Paragraph(int code) { return {"<par>", "<phrase code=" + std::to_string(code) + ">", "</phrase>", "</par>"}; }

// Opening and closing lines are separate arguments so that a test can also close the element with
// the wrong tag.
Strings LectureParam(const char* open, const char* close, const char* value) {
    return {
        open, "<valeur classe=u>", std::string("<val>") + value, "</val>", "</valeur>", "<famille>INJ", "</famille>",
        close};
}

// A section that applies to a fresh context ("NON_MUX") or not ("ABS").
Strings PartDiag(bool applies, const Strings& body) {
    return Cat({{"<partdiag>", "<appl>", "<pour>", applies ? "<descr>NON_MUX" : "<descr>ABS", "</descr>", "</pour>",
                 "</appl>"},
                body,
                {"</partdiag>"}});
}

class CellReaderDispatchTest : public InstallationTest {
protected:
    void TearDown() override {
        // Keep this order: the context is destroyed while the CModeRZ2000 instance still exists.
        m_pContexte.reset();
        CModeRZ2000::FreeInstance();
    }

    // Reads the body into a fresh content; the lines stay alive with the fixture.
    int Load(const Strings& lines, int isRES = 0) {
        // Both the block and the content are replaced at each load, so pointers into the content
        // of an earlier load are no longer valid.
        m_Block = std::make_unique<SgmlBlock>(lines);
        content = std::make_unique<TCellContent>();
        // The context is made once and then reused by the later loads of the same test, unlike the
        // content. A body that changed it would be felt by the next one.
        if (!m_pContexte) m_pContexte = std::make_unique<Contexte>();
        Textual_Methods reader;
        reader.SetIndex(0);
        reader.SetBlock(m_Block->get());
        const int result = reader.Load(content.get(), m_pContexte.get(), &dico, isRES);
        // Copied out now because the reader is local to this call.
        index = reader.GetIndex();
        return result;
    }

    // Records the error output while the test runs.
    void RecordErrors() {
        // The old capture is destroyed before the new one is built. With the assignment alone the
        // new one would be built first, and the two captures would overlap and be undone in the
        // wrong order.
        m_pCapture.reset();
        m_pCapture = std::make_unique<ErrorCapture>();
    }
    // Needs an earlier RecordErrors in the same test, since the capture pointer is null until
    // then.
    const std::string& Errors() const { return m_pCapture->text; }

    std::unique_ptr<TCellContent> content;
    int index = 0;
    TestDico dictionnaire;
    // A separate pointer is needed because Load is given the address of a dictionary pointer, not
    // of the dictionary.
    TDictionnaire* dico = &dictionnaire;

private:
    std::unique_ptr<SgmlBlock> m_Block;
    std::unique_ptr<Contexte> m_pContexte;
    std::unique_ptr<ErrorCapture> m_pCapture;
};
} // namespace

TEST_F(CellReaderDispatchTest, ParagraphsAndListsGoToTheTextOnce) {
    EXPECT_EQ(Load(Act(Cat({Paragraph(12), Paragraph(13)}))), 1);
    EXPECT_EQ(Texts(content->Texte.Lines), (Strings{"Check the fuse.", "Then the relay."}));
    // Each raw twin stands once, as each line does.
    EXPECT_EQ(Texts(content->Texte.Lines.GetRawStrings()), (Strings{"$PH$12", "$PH$13"}));
    EXPECT_EQ(content->Texte.GetNbFormats(), 2);
    // The opening line is index 0, the two paragraphs take 1 to 4 and 5 to 8, so the closing line
    // is 9.
    EXPECT_EQ(index, 9) << "stops on the closing line";

    // A line that begins with "<lis" and goes on is a list.
    EXPECT_EQ(Load(Act({"<liste>", "</lis>"})), 1);
}

TEST_F(CellReaderDispatchTest, EndOfBodyEmptyBodyAndMenus) {
    // Without its closing line the body is read to the end of its block.
    EXPECT_EQ(Load({"<act poslig=1 poscol=1>", "<vide>", "</vide>"}), 1);
    EXPECT_EQ(content->Vide, 1);
    // Three lines were given, so the index stands one past the last of them.
    EXPECT_EQ(index, 3);

    EXPECT_EQ(Load({}), -1);

    // A menu body is read by the menu reader only.
    EXPECT_EQ(Load({"<mlien>", "<mitem nomfich=A>", "<par>", "</par>", "</mitem>", "</mlien>"}), 1);
    ASSERT_TRUE(content->Menu);
    // Without an item the result is 0, not -1. Vide staying at 0 shows that the usual handling of
    // "<vide>" never ran for this body.
    EXPECT_EQ(Load({"<mlien>", "<vide>", "</vide>"}), 0);
    EXPECT_EQ(content->Vide, 0);
}

TEST_F(CellReaderDispatchTest, UnknownLinesAreReportedAndSkipped) {
    RecordErrors();
    // An unknown line is not a failure: it is reported, the next line is tried, and the paragraph
    // behind it still gives its text.
    EXPECT_EQ(Load(Act(Cat({{"<inconnu x=1>"}, Paragraph(12)}))), 1);
    EXPECT_EQ(Errors(), "Marker: <inconnu x=1> unknown. \n");
    EXPECT_EQ(content->Texte.Lines.GetItemsInContainer(), 1);
}

TEST_F(CellReaderDispatchTest, OneLineElements) {
    struct Case {
        Strings lines;
        std::function<bool(const TCellContent&)> check;
    };
    // Some rows show defaults and precedence. Without a type, "<demandeassistance>" gives "DA" and
    // "<fichequalite>" counts as an input form. Of two "<aide>" elements the later one wins, so
    // "AIDE2" is left.
    const std::vector<Case> cases = {
        {{"<vide>", "</vide>"}, [](const TCellContent& c) { return c.Vide == 1; }},
        {{"<visumemotep>", "</visumemotep>"}, [](const TCellContent& c) { return c.VisuMemoTep == 1; }},
        {{"<test_batterie>", "</test_batterie>"}, [](const TCellContent& c) { return c.TestBatterie == 1; }},
        {{"<configtelecodageauto>", "</configtelecodageauto>"},
         [](const TCellContent& c) { return c.ConfigTelecodageAuto == 1; }},
        {{"<majdistance>", "</majdistance>"}, [](const TCellContent& c) { return c.MajDistance == 1; }},
        {{"<SaisieIdPDV>", "</SaisieIdPDV>"}, [](const TCellContent& c) { return c.SaisieIdPDV == 1; }},
        {{"<SaisieIdClient>", "</SaisieIdClient>"}, [](const TCellContent& c) { return c.SaisieIdClient == 1; }},
        {{"<ecraninfo>", "</ecraninfo>"}, [](const TCellContent& c) { return c.EcranInfo == 1; }},
        {{"<inet link=\"http://x/y\">", "</inet>"}, [](const TCellContent& c) { return c.LienInet == "http://x/y"; }},
        {{"<demandeassistance>", "</demandeassistance>"},
         [](const TCellContent& c) { return c.TypeDemandeAssistance == "DA"; }},
        {{"<demandeassistance type=\"DI\">", "</demandeassistance>"},
         [](const TCellContent& c) { return c.TypeDemandeAssistance == "DI"; }},
        {{"<fichequalite>", "</fichequalite>"},
         [](const TCellContent& c) { return c.FicheQualiteSaisie == 1 && c.FicheQualiteAutre == 0; }},
        {{"<fichequalite type=\"consult\">", "</fichequalite>"},
         [](const TCellContent& c) { return c.FicheQualiteSaisie == 0 && c.FicheQualiteAutre == 1; }},
        {{"<vehinterne veh=ZB9 prise16v=oui>", "</vehinterne>"},
         [](const TCellContent& c) { return c.VehInterne == 1 && c.Veh == "ZB9" && c.Prise16V == 1; }},
        {{"<vehinterne veh=ZB9 prise16v=non>", "</vehinterne>"},
         [](const TCellContent& c) { return c.VehInterne == 1 && c.Prise16V == 0; }},
        {{"<memoris>", "</memoris>", "<imprim>", "</imprim>", "<langue>", "</langue>", "<desactiv>", "</desactiv>"},
         [](const TCellContent& c) {
             // Four markers in one body add up instead of replacing each other, and the trace
             // marker, which was not given, stays at 0.
             return c.m_bMemoris == 1 && c.m_bImprim == 1 && c.m_bLangue == 1 && c.m_bDesactiv == 1 && c.m_bTrace == 0;
         }},
        {{"<trace type=DEBUT>", "</trace>"}, [](const TCellContent& c) { return c.m_bTrace == 1 && c.m_nEtat == 1; }},
        {{"<trace type=FIN>", "</trace>"}, [](const TCellContent& c) { return c.m_bTrace == 1 && c.m_nEtat == 0; }},
        {{"<aide nomfich=AIDE1>", "</aide>", "<aide nomfich=AIDE2>", "</aide>"},
         [](const TCellContent& c) { return c.Aide && c.Aide->texte == "AIDE2"; }},
        {{"<lance type=RZMESURE>", "</lance>"}, [](const TCellContent& c) { return c.Flag == 1; }},
    };
    for (const Case& c : cases) {
        // The paragraph behind the element is the probe: a handler that left the index on the
        // wrong line would lose it or fail on it. The assertion ends the test at the first bad
        // row, so later rows are then not run.
        ASSERT_EQ(Load(Act(Cat({c.lines, Paragraph(12)}))), 1) << c.lines[0];
        EXPECT_TRUE(c.check(*content)) << c.lines[0];
        EXPECT_EQ(content->Texte.Lines.GetItemsInContainer(), 1) << c.lines[0] << ": the reading goes on";
    }
}

// An attribute read between quotes but written without them is read cut short ("aisie>"); the
// debug trace names it, and a quoted one says nothing.
TEST_F(CellReaderDispatchTest, AnUnquotedAttributeIsToldInTheDebugTrace) {
    struct Case {
        Strings lines;
        const char* told; // the trace line, or null when nothing is told
        std::function<bool(const TCellContent&)> check;
    };
    // The value is taken as if a quote stood on each side: the first character is dropped and the
    // final ">" is kept, so URLVESK> is read as "RLVESK>". In the same way "aisie>" no longer
    // matches "saisie" and sets FicheQualiteAutre instead. The "<pvn" row checks the trace only,
    // as its predicate is always true.
    const std::vector<Case> cases = {
        {{"<fichequalite type=saisie>", "</fichequalite>"},
         "Attribut type sans guillemets, valeur mal lue : <fichequalite type=saisie>",
         [](const TCellContent& c) { return c.FicheQualiteAutre == 1; }},
        {{"<fichequalite type=\"saisie\">", "</fichequalite>"},
         nullptr,
         [](const TCellContent& c) { return c.FicheQualiteSaisie == 1; }},
        {{"<fichequalite>", "</fichequalite>"},
         nullptr,
         [](const TCellContent& c) { return c.FicheQualiteSaisie == 1; }},
        {{"<inet link=URLVESK>", "</inet>"},
         "Attribut link sans guillemets, valeur mal lue : <inet link=URLVESK>",
         [](const TCellContent& c) { return c.LienInet == "RLVESK>"; }},
        {{"<demandeassistance type=CRI>", "</demandeassistance>"},
         "Attribut type sans guillemets, valeur mal lue : <demandeassistance type=CRI>",
         [](const TCellContent& c) { return c.TypeDemandeAssistance == "RI>"; }},
        {{"<pvn action=lancer>", "</pvn>"},
         "Attribut action sans guillemets, valeur mal lue : <pvn action=lancer>",
         [](const TCellContent&) { return true; }},
        {{"<surequipement operation=\"avantmontage\" lcdv=0PX>", "</surequipement>"},
         "Attribut lcdv sans guillemets, valeur mal lue : <surequipement operation=\"avantmontage\" lcdv=0PX>",
         [](const TCellContent& c) { return c.OperationSurequipement == "avantmontage"; }},
    };
    for (const Case& c : cases) {
        // The debug trace grows over the whole test, so its length before the load is used to cut
        // off what earlier rows wrote.
        const std::string before = inst.Debug();
        ASSERT_EQ(Load(Act(Cat({c.lines, Paragraph(12)}))), 1) << c.lines[0];
        EXPECT_TRUE(c.check(*content)) << c.lines[0];
        const std::string debug = inst.Debug().substr(before.size());
        // With nothing to tell, the search is for the common part of the message, so a warning
        // about any attribute would fail the row.
        if (c.told)
            EXPECT_NE(debug.find(std::string(c.told) + "\n"), std::string::npos) << debug;
        else
            EXPECT_EQ(debug.find("sans guillemets"), std::string::npos) << debug;
    }
}

TEST_F(CellReaderDispatchTest, FaultyOneLineElementsFailTheBody) {
    struct Case {
        Strings body;
        // What must hold in the content after the failure, since a failed load does not undo the
        // fields already set.
        std::function<bool(const TCellContent&)> left;
    };
    // For example "<vide>" followed by "<par>" fails but leaves Vide at 1, while "<test_batterie>"
    // followed by "<par>" leaves TestBatterie at 0. In the two trace rows the closing line is
    // right and it is the type, unknown or absent, that fails the body, with m_bTrace already set.
    const std::vector<Case> cases = {
        // Flags set before the closing check stay; those set after it do not.
        {{"<vide>", "<par>"}, [](const TCellContent& c) { return c.Vide == 1; }},
        {{"<test_batterie>", "<par>"}, [](const TCellContent& c) { return c.TestBatterie == 0; }},
        {{"<configtelecodageauto>", "</config>"}, [](const TCellContent& c) { return c.ConfigTelecodageAuto == 0; }},
        {{"<trace type=AUTRE>", "</trace>"}, [](const TCellContent& c) { return c.m_bTrace == 1; }},
        {{"<trace>", "</trace>"}, [](const TCellContent& c) { return c.m_bTrace == 1; }},
        {{"<surequipement>", "</surequipement>"},
         [](const TCellContent& c) { return c.OperationSurequipement.empty(); }},
        {{"<img>", "</img>"}, [](const TCellContent& c) { return c.Images.GetItemsInContainer() == 0; }},
        {{"<lance>"}, [](const TCellContent& c) { return c.Flag == 0; }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(Act(c.body)), -1) << c.body[0];
        EXPECT_TRUE(c.left(*content)) << c.body[0];
        // Cut at the end of the block.
        EXPECT_EQ(Load({"<act>", c.body[0]}), -1) << c.body[0];
    }
}

TEST_F(CellReaderDispatchTest, SectionsAreKeptOrSkippedByTheirApplicability) {
    // The section that does not apply is skipped whole, its nested sections included.
    const Strings body = Cat({PartDiag(false, Cat({{"<vide>", "</vide>"}, PartDiag(true, Paragraph(13))})),
                              PartDiag(true, Cat({Paragraph(12), PartDiag(false, {"<majdistance>"})}))});
    // The skip has to pair nested section tags: if it stopped at the first "</partdiag>", the rest
    // of the outer section would be read as part of the body. Phrase 13 must not appear although
    // its own section applies. The lone "<majdistance>" does no harm, as skipped lines are not
    // checked for their closing tag.
    EXPECT_EQ(Load(Act(body)), 1);
    EXPECT_EQ(content->Vide, 0);
    EXPECT_EQ(content->MajDistance, 0);
    EXPECT_EQ(Texts(content->Texte.Lines), (Strings{"Check the fuse."}));

    // A body that ends inside a skipped section fails.
    Strings cut = PartDiag(false, Paragraph(12));
    // Takes off the section's own closing line; no "</act>" is added below either, so the skip
    // runs into the end of the block.
    cut.pop_back();
    EXPECT_EQ(Load(Cat({{"<act>"}, cut})), -1);
    // A section without its applicability block fails.
    EXPECT_EQ(Load(Act({"<partdiag>", "<vide>", "</vide>", "</partdiag>"})), -1);
    // A faulty applicability block fails.
    EXPECT_EQ(Load(Act({"<partdiag>", "<appl>", "<pour>", "</partdiag>"})), -1);

    // Two applicable sections give two parameter readings: the warnings, and the second one's
    // values in the payload of the first.
    RecordErrors();
    EXPECT_EQ(Load(Act(Cat({PartDiag(true, LectureParam("<lectureparam>", "</lectureparam>", "1")),
                            PartDiag(true, LectureParam("<lectureparam>", "</lectureparam>", "2"))}))),
              1);
    ASSERT_TRUE(content->ExecDatas.LectPar);
    EXPECT_FLOAT_EQ(content->ExecDatas.LectPar->value.value, 2.0f);
    // The warnings are written with no separator between them, so they run together in the
    // captured text.
    EXPECT_EQ(Errors(), "SGML PART MANY LECT PAR WITH CORRECT APPLTHE FORMER LECT PAR AVAILABLE IS DESTROYED"
                        "WARNING THE DOCUMENTATION IS FALSE");
}

TEST_F(CellReaderDispatchTest, AnExecutionBlockReplacesTheEarlierPayloads) {
    const Strings zone = {"<exec>", "<lecturezi>", "<famille>INJ", "</famille>", "</lecturezi>", "</exec>"};
    // The order of the elements matters: the parameter reading comes first and is lost when the
    // execution block starts from empty payloads. The paragraph after it shows that reading goes
    // on normally.
    EXPECT_EQ(Load(Act(Cat({LectureParam("<lectureparam>", "</lectureparam>", "1"), zone, Paragraph(12)}))), 1);
    EXPECT_FALSE(content->ExecDatas.LectPar) << "emptied by the execution block";
    ASSERT_TRUE(content->ExecDatas.LectureZi);
    EXPECT_EQ(content->ExecDatas.LectureZi->calculo.Familly, "INJ");
    EXPECT_EQ(content->Texte.Lines.GetItemsInContainer(), 1);

    // A faulty execution block fails the body, with what was read before kept.
    EXPECT_EQ(Load(Act(Cat({Paragraph(12), {"<exec>", "<lecturezi>", "</exec>"}}))), -1);
    // The payload object exists although its element broke off before a family was read, so a
    // non-null pointer after a failed load does not mean complete data.
    EXPECT_TRUE(content->ExecDatas.LectureZi);
    EXPECT_EQ(content->Texte.Lines.GetItemsInContainer(), 0) << "the text is kept only for a body read whole";
}

TEST_F(CellReaderDispatchTest, IndependentMeasurementSection) {
    // The measurement is accepted here because the section's closing line comes directly after it.
    EXPECT_EQ(Load(Act(PartDiag(true, {"<mesuautonome>", "</mesuautonome>"}))), 1);
    ASSERT_TRUE(content->ExecDatas.MesuAutonome);
    // Only the section's end may follow the measurement.
    EXPECT_EQ(Load(Act(PartDiag(true, {"<mesuautonome>", "</mesuautonome>", "<vide>", "</vide>"}))), -1);
    // A section that does not apply reads nothing of it.
    EXPECT_EQ(Load(Act(PartDiag(false, {"<mesuautonome>", "</mesuautonome>"}))), 1);
    EXPECT_FALSE(content->ExecDatas.MesuAutonome);
}

TEST_F(CellReaderDispatchTest, SinglePayloadElements) {
    const Strings learning = {"<apprentissage>", "<type>APP_VANNE", "</type>",
                              "<famille>INJ",    "</famille>",      "</apprentissage>"};
    const Strings manual = {"<telecodagemanuel>", "<type>TLCD_X", "</type>",
                            "<famille>INJ",       "</famille>",   "</telecodagemanuel>"};
    // This setup holds for the learning and actuator loads below, until it is cleared for the
    // coding environments.
    inst.WriteSetup("DtdVersion=DTD_FINALE");
    EXPECT_EQ(Load(Act(learning)), 1);
    ASSERT_TRUE(content->ExecDatas.ExecFuncAppli);
    EXPECT_EQ(content->ExecDatas.ExecFuncAppli->kind, 2);
    // One application function a body.
    RecordErrors();
    // A second application function is refused, not merged: the load fails without any error
    // output, and the first one, of kind 2, stays in the content.
    EXPECT_EQ(Load(Act(Cat({learning, manual}))), -1);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(content->ExecDatas.ExecFuncAppli->kind, 2);

    // A symptom-state actuator test reads in a result cell only; the function name is checked
    // against the families that belong to other tags.
    const Strings symptom = {"<testactionneur>",      "<type>PURGE_CANISTER", "</type>",
                             "<famille>ETATSYMPTOME", "</famille>",           "</testactionneur>"};
    // The last argument tells the reader whether the body belongs to a result cell. The same lines
    // fail with 0 and are read with 1.
    EXPECT_EQ(Load(Act(symptom), 0), -1);
    // Taken between the two loads, so that only the accepted one can supply the message looked
    // for.
    const std::string before = inst.Debug();
    EXPECT_EQ(Load(Act(symptom), 1), 1);
    EXPECT_NE(inst.Debug().substr(before.size()).find("Possible mauvaise utilisation de la balise <testactionneur>"),
              std::string::npos);
    ASSERT_TRUE(content->ExecDatas.TestAct);
    EXPECT_EQ(content->ExecDatas.TestAct->ecu_test, 1);

    // Two coding environments: the warnings, then the second is read into the first.
    inst.WriteSetup("");
    RecordErrors();
    const Strings coding = {"<telecodage>", "<type>TLCD",       "</type>",    "<famille>BSI",
                            "</famille>",   "<systeme>BSIQ204", "</systeme>", "</telecodage>"};
    // Repeated coding environments are treated more mildly than repeated application functions:
    // there are warnings, but the body still gives 1.
    EXPECT_EQ(Load(Act(Cat({coding, coding}))), 1);
    EXPECT_EQ(Errors(), "SGML PART MANY TELECODAGE WITH CORRECT APPLTHE FORMER TELECODAGE AVAILABLE IS DESTROYED"
                        "WARNING THE DOCUMENTATION IS FALSE");
    // The context addition of a vehicle choice.
    EXPECT_EQ(
        Load(Act({"<ajoutcontexte>", "<listetype>", "<typetourisme>", "<type>A", "</type>", "</typetourisme>",
                  "<typeutilitaire>", "<type>B", "</type>", "</typeutilitaire>", "</listetype>", "</ajoutcontexte>"})),
        1);
    ASSERT_TRUE(content->AjoutContexte.liste_type);
    // The types of both vehicle groups land in one list, one from each group, which makes two.
    EXPECT_EQ(content->AjoutContexte.liste_type->GetItemsInContainer(), 2);
}

TEST_F(CellReaderDispatchTest, ParameterReadingsFollowTheDtdVersion) {
    const Strings lectureParam = LectureParam("<lectureparam>", "</lectureparam>", "1");
    const Strings mpm = LectureParam("<mpm>", "</mpm>", "1");
    const Strings local = LectureParam("<tchgtcalclocal>", "</tchgtcalclocal>", "1");
    struct Case {
        const char* setup;
        Strings element;
        int result;
        // Null means that the element is accepted and no box may appear. In refused rows the kind
        // is not checked, because no payload is left to hold it.
        const char* refused; // the tag named by the box, or none
        int kind;
    };
    // Without a version only "<lectureparam>" passes, with DTD_FINALE only the other two tags do,
    // and DTD_MIXTE takes "<lectureparam>" and "<mpm>" alike. The accepted tags give kinds 1, 2
    // and 3 in the order lectureparam, mpm, tchgtcalclocal.
    const std::vector<Case> cases = {
        {"DtdVersion=DTD_FINALE", lectureParam, -1, "<lectureparam>", 0},
        {"", lectureParam, 1, nullptr, 1},
        {"DtdVersion=DTD_MIXTE", lectureParam, 1, nullptr, 1},
        {"DtdVersion=DTD_MIXTE", mpm, 1, nullptr, 2},
        {"", mpm, -1, "<mpm>", 0},
        {"DtdVersion=DTD_FINALE", mpm, 1, nullptr, 2},
        {"", local, -1, "<tchgtcalclocal>", 0},
        {"DtdVersion=DTD_FINALE", local, 1, nullptr, 3},
    };
    for (const Case& c : cases) {
        // Must come before the load, which depends on the version set here.
        inst.WriteSetup(c.setup);
        // Boxes pile up from row to row, so each row compares with the count before its own load.
        const size_t boxes = inst.Display().MessageBoxes().size();
        EXPECT_EQ(Load(Act(c.element)), c.result) << c.setup << " " << c.element[0];
        if (c.refused) {
            // An assertion and not an expectation, because the next lines read the last box, which
            // has to exist and belong to this row.
            ASSERT_EQ(inst.Display().MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(inst.Display().MessageBoxes().back().caption, "DTD ERROR");
            EXPECT_NE(inst.Display().MessageBoxes().back().text.find(c.refused), std::string::npos);
            EXPECT_FALSE(content->ExecDatas.LectPar);
        } else {
            EXPECT_EQ(inst.Display().MessageBoxes().size(), boxes);
            // Stops the test on a null payload before the next line dereferences it.
            ASSERT_TRUE(content->ExecDatas.LectPar);
            EXPECT_EQ(content->ExecDatas.LectPar->m_eTypeOperation, c.kind);
        }
    }
    // The traces around the element; the closing one with two blanks.
    EXPECT_NE(inst.Debug().find("IN  : Balise <lectureparam>"), std::string::npos);
    EXPECT_NE(inst.Debug().find("OUT  : Balise <lectureparam>"), std::string::npos);

    // A reading of the "<mpm" kind closed as another kind fails.
    inst.WriteSetup("DtdVersion=DTD_MIXTE");
    // DTD_MIXTE accepts both tags, as the table shows, so the failure can only come from the
    // closing tag not matching the opening one.
    EXPECT_EQ(Load(Act(LectureParam("<mpm>", "</lectureparam>", "1"))), -1);
}
