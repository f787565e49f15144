/*
 * Runs the global test screens against a scripted communication manager and a recording report,
 * then compares the texts, counters and logged calls they leave behind. Some tests hand one
 * scripted answer straight to a postLecture method; others let the form loop over the families,
 * where the ECU found by the identification read is passed on to the fault read. Results come back
 * through objects the tests own: the family set, the status, the descriptor list and the key list.
 * The communication manager, the report, the language and the ECU list of the HTML report are
 * process-wide, so they must be installed or reset around a test.
 */
#include "faults/CGlobalTestForm.h"
#include "faults/CGlobalTestLectureZI.h"
#include "faults/CGlobalTestList.h"
#include "faults/CGlobalTestPvnForm.h"
#include "faults/CLectureDefautsHtmlForm.h"

#include "base/CProgBar.h"
#include "base/SetOfKeyWithTools.h"
#include "cards/GlobalTestAnswers.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "src/faults/global_test_support.h"
#include "support/databases.h"
#include "support/screen.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using gt::Answer;

// Matches a whole line exactly, at any position. It says nothing about order or repeats, so tests
// that care about these compare the complete call vector or its front and back.
bool Has(const std::vector<std::string>& log, const std::string& line) {
    for (const std::string& l : log)
        if (l == line) return true;
    return false;
}

// Copies the list into plain strings so that one EXPECT_EQ checks content, order and length
// together. A null entry becomes "(null)" instead of being dereferenced.
std::vector<std::string> Lines(const ListString& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        lines.push_back(list[i] ? *list[i] : "(null)");
    return lines;
}

// The form receives the addresses of set, descripteurs, keys, status and car, so these members
// have to outlive it. Tests therefore keep their forms in locals, which are gone before the
// fixture's members are destroyed.
class GlobalTestScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        // The factory holds this instance until TearDown calls freeInstance. The member is a plain
        // pointer for scripting answers and reading calls, and the fixture never deletes it
        // itself.
        com = new gt::ScriptedCom;
        COM_Manager_Factory::setInstance(com);
        car.SerialNumber = 1234;
        car.NameOf = "ZKABCDEF01";
        car.m_sInternalName = "ZK";
        // The final "." matters: the expected line has the items placed between the text and its
        // full stop, as in "Calculateur non conforme" + "X8ABCDEF 9661 QV10 " + ".".
        etat.arret.Add("Calculateur non conforme.");
        etat.nonreco.Add("Calculateur non reconnu");
        etat.erreur.Add("Erreur de communication");
    }
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        CGestionPVN::freeInstance();
        // The language is global and some tests switch it to AR. Without this reset the following
        // tests would build their lines from right to left.
        LEXA_GlobalExternalData::gObj()->setLangue("FR");
    }
    // Makes a new recording report the current one. The returned pointer is for reading its log
    // and is valid until the instance is replaced or freed, so it must not be kept beyond that.
    gt::RecordingReport* Report(int mode) {
        auto* report = new gt::RecordingReport(mode);
        CGestionPVN::setInstance(report);
        return report;
    }
    // Builds a form with vehicle, engine and status set but without Create, which is enough for
    // calling the evaluation methods directly. The engine is handed over here, so a test that
    // changes it must do so first.
    std::unique_ptr<CGlobalTestForm> Form(int selectionMode = 0) {
        auto form = std::make_unique<CGlobalTestForm>(nullptr, &descripteurs, "Test global", "ZK", nullptr, nullptr,
                                                      selectionMode, &set, etat, &keys);
        form->setStatus(&status);
        form->setVehicule(&car);
        form->setIdentificationMoteur(engine);
        return form;
    }
    // The main window's calling order, up to the reading.
    std::unique_ptr<CGlobalTestForm> Shown() {
        auto form = Form();
        form->Create();
        int listed = 0;
        // Hidden families (affiche 0) do not count towards the bar. With three shown families it
        // is set up with 4 * 3 = 12, the position FaultEvaluation expects at the end.
        for (int i = 0; i < set.GetItemsInContainer(); ++i)
            listed += set[i]->affiche ? 1 : 0;
        form->InitProgressBar(4 * listed, listed);
        form->setStatus(&status);
        form->setIdentificationMoteur(engine);
        form->setVehicule(&car);
        form->setPrise16Voies(0);
        form->ShowWindow(SW_SHOW);
        form->refreshDisplay();
        return form;
    }

    gt::ScriptedCom* com = nullptr;
    SetOfResultatsTestGlobal set;
    ListString descripteurs;
    SetOfKeyWithTools keys;
    Etat etat;
    StatusTestGlobal status;
    TypeOfCar car;
    std::string engine = "QV10";
};

