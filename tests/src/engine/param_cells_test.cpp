// Parameter-reading cells: the requests to the ECU or the measuring tool, the value written and
// shown with its unit, the documented test, the answers that show nothing, and the walk back.
#include "cards/Answers.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleRequests.h"
#include "dispatch/CTraceManager.h"
#include "engine_support.h"
#include "support/sgml.h"

#include <algorithm>

namespace {

Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
Strings Reading(const char* classe, const char* unit, const Strings& source, const Strings& test = {}) {
    return Cat({{"<lectureparam>", std::string("<valeur classe=") + classe + ">", std::string("<unit>") + unit,
                 "</unit>", "</valeur>"},
                source,
                test,
                {"</lectureparam>"}});
}
const Strings kEcu = {"<famille>INJ", "</famille>"};
const Strings kHarness = {"<faisceau voiea=1 voieb=2>", "</faisceau>"};
const Strings kBetween = {"<testval type=encadre>",
                          "<valeur classe=u>",
                          "<val>1",
                          "</val>",
                          "</valeur>",
                          "<valeur classe=u>",
                          "<val>2",
                          "</val>",
                          "</valeur>",
                          "</testval>"};

const Strings kParamTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    {"<act poslig=2 poscol=1 destl=3 destc=1>"},
    Par(960005),
    Reading("u", "V", kEcu),
    {"</act>"},
    {"<test poslig=3 poscol=1 destouil=4 destouic=1 destnonl=5 destnonc=1>"},
    Par(960006),
    Reading("u", "V", kEcu, kBetween),
    {"</test>"},
    {"<act poslig=4 poscol=1 destl=5 destc=1>"},
    Par(960012),
    Reading("u", "V", kHarness),
    {"</act>"},
    {"<act poslig=5 poscol=1 destl=6 destc=1>"},
    Par(960008),
    Reading("MESUREPARAMETRE", "V", kEcu),
    {"</act>"},
    {"<result poslig=6 poscol=1>"},
    Par(960009),
    {"</result>"},
});

class ParamCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string text = "<arbdiag numfich=menu9950>\r\n<cel>\r\n";
        for (const std::string& line : kParamTree)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/99/menu9950.S", text + "</cel>\r\n");
        ASSERT_EQ(dispatcher.Load("menu9950"), 1);
    }
    void TearDown() override {
        if (CTraceManager::IsSimulating()) replay.TEndSimulate();
        EngineTest::TearDown();
    }
    LectPar& Parameter() { return *Current()->Content->ExecDatas.LectPar; }
    // The first pass of the cell, then its card answered with the value.
    void Read(int line, float value, int status = 1, int noDisplay = 0, int key = Key::_VALID) {
        StandOn(At(line, 1));
        FirstPassAnd(value, status, noDisplay, key);
    }
    void FirstPassAnd(float value, int status = 1, int noDisplay = 0, int key = Key::_VALID) {
        dispatcher.Cards().Flush();
        ASSERT_EQ(Engine().Exec_Treat_LectureParamFirst(&dispatcher.Cards()), 1);
        auto* answer = new StatusFloat;
        answer->value = value;
        answer->status_1 = answer->status_2 = status;
        answer->sans_afficher_valeur = noDisplay;
        answer->SetHitKey(Key(key));
        IdCard* card = dispatcher.Pending(IdCard::_LECTPAR);
        ASSERT_NE(card, nullptr);
        card->answer.reset(answer);
        before = Engine().Current_Cell->Content->Texte.Lines.GetItemsInContainer();
        ASSERT_EQ(Engine().React_To_LectureParam(&dispatcher.Cards()), 1);
    }
    // The lines the reaction added to the cell's text, and their raw forms.
    std::vector<std::string> Added(bool raw = false) {
        const ListString& lines = At(currentLine, 1)->Content->Texte.Lines;
        std::vector<std::string> out;
        const StringArray& from = raw ? static_cast<const StringArray&>(lines.GetRawStrings()) : lines;
        const int start = raw ? from.GetItemsInContainer() - (lines.GetItemsInContainer() - before) : before;
        for (int i = start; i < from.GetItemsInContainer(); ++i)
            out.push_back(*from[i]);
        return out;
    }
    const ParamDisplayUsualCells* LastDisplay() {
        const IdCard* found = nullptr;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            if (dispatcher.Cards()[i]->request->code == IdCard::_DISPLAYUSUALCELLS) found = dispatcher.Cards()[i];
        return found ? dynamic_cast<const ParamDisplayUsualCells*>(found->request) : nullptr;
    }
    std::vector<int> KeysShown() {
        std::vector<int> keys;
        const auto* display = LastDisplay();
        for (int i = 0; display && i < display->display.keys.GetItemsInContainer(); ++i)
            keys.push_back(display->display.keys[i]->code);
        return keys;
    }
    static bool Has(const std::vector<int>& keys, int key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    int before = 0;
    int currentLine = 2;
    CTraceManager replay;
};