// ---------------------------------------------------------------- identification evaluation

TEST_F(GlobalTestScreenTest, IdentificationEvaluation) {
    // One answer and all it should leave behind. The answer is a factory, called once per case,
    // and a null one stands for a read that returned nothing.
    struct Case {
        const char* name;
        Answer answer;
        std::string engine;
        // Return value of postLectureZi. A 1 also means that exactly one entry was added to
        // status.DescripteursZI, and a 0 that none was.
        int result;
        std::string zi;
        // Expected code_zi. Where a state text is used it keeps the "$TL$" mark and leaves the
        // text's own "." in place, unlike the displayed zi.
        std::string raw;
        std::string ecu;
        // Checked twice: as the family's erreur_zi flag and as the number of entries in
        // status.FamillesErreurZI.
        int greyed;
        std::vector<std::string> descriptors;
        const char* pvnStatus; // the status element written, "" for none
    };
    // A match needs one "|" alternative to suit the vehicle and one to suit the engine: with QV12,
    // "X8000000|ZKABCDEFzz" and "QV10|QV12" match, and only QV12 is displayed. An empty engine
    // matches on the vehicle alone and displays both engines. INJ_SUITE closes the descriptor list
    // even when the answer has no $PD$, but an answer without $C$ adds no descriptor at all, not
    // even its own BVA.
    const std::vector<Case> cases = {
        {"no answer", nullptr, "QV10", 0, "", "", "ECU0", 0, {}, ""},
        {"both fields 1 and no ECU",
         gt::Empty(),
         "QV10",
         0,
         "Erreur de communication",
         "$TL$Erreur de communication",
         "ECU0",
         1,
         {},
         "NOK"},
        {"error status",
         gt::Empty(Status::_MISFUNCTION),
         "QV10",
         0,
         "Erreur de communication",
         "$TL$Erreur de communication",
         "ECU0",
         1,
         {},
         "NOK"},
        {"new version with the vehicle",
         gt::Zi({"$C$NEW_VERSION", "$PV$ZKABCDEF"}),
         "QV10",
         1,
         "Calculateur non reconnu",
         "$TL$Calculateur non reconnu",
         "ECU0",
         0,
         {},
         "OK"},
        {"no vehicle and no descriptor",
         gt::Zi({"$C$9661", "$M$QV10"}),
         "QV10",
         1,
         "Calculateur non reconnu",
         "$TL$Calculateur non reconnu",
         "ECU0",
         0,
         {},
         "OK"},
        {"matching",
         gt::Zi({"$C$9661|9662", "$PV$X8000000|ZKABCDEFzz", "$M$QV10|QV12", "$PD$BVA|CLIM"}),
         "QV12",
         1,
         "ZKABCDEF01 9661 9662  QV12",
         "ZKABCDEF01 9661 9662  QV12",
         "9661 9662",
         0,
         {"BVA", "CLIM", "INJ_SUITE"},
         ""},
        {"empty engine identification",
         gt::Zi({"$C$9661", "$PV$ZKABCDEF", "$M$QV10|QV12"}),
         "",
         1,
         "ZKABCDEF01 9661  QV10 QV12 ",
         "ZKABCDEF01 9661  QV10 QV12 ",
         "9661",
         0,
         {"INJ_SUITE"},
         ""},
        {"matching without ECU items",
         gt::Zi({"$PV$ZKABCDEF", "$M$QV10", "$PD$BVA"}),
         "QV10",
         1,
         "ZKABCDEF01  QV10",
         "ZKABCDEF01  QV10",
         "ECU0",
         0,
         {},
         ""},
        {"vehicle not matching, engine matching",
         gt::Zi({"$C$9661", "$PV$X8ABCDEF", "$M$QV10"}),
         "QV10",
         1,
         "Calculateur non conformeX8ABCDEF 9661 QV10 .",
         "$TL$Calculateur non conforme.X8ABCDEF 9661 QV10 ",
         "9661",
         0,
         {},
         ""},
        {"engine not matching",
         gt::Zi({"$PV$ZKABCDEF", "$M$QV12"}),
         "QV10",
         1,
         "Calculateur non conformeZKABCDEF QV12 .",
         "$TL$Calculateur non conforme.ZKABCDEF QV12 ",
         "ECU0",
         0,
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::RecordingReport* report = Report(1);
        // The family, descriptors and status are all rebuilt, because postLectureZi writes into
        // them and the counts below are totals, not differences.
        set.Flush(TShouldDelete::Delete);
        set.Add(gt::Family("INJ"));
        // A starting value that shows whether the evaluation replaced the ECU: it must survive
        // when the answer has no $C$ or is a new version, and become "9661 9662" when two are
        // given.
        set[0]->calculateur = "ECU0";
        descripteurs = ListString();
        status = StatusTestGlobal();
        engine = c.engine;
        auto form = Form();
        std::unique_ptr<Status> answer = c.answer ? c.answer() : nullptr;
        EXPECT_EQ(form->postLectureZi(answer.get(), *set[0]), c.result);
        EXPECT_EQ(set[0]->zi, c.zi);
        EXPECT_EQ(set[0]->code_zi, c.raw);
        EXPECT_EQ(set[0]->calculateur, c.ecu);
        EXPECT_EQ(set[0]->erreur_zi, c.greyed);
        EXPECT_EQ(Lines(descripteurs), c.descriptors);
        EXPECT_EQ(status.FamillesErreurZI.GetItemsInContainer(), c.greyed);
        // Tests the first character, so "" means no status is expected. The log must then be
        // completely empty, without even a start line.
        if (*c.pvnStatus) {
            EXPECT_TRUE(Has(report->log, std::string("store 34 ") + c.pvnStatus));
            EXPECT_TRUE(Has(report->log, "start 14 INJ"));
            // The element has to be closed last; a line logged after it would fail here.
            EXPECT_EQ(report->log.back(), "end 2");
        } else {
            EXPECT_TRUE(report->log.empty());
        }
        EXPECT_EQ(status.DescripteursZI.GetItemsInContainer(), c.result == 1 ? 1 : 0);
    }
}

TEST_F(GlobalTestScreenTest, NotMatchingStopTexts) {
    set.Add(gt::Family("INJ"));
    const Answer answer = gt::Zi({"$C$9661", "$PV$X8ABCDEF", "$M$QV10"});
    // A stop text without ".": nothing is cut.
    etat.arret = ListString();
    // With no "." to move, the items directly follow "Arret", and the displayed line still gets a
    // "." at its end.
    etat.arret.Add("Arret");
    {
        auto form = Form();
        EXPECT_EQ(form->postLectureZi(answer().get(), *set[0]), 1);
        EXPECT_EQ(set[0]->zi, "ArretX8ABCDEF 9661 QV10 .");
        EXPECT_EQ(set[0]->code_zi, "$TL$ArretX8ABCDEF 9661 QV10 ");
    }
    // Right to left: the items go in front, the "." first.
    etat.arret = ListString();
    etat.arret.Add("Non conforme.");
    // Empties what the first block wrote, so the checks below see only the result of the
    // right-to-left call.
    set[0]->zi.clear();
    set[0]->code_zi.clear();
    LEXA_GlobalExternalData::gObj()->setLangue("AR");
    {
        auto form = Form();
        EXPECT_EQ(form->postLectureZi(answer().get(), *set[0]), 1);
        // The items are reversed as well as moved: "X8ABCDEF 9661 QV10" reads "QV10 9661
        // X8ABCDEF". In code_zi the "." stays inside the stop text, since the raw text is not cut.
        EXPECT_EQ(set[0]->zi, ".QV10 9661 X8ABCDEF Non conforme");
        EXPECT_EQ(set[0]->code_zi, "QV10 9661 X8ABCDEF $TL$Non conforme.");
        EXPECT_EQ(set[0]->calculateur, "9661");
    }
}

// A stop text the tree leaves empty: the items alone, without the blank after the last one nor a
// full stop, in both reading directions.
TEST_F(GlobalTestScreenTest, NotMatchingWithoutStopText) {
    set.Add(gt::Family("INJ"));
    const Answer answer = gt::Zi({"$C$9661", "$PV$X8ABCDEF", "$M$QV10"});
    etat.arret = ListString();
    for (const char* language : {"FR", "AR"}) {
        SCOPED_TRACE(language);
        LEXA_GlobalExternalData::gObj()->setLangue(language);
        set[0]->zi.clear();
        set[0]->code_zi.clear();
        auto form = Form();
        EXPECT_EQ(form->postLectureZi(answer().get(), *set[0]), 1);
        EXPECT_EQ(set[0]->zi, std::string(language) == "FR" ? "X8ABCDEF 9661 QV10" : "QV10 9661 X8ABCDEF");
        // The items alone are no phrase, so nothing is kept for the trace although the displayed
        // line is not empty.
        EXPECT_EQ(set[0]->zi_phrases, "");
    }
}

// The line the session trace keeps: the state text's phrases, with the items of a stop text after
// them as a text, in the order they are read whatever the reading direction; a line of no phrase
// keeps none.
TEST_F(GlobalTestScreenTest, TheLineAsItsPhrases) {
    set.Add(gt::Family("INJ"));
    // Drops the texts from SetUp, so that index 0 of each list is the pair added below.
    etat = Etat();
    for (const auto& [text, raw] : {std::pair<ListString*, const char*>{&etat.arret, "$PH$960103"},
                                    {&etat.nonreco, "$PH$123988"},
                                    {&etat.erreur, "$PH$960105"}}) {
        // The qualified call uses the base class's Add, and the raw string is added by hand on the
        // next line. Both lists must grow together, so that "Texte." and its "$PH$" code share the
        // same index.
        text->StringArray::Add(new std::string("Texte."));
        text->GetRawStrings().Add(raw);
    }
    const struct {
        const char* name;
        Answer answer;
        const char* phrases;
    } cases[] = {
        {"not matching", gt::Zi({"$C$9661", "$PV$X8ABCDEF", "$M$QV10"}), "$PH$960103$TL$X8ABCDEF 9661 QV10 ."},
        {"not recognised", gt::Zi({"$C$NEW_VERSION", "$PV$ZKABCDEF"}), "$PH$123988"},
        {"read error", gt::Empty(Status::_MISFUNCTION), "$PH$960105"},
        {"matching", gt::Zi({"$C$9661", "$PV$ZKABCDEF", "$M$QV10"}), ""},
    };
    for (const char* language : {"FR", "AR"}) {
        LEXA_GlobalExternalData::gObj()->setLangue(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            set[0]->zi.clear();
            set[0]->code_zi.clear();
            // A leftover from an earlier reading. The matching case expects "", so the evaluation
            // has to clear the field and not merely leave it unwritten.
            set[0]->zi_phrases = "$PH$1";
            auto form = Form();
            form->postLectureZi(c.answer().get(), *set[0]);
            EXPECT_EQ(set[0]->zi_phrases, c.phrases);
        }
    }
}

// ---------------------------------------------------------------- diagnosis screen

TEST_F(GlobalTestScreenTest, FaultEvaluation) {
    set.Add(gt::Family("INJ"));
    set.Add(gt::Family("ABS"));
    set.Add(gt::Family("BSI"));
    const Answer zone = gt::Zi({"$C$9661", "$PV$ZKABCDEF", "$M$QV10"});
    com->zoneAnswers = {{"INJ", zone}, {"ABS", zone}, {"BSI", zone}};
    // INJ starts with code 00, which makes the family fault-free even though 21A follows. In ABS
    // only the first group counts, so 99X never appears; BSI answers with an error status.
    com->faultAnswers = {
        {"INJ", gt::Faults({{{"00", "Z"}, {"21", "A"}}})},
        {"ABS", gt::Faults({{{"21", "A"}, {"D2", "B"}, {"E1", "C"}}, {{"99", "X"}}})},
        {"BSI", gt::Empty(Status::_MISFUNCTION)},
    };
    auto form = Shown();
    EXPECT_EQ(form->runLoadItems(), 1);
    // The reads are enclosed by "64 0" and "64 1"; the closing call must come last even though the
    // final family's fault read failed.
    EXPECT_EQ(com->calls.front(), "64 0");
    EXPECT_EQ(com->calls.back(), "64 1");
    EXPECT_TRUE(Has(com->calls, "7 INJ UNDEFINED QV10"));
    // The 9661 comes from the $C$ item of the identification answer, so the fault read depends on
    // the identification read having been evaluated first.
    EXPECT_TRUE(Has(com->calls, "8 INJ 9661 3"));
    ASSERT_EQ(status.Defauts.GetItemsInContainer(), 2);
    const DefautsTestGlobal& inj = status.Defauts[0];
    EXPECT_EQ(inj.famille, "INJ");
    EXPECT_EQ(inj.local + inj.global, 0);
    EXPECT_TRUE(inj.defauts.empty());
    EXPECT_EQ(set[0]->defaut_local, GetDicoPhrase(11833));
    EXPECT_EQ(set[0]->complement, "$PH$11833");
    const DefautsTestGlobal& abs = status.Defauts[1];
    // 21 counts as local while D2 and E1 count as global, giving 1 and 2. The stored names join
    // both parts of the code: "21" + "A" is "21A".
    EXPECT_EQ(abs.local, 1);
    EXPECT_EQ(abs.global, 2);
    EXPECT_EQ(abs.defauts, (std::vector<std::string>{"21A", "D2B", "E1C"}));
    EXPECT_EQ(Lines(set[1]->defauts), (std::vector<std::string>{"21A", "D2B", "E1C"}));
    EXPECT_EQ(set[1]->complement, "$PH$20197");
    EXPECT_EQ(Lines(status.FamillesErreurDef), std::vector<std::string>{"BSI"});
    EXPECT_EQ(set[2]->complement, "$PH$127859");
    // Four steps for each of the three families. BSI uses up its full share despite the error,
    // otherwise the bar would stop short of 12.
    EXPECT_EQ(form->getProgressBar()->GetPosition(), 12);
    EXPECT_EQ(status.configs_zi.GetItemsInContainer(), 3);

    // In a new-vehicle report the no-fault phrase is the report's, and the fault read says so.
    gt::RecordingReport* report = Report(2);
    // A copy of the family and a separate status, so the results checked above stay as they are
    // and the new count starts from zero.
    ResultatTestGlobal family = *set[0];
    StatusTestGlobal other;
    form->setStatus(&other);
    auto answer = gt::Faults({{{"00", "Z"}}})();
    EXPECT_EQ(form->postLectureDefauts(answer.get(), family), 1);
    EXPECT_EQ(family.complement, "$PH$128150");
    EXPECT_EQ(other.Defauts.GetItemsInContainer(), 1);
    EXPECT_TRUE(report->log.empty());
    EXPECT_EQ(form->postLectureDefauts(nullptr, family), 0);
    EXPECT_EQ(form->postLectureDefauts(gt::Empty(Status::_MISFUNCTION)().get(), family), 0);
    // A successful fault read left the log empty, so this line can only come from the two failing
    // calls above, the null answer or the error status.
    EXPECT_TRUE(Has(report->log, "store 34 NOK"));
}

TEST_F(GlobalTestScreenTest, F1DuringAnIdentificationReadStops) {
    for (const char* name : {"INJ", "ABS", "BSI"})
        set.Add(gt::Family(name));
    const Answer zone = gt::Zi({"$C$9661", "$PV$ZKABCDEF"});
    com->zoneAnswers = {{"INJ", zone}, {"ABS", zone}, {"BSI", zone}};
    com->faultAnswers = {{"INJ", gt::Faults({{{"21", "A"}}})}, {"ABS", gt::Faults({{{"21", "A"}}})}};
    auto form = Shown();
    com->before = [&](int code, const std::string& family) {
        // The key arrives while ABS is being identified. That read still completes and is logged,
        // but its faults are not read, BSI is never asked, and the closing "64 1" is sent all the
        // same.
        if (code == 7 && family == "ABS") form->SendMessageA(WM_KEYDOWN, VK_F1, 1);
    };
    EXPECT_EQ(form->runLoadItems(), 0);
    EXPECT_EQ(status.hit_key.code, Key::_PREV);
    EXPECT_EQ(form->getStopFlag(), 1);
    EXPECT_EQ(com->calls, (std::vector<std::string>{"64 0", "7 INJ UNDEFINED QV10", "8 INJ 9661 3",
                                                    "7 ABS UNDEFINED QV10", "64 1"}));
    EXPECT_EQ(set[2]->zi, "");
    EXPECT_EQ(set[1]->defaut_local, "");
}

TEST_F(GlobalTestScreenTest, EnterInANewVehicleReport) {
    set.Add(gt::Family("INJ"));
    struct Case {
        int mode;
        bool faultsRead; // a family's faults were read, without any fault
        int before;
        int after;
    };
    // Enter raises the value from 0 to 1 only in mode 1 with a fault reading in the status.
    // Without a reading the earlier value stays, be it 0 or 1, and mode 2 leaves it alone.
    const Case cases[] = {{1, true, 0, 1}, {1, false, 0, 0}, {1, false, 1, 1}, {2, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Report(c.mode)->setPresenceDefaut(c.before);
        status = StatusTestGlobal();
        if (c.faultsRead) status.Defauts.Add(DefautsTestGlobal());
        auto form = Form(1);
        EXPECT_EQ(form->pushValid(), 1);
        EXPECT_EQ(status.hit_key.code, Key::_NEXT);
        EXPECT_EQ(CFacadePVN().getPresenceDefaut(), c.after);
    }
}

TEST_F(GlobalTestScreenTest, NoVehicleReadsNothing) {
    set.Add(gt::Family("INJ"));
    auto form = Form();
    form->setVehicule(nullptr);
    // The missing vehicle is noticed before the opening "64 0", so the call log stays completely
    // empty.
    EXPECT_EQ(form->loadItems(), 0);
    EXPECT_EQ(form->lectureZI(*set[0]), 0);
    EXPECT_TRUE(com->calls.empty());
}

// Adds what the complete fault reading needs on top of the scripted communication: a demo
// installation with its databases, a setup that sends the reports to TRACES, and a vehicle type
// and VIN in the global context.
class GlobalTestReportTest : public GlobalTestScreenTest {
protected:
    void SetUp() override {
        GlobalTestScreenTest::SetUp();
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        inst.WriteSetup(std::string(kDemoDatabaseSetup) +
                        "PathLectDefXml=TRACES\nPathXML=XML\\\nActivateLectDefComplete=1\nLangue=FR\n");
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("ZK");
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("VF7AB/01");
    }
    // Counts the openings of one exact path, which tells a report displayed again from one
    // displayed once.
    int Opened(const std::string& path) {
        int n = 0;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "open" && e.text == path) ++n;
        return n;
    }
};

TEST_F(GlobalTestReportTest, CompleteReReadAndItsReport) {
    set.Add(gt::Family("INJ"));
    set.Add(gt::Family("ABS"));
    set.Add(gt::Family("BSI", "", 0)); // hidden, listed for its faults
    const Answer zone = gt::Zi({"$C$9661", "$PV$ZKABCDEF"});
    com->zoneAnswers = {{"INJ", zone}, {"ABS", zone}, {"BSI", zone}};
    com->faultAnswers = {{"INJ", gt::Faults({{{"21", "A"}}})},
                         {"ABS", gt::Faults({{{"00", "Z"}}})},
                         {"BSI", gt::Faults({{{"22", "B"}}})}};
    for (int code : {Key::_PREV, Key::_VALID, Key::_PRINT, Key::_LECTZI})
        keys.Add(code);
    auto form = Shown();
    ASSERT_EQ(form->runLoadItems(), 1);
    form->enableSelection();
    EXPECT_TRUE(form->IsKeyVisible(10)); // F11: the demo vehicle accepts the complete reading
    const std::string xml = form->getXmlReportPath();
    const std::string html = form->getHtmlReportPath();
    EXPECT_EQ(xml.find('/'), std::string::npos) << xml; // the VIN's "/" stays inside the folder
    // Forgets the first reading, so the comparison below covers the traffic of the F11 keys alone.
    com->calls.clear();

    Press(VK_F11);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F1);
    // The second F11 shows the same report again without reading: the page is opened twice, but
    // the call log holds a single re-read.
    Press(VK_F11);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F1);
    Display().WaitFor("the test on top", [&] { return screen::TopWindow() == form.get(); });
    // The reading ends on the last line, the hidden family's, where Enter is not taken.
    Press(VK_RETURN);
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_EQ(form->waitMessage(), 1);
    // One re-read: the BMF zone, then each faulty family, the hidden one too.
    EXPECT_EQ(com->calls, (std::vector<std::string>{"7 BMF UNDEFINED QV10", "64 0", "7 INJ UNDEFINED QV10",
                                                    "8 INJ 9661 2", "7 BSI UNDEFINED QV10", "8 BSI 9661 2", "64 1"}));
    EXPECT_EQ(Opened(html), 2);
    EXPECT_EQ(status.hit_key.code, Key::_VALID);
    // Index in the set, counted from 0: Up leaves the hidden BSI at index 2 and lands on ABS.
    EXPECT_EQ(status.item_choisi, 1);
    EXPECT_FALSE(form->isLectZiDone());
    // Both report files must be gone by the time the screen has ended.
    EXPECT_FALSE(rt::FileExists(xml));
    EXPECT_FALSE(rt::FileExists(html));
}