TEST_F(ParamCellsTest, AValueIsTracedInFullAndShownWithTwoDecimalsAndItsUnit) {
    const struct {
        const char* classe;
        const char* unit;
        float value;
        const char* traced;
        const char* shown;
    } cases[] = {
        {"u", "V", 0.05f, "0.050000", "0.05 V"},       {"u", "V", -3.2f, "-3.200000", "-3.20 V"},
        {"r", "kohm", 2.5f, "2.500000", "2.50 kohm"}, // not scaled
        {"u", "mv", 0.05f, "50.000000", "50.00 mv"},  // scaled by the unit's factor
        {"u", "UNDEFINED", 1.0f, "1.000000", "1.00 "},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9950"), 1);
        StandOn(At(2, 1));
        Parameter().value.SetType(c.classe);
        Parameter().value.Set(c.unit);
        FirstPassAnd(c.value);
        EXPECT_EQ(Position(), "menu9950 2,1");
        const std::vector<std::string> added = Added();
        ASSERT_EQ(added.size(), 1u) << c.shown;
        const std::string label = Engine().Dico->GetPhrase(20620);
        EXPECT_EQ(added[0], label + " = " + c.shown);
        EXPECT_EQ(Added(true), std::vector<std::string>({std::string("$PH$20620$TL$= ") + c.shown}));
        const std::string trace = TraceTxt();
        EXPECT_NE(trace.find(std::string("$FCT$$FPT$$PH$16566$PR$ $FES$10$TL$") + c.traced + "\r\n\r\n"),
                  std::string::npos)
            << trace;
        EXPECT_NE(trace.find(std::string("$PH$20620$TL$ = ") + c.shown + "\r\n\r\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("$PH$57300$FES$10$TL$"), std::string::npos);
        // Shown again with the cell's keys; the request and the wait display are gone.
        EXPECT_TRUE(Has(KeysShown(), Key::_VALID));
        EXPECT_EQ(dispatcher.Pending(IdCard::_LECTPAR), nullptr);
    }
}

TEST_F(ParamCellsTest, ATestedValueLeavesByItsAnswerAndAddsNoLine) {
    const struct {
        float value;
        const char* reached;
        const char* traced;
    } cases[] = {
        {1.5f, "menu9950 4,1", "$FCT$$FPT$$PH$61110$FES$10$PH$473\r\n"},
        {2.5f, "menu9950 5,1", "$FCT$$FPT$$PH$61110$FES$10$PH$14053\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9950"), 1);
        currentLine = 3;
        Read(3, c.value);
        EXPECT_EQ(Position(), c.reached);
        EXPECT_TRUE(Added().empty());
        EXPECT_TRUE(KeysShown().empty()) << "nothing shown but the wait display";
        EXPECT_NE(TraceTxt().find(c.traced), std::string::npos);
    }
    // Shown on a screen of the communication side: phrase 92813 and no answer keys.
    ASSERT_EQ(dispatcher.Load("menu9950"), 1);
    Read(3, 1.5f, 1, 1);
    EXPECT_EQ(Position(), "menu9950 3,1");
    EXPECT_EQ(Added(true), std::vector<std::string>({"$PH$92813L"}));
    const std::vector<int> keys = KeysShown();
    EXPECT_FALSE(Has(keys, Key::_YES) || Has(keys, Key::_NO) || Has(keys, Key::_VALID));
}

TEST_F(ParamCellsTest, DuringAReplayNothingIsDisplayed) {
    replay.TSimulate("C:\\TESK2000\\TraceS1.xml");
    ASSERT_EQ(CTraceManager::IsSimulating(), 1);
    Read(2, 0.05f);
    EXPECT_EQ(Position(), "menu9950 3,1"); // an untested value moves on at once
    EXPECT_TRUE(Added().empty());
    ASSERT_EQ(dispatcher.Load("menu9950"), 1);
    currentLine = 3;
    Read(3, 1.5f);
    EXPECT_EQ(Position(), "menu9950 3,1");
    EXPECT_EQ(Added(true), std::vector<std::string>({"$PH$92813L"}));
    // The restart key of a screen that showed the value starts again from the root tree.
    ASSERT_EQ(dispatcher.Load("menu9950"), 1);
    Read(2, 0.05f, 1, 1, Key::_RESTART);
    EXPECT_EQ(Position(), "menu9950 2,1");
    ASSERT_NE(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr);
    EXPECT_NE(TraceTxt().find("$PH$61112\r\n"), std::string::npos);
}

TEST_F(ParamCellsTest, TheMeasuringToolGetsOneCardAndItsFailureKeepsEveryKey) {
    StandOn(At(4, 1));
    dispatcher.Cards().Flush();
    ASSERT_EQ(Engine().Exec_Treat_LectureParamFirst(&dispatcher.Cards()), 1);
    int toTool = 0, toEcu = 0;
    for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i) {
        const IdCard* card = dispatcher.Cards()[i];
        if (card->request->code != IdCard::_LECTPAR) continue;
        card->addressee == IdCard::MEASURING_TOOL ? ++toTool : ++toEcu;
        const auto* request = dynamic_cast<const ParamLectureParam*>(card->request);
        EXPECT_EQ(request->faisceau.channel_a.channel, 1);
        EXPECT_EQ(request->faisceau.channel_b.channel, 2);
        EXPECT_EQ(request->operation_type, 0);
        EXPECT_EQ(request->m_Car.NameOf, "");
        EXPECT_EQ(request->m_Calculo.Familly, "ALL");
    }
    EXPECT_EQ(toTool, 1);
    EXPECT_EQ(toEcu, 0);
    before = Current()->Content->Texte.Lines.GetItemsInContainer();
    // The dispatcher's -2 answer: phrase 37431 with the full keys, in a tree of any kind.
    Current()->Owner_Tree->Kind = 6;
    dispatcher.Tick(); // served
    dispatcher.Tick(); // the reaction
    currentLine = 4;
    EXPECT_EQ(Position(), "menu9950 4,1");
    EXPECT_EQ(Added(true), std::vector<std::string>({"$PH$37431L"}));
    EXPECT_TRUE(Has(KeysShown(), Key::_VALID));
}