TEST_F(GlobalTestReportTest, ReReadLabels) {
    set.Add(gt::Family("INJ"));
    CGlobalTestLectureZI reread(nullptr, &set);
    auto make = [](int ecu, int typeLibelle, std::vector<CodeDefault*> faults) {
        auto* list = new CalculoFlaws;
        list->SetIdCalculateur(ecu);
        list->SetTypeLibelle(typeLibelle);
        for (CodeDefault* f : faults)
            list->Add(f);
        return list;
    };
    auto fault = [](const std::string& method, const std::string& c, int statut, int loc, const std::string& label,
                    const std::string& pcode = "") {
        CodeDefault* f = gt::Fault(method, c, label);
        // SetValues replaces the fault's values, so the status and location are set after it and
        // hold whichever way the fault was built.
        if (!pcode.empty()) f->SetValues(method, c, pcode, 0, 0, pcode, label, statut);
        f->SetStatut(statut);
        f->SetLocalisation(loc);
        return f;
    };
    // The flag changes one result only: fault 40D keeps its own label when the family is
    // recognised and gets the general phrase when it is not.
    for (int recognised : {1, 0}) {
        SCOPED_TRACE(recognised);
        set[0]->reconnu = recognised;
        StatusDoubleListe answer;
        // ECU 77: a remote permanent fault whose label names 8921 as well.
        answer.defauts.Add(make(77, 1, {fault("41", "E", 1, 2, "")}));
        // ECU 12: a known fault, one the base knows without label, one it does not know.
        answer.defauts.Add(make(12, 1, {fault("21", "A", 2, 1, ""), fault("40", "D", 0, 0, "Libellé propre")}));
        // Passenger compartment: only the method code changes.
        answer.defauts.Add(make(0, 2, {fault("45", "6", 0, 0, "", "B456")}));
        EXPECT_EQ(reread.postLectureDefauts(&answer, *set[0]), 1);
        // The faults are rewritten in place inside the answer. This one went in with location 2
        // and comes out with 1, while its status stays 1.
        CodeDefault* remote = (*answer.defauts[0])[0];
        EXPECT_NE(remote->Getlibelle().find("82546"), std::string::npos);
        EXPECT_EQ(remote->Getstatut(), 1);
        EXPECT_EQ(remote->GetLocalisation(), 1);
        CodeDefault* known = (*answer.defauts[1])[0];
        EXPECT_NE(known->Getlibelle().find("@P950010-THESAU"), std::string::npos);
        EXPECT_EQ(known->Getstatut(), 2);
        EXPECT_EQ(known->GetLocalisation(), 1);
        CodeDefault* unlabelled = (*answer.defauts[1])[1];
        EXPECT_EQ(unlabelled->Getlibelle(), recognised ? "Libellé propre" : "@P66206-THESAU");
        CodeDefault* cabin = (*answer.defauts[2])[0];
        // Taken from the code "B456" without its letter; the fault was built with "45" and "6".
        EXPECT_EQ(cabin->GetCodeMethode(), "456");
        EXPECT_EQ(cabin->Getstatut(), 0);
        EXPECT_EQ(cabin->GetLocalisation(), 0);
        // A static count, one for each ECU list of the answer. The second pass expects 3 again and
        // not 6, after toXml has written out the first.
        EXPECT_EQ(CLectureDefautsHtmlForm::m_iEcuCount, 3);
        CLectureDefautsHtmlForm::toXml("TRACES\\labels.xml", "TRACES\\labels.htm");
    }
    EXPECT_EQ(reread.postLectureDefauts(nullptr, *set[0]), 0);
}

TEST_F(GlobalTestReportTest, EmptyReReadWritesAnEmptyReport) {
    SetOfResultatsTestGlobal none;
    {
        // The re-read object is destroyed before the report is written, so toXml has to work from
        // the static data and not from the object.
        CGlobalTestLectureZI reread(nullptr, &none);
        reread.setVehicule(&car);
        // An empty set still counts as success, but it sends nothing, not even the "64 0" and "64
        // 1" pair, and no window is created.
        EXPECT_EQ(reread.loadItems(), 1);
        EXPECT_EQ(reread.GetHandle(), nullptr);
    }
    EXPECT_TRUE(com->calls.empty());
    EXPECT_EQ(CLectureDefautsHtmlForm::m_iEcuCount, 0);
    CLectureDefautsHtmlForm::toXml("TRACES\\vide.xml", "TRACES\\vide.htm");
    const std::string report = inst.ReadFile("TRACES/vide.xml");
    EXPECT_NE(report.find("00"), std::string::npos);
}

TEST_F(GlobalTestScreenTest, ReReadRecognitionAndSkips) {
    set.Add(gt::Family("INJ"));
    set.Add(gt::Family("ABS"));
    set.Add(gt::Family("BSI"));
    com->zoneAnswers = {{"INJ", gt::Zi({"$C$NEW_VERSION", "$PV$ZKABCDEF"})}, {"ABS", gt::Empty(Status::_MISFUNCTION)}};
    com->faultAnswers = {{"INJ", gt::Faults({{{"21", "A"}}})}};
    CGlobalTestLectureZI reread(nullptr, &set);
    reread.setVehicule(&car);
    set[0]->reconnu = set[1]->reconnu = 1;
    EXPECT_EQ(reread.loadItems(), 1);
    EXPECT_EQ(set[0]->reconnu, 0);
    EXPECT_EQ(set[1]->reconnu, 1); // an error status changes nothing and the faults are read
    // INJ is a new version, so its fault read goes out with an empty ECU, hence the two blanks in
    // "8 INJ  2". ABS is treated the same after its error, while BSI gave no identification answer
    // and gets no fault read.
    EXPECT_EQ(com->calls, (std::vector<std::string>{"64 0", "7 INJ UNDEFINED ", "8 INJ  2", "7 ABS UNDEFINED ",
                                                    "8 ABS  2", "7 BSI UNDEFINED ", "64 1"}));
    // One step per family, including BSI whose faults were skipped.
    EXPECT_EQ(reread.getProgressBar()->GetPosition(), 3);
    CLectureDefautsHtmlForm::toXml("", "");
}