TEST_F(ParamCellsTest, AnEcuFailureInAMenuLevelTreeHidesTheAnswerKeys) {
    for (int kind : {1, 6, 7}) {
        ASSERT_EQ(dispatcher.Load("menu9950"), 1);
        StandOn(At(2, 1));
        Current()->Owner_Tree->Kind = kind;
        FirstPassAnd(0.0f, -1);
        EXPECT_EQ(Added(true), std::vector<std::string>({"$PH$37431L"}));
        EXPECT_EQ(Has(KeysShown(), Key::_VALID), kind == 1) << kind;
    }
}

TEST_F(ParamCellsTest, WalkingBackPassesAMeasurementCell) {
    dispatcher.Answer(IdCard::_LECTPAR, [](const IdCard&) {
        auto* answer = new StatusFloat;
        answer->value = 1.5f;
        answer->sans_afficher_valeur = 1;
        answer->SetHitKey(Key(Key::_VALID));
        return answer;
    });
    // The wait displays without keys are answered at once, as the screen does.
    dispatcher.Press(Key::_VALID);     // the first cell
    dispatcher.Press(Key::_UNDEFINED); // the wait display of 2,1, which moves on
    dispatcher.Press(Key::_UNDEFINED); // the wait display of 3,1
    dispatcher.RunScript(10);
    ASSERT_EQ(Position(), "menu9950 3,1") << dispatcher.Log();
    // 3,1 shows phrase 92813 (tested, not displayed) and waits; YES goes on.
    dispatcher.Press(Key::_YES);
    dispatcher.Press(Key::_UNDEFINED); // the wait display of 4,1
    dispatcher.RunScript(10);
    ASSERT_EQ(Position(), "menu9950 4,1") << dispatcher.Log();
    // The tool cell fails (-2) and waits; VALID goes on to the measurement cell, which moves on.
    dispatcher.Press(Key::_VALID);
    dispatcher.Press(Key::_UNDEFINED);
    dispatcher.RunScript(12);
    ASSERT_EQ(Position(), "menu9950 6,1") << dispatcher.Log();
    dispatcher.Press(Key::_PREV);
    dispatcher.RunScript(6);
    EXPECT_EQ(Position(), "menu9950 4,1") << dispatcher.Log();

    // Without a previous cell the measurement cell is shown again.
    ASSERT_EQ(dispatcher.Load("menu9950"), 1);
    StandOn(At(5, 1));
    dispatcher.Cards().Flush();
    EXPECT_EQ(Engine().Exec_Treat_LectureParamSecond(&dispatcher.Cards()), 1);
    EXPECT_EQ(Position(), "menu9950 5,1");
    EXPECT_NE(LastDisplay(), nullptr);
}