// ---------------------------------------------------------------- new-vehicle presence

TEST_F(GlobalTestScreenTest, PvnPresence) {
    for (const char* name : {"INJ", "ABS", "BSI", "AIRBAG", "CLIM"})
        set.Add(gt::Family(name));
    // A hidden family is still read and can become present, as the check on set[1] shows.
    set[1]->affiche = 0;
    // Set beforehand because CLIM has no scripted answer: a read without an answer must leave the
    // flag as it was.
    set[4]->present = 1;
    com->zoneAnswers = {{"INJ", gt::Zi({"$C$9661"})},
                        {"ABS", gt::Zi({"$C$4541", "$PV$ZK"})},
                        {"BSI", gt::Zi({"$C$9665"})},
                        {"AIRBAG", gt::Empty()}};
    StatusTestGlobalPVN answer;
    answer.SetHitKey(Key(Key::_VALID));
    CGlobalTestPvnForm form(nullptr, &set);
    form.Create();
    EXPECT_EQ(form.getList(), nullptr);
    EXPECT_EQ(form.getZoneText(), rt::Upper(GetDicoPhrase(68613)));
    form.InitProgressBar(5, 5);
    form.setStatus(&answer);
    form.setIdentificationMoteur("");
    form.setPrise16Voies(0);
    form.setVehicule(&car);
    form.ShowWindow(SW_SHOW);
    form.refreshDisplay();
    EXPECT_EQ(form.runLoadItems(), 1);
    // Lists the families whose ECU answered in this run, not those flagged present: CLIM keeps its
    // flag of 1 but is left out.
    EXPECT_EQ(answer.GetContexte(), "PVN_INJ|PVN_ABS|PVN_BSI");
    EXPECT_EQ(Lines(answer.DescripteursZI),
              (std::vector<std::string>{"INJ : $C$9661 ", "ABS : $C$4541 $PV$ZK ", "BSI : $C$9665 "}));
    EXPECT_EQ(set[1]->present, 1);
    EXPECT_EQ(set[3]->present, 0); // an answer without ECU: absent
    EXPECT_EQ(set[4]->present, 1); // no answer: unchanged
    // INJ, ABS, BSI and AIRBAG. An answer without an ECU is still recorded, whereas CLIM's missing
    // answer is not.
    EXPECT_EQ(answer.configs_zi.GetItemsInContainer(), 4);
    EXPECT_EQ(form.getProgressBar()->GetPosition(), 5);
    EXPECT_EQ(answer.hit_key.code, Key::_VALID);

    // No ECU answers: an empty context.
    com->zoneAnswers.clear();
    StatusTestGlobalPVN silent;
    CGlobalTestPvnForm again(nullptr, &set);
    again.setStatus(&silent);
    again.setVehicule(&car);
    EXPECT_EQ(again.loadItems(), 1);
    // The flags from the first run are still set in the shared set, yet the context is empty, so
    // it is built anew from the answers.
    EXPECT_EQ(silent.GetContexte(), "");
    again.setVehicule(nullptr);
    com->calls.clear();
    EXPECT_EQ(again.loadItems(), 0);
    EXPECT_TRUE(com->calls.empty());
}

} // namespace