TEST_F(ParamCellsTest, EnterOnATestedValueNotShownNeitherReadsAgainNorAddsTheLineAgain) {
    dispatcher.Answer(IdCard::_LECTPAR, [](const IdCard&) {
        auto* answer = new StatusFloat;
        answer->value = 1.5f;
        answer->sans_afficher_valeur = 1;
        answer->SetHitKey(Key(Key::_VALID));
        return answer;
    });
    dispatcher.Press(Key::_VALID);     // the first cell
    dispatcher.Press(Key::_UNDEFINED); // the wait display of 2,1, which moves on
    dispatcher.Press(Key::_UNDEFINED); // the wait display of 3,1
    dispatcher.RunScript(10);
    ASSERT_EQ(Position(), "menu9950 3,1") << dispatcher.Log();
    const size_t before = dispatcher.Log().size();
    // Enter, which the display of the tested value does not offer, twice.
    dispatcher.Press(Key::_VALID);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(10);
    const std::string after = dispatcher.Log().substr(before);
    EXPECT_EQ(Position(), "menu9950 3,1") << after;
    EXPECT_EQ(after.find("1->3 #12"), std::string::npos) << "no new reading\n" << after;
    const StringArray& raw = Current()->Content->Texte.Lines.GetRawStrings();
    int tested = 0;
    for (int i = 0; i < raw.GetItemsInContainer(); ++i)
        tested += *raw[i] == "$PH$92813L" ? 1 : 0;
    EXPECT_EQ(tested, 1);
    // The cell is shown again as it was, without the answer keys.
    const std::vector<int> keys = KeysShown();
    EXPECT_FALSE(Has(keys, Key::_VALID));
    EXPECT_FALSE(Has(keys, Key::_YES));
    EXPECT_TRUE(Has(keys, Key::_PREV));
    // Its exits are still there: YES goes on.
    dispatcher.Press(Key::_YES);
    dispatcher.Press(Key::_UNDEFINED); // the wait display of 4,1
    dispatcher.RunScript(10);
    EXPECT_EQ(Position(), "menu9950 4,1") << dispatcher.Log();
}

} // namespace
