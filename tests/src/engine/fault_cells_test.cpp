// Fault cells: the reading, its result screen and the faults' trees, the walk back over the
// cell, the failed reading, the fault journal key, and the clearing.
#include "cards/Answers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "engine_support.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "support/databases.h"
#include "support/sgml.h"
#include "tree/Contexte.h"

#include <deque>
#include <functional>
#include <memory>

namespace {

// Checks how the engine handles the cells that read and clear an ECU's faults, using two small
// trees written to disk before each test. A test either walks the tree through the dispatcher
// double, which supplies the scripted vehicle and screen answers, or stands the engine on a cell
// and calls one step by hand. On the walked road, the reading's answer becomes a result screen,
// and a queue shared by the fixture decides which key or fault that screen gives back. Queue
// entries have to be added before the dispatcher runs the step that uses them. Outcomes are judged
// by the position reached, the cards left waiting and the text of the trace.
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }

// The road under test. Cell 2,1 reads the INJ faults 21/A and 22/B, both opening menu9941, with
// one text before the fault entries and one after, and it has no entry for an ECU without faults.
// Cells 3,1 and 4,1 both clear: the act cell has one destination, while the test cell goes to 5,1
// or 6,1 depending on the ECU's answer.
const Strings kFaultTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    {"<act poslig=2 poscol=1 destl=3 destc=1>", "<exec>", "<lecturedef>"},
    Par(960005),
    {"<def typedef=21 caract=A famille=INJ numfich=menu9941>"},
    Par(960007),
    {"</def>"},
    {"<def typedef=22 caract=B famille=INJ numfich=menu9941>"},
    Par(960008),
    {"</def>"},
    Par(960010),
    {"</lecturedef>", "</exec>", "</act>"},
    {"<act poslig=3 poscol=1 destl=4 destc=1>", "<exec>", "<effacementdef>", "<retour>", "<ok>"},
    Par(960009),
    {"</ok>", "<notok>"},
    Par(960006),
    {"</notok>", "</retour>", "</effacementdef>", "</exec>", "</act>"},
    {"<test poslig=4 poscol=1 destouil=5 destouic=1 destnonl=6 destnonc=1>", "<exec>", "<effacementdef>", "<retour>",
     "<ok>"},
    Par(960009),
    {"</ok>", "<notok>"},
    Par(960006),
    {"</notok>", "</retour>", "</effacementdef>", "</exec>", "</test>"},
    {"<result poslig=5 poscol=1>"},
    Par(960002),
    {"</result>"},
    {"<result poslig=6 poscol=1>"},
    Par(960003),
    {"</result>"},
});

// The tree both faults open. It is entered at 1,1, and PREV from there returns to the reading cell
// in menu9940, which is how the tests walk back.
const Strings kFaultOwnTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960011),
    {"</debut>"},
    {"<result poslig=2 poscol=1>"},
    Par(960004),
    {"</result>"},
});

// Builds one ECU's list, keeping the faults in the order given, so that a test can choose an order
// other than the tree's. Each pair is a code and its caract, written as in the tree's def entries,
// such as 21 and A.
CalculoFlaws* EcuFaults(const std::string& family, std::initializer_list<std::pair<const char*, const char*>> codes) {
    auto* ecu = new CalculoFlaws;
    ecu->Familly = family;
    for (const auto& [code, caract] : codes) {
        auto* fault = new CodeDefault;
        fault->SetValues(code, caract, "", -1, 0, "", "", 0);
        ecu->Add(fault);
    }
    return ecu;
}

// Three faults of two ECUs. INJ's come as 22 then 21, the reverse of the tree, so that sorting
// shows; ABS's 31 has no entry in the cell, so that filtering shows. A journal value of 1 makes
// the result screen offer the journal key.
StatusDoubleListe* FaultsRead(int journal) {
    auto* answer = new StatusDoubleListe;
    answer->defauts.Add(EcuFaults("INJ", {{"22", "B"}, {"21", "A"}}));
    answer->defauts.Add(EcuFaults("ABS", {{"31", "C"}}));
    answer->m_jdd_present = journal;
    return answer;
}

// Joins the key codes in the set's own order, so a comparison checks the order as well as the
// content: codes 4 and 17 give "4,17", and an empty set gives an empty string.
std::string KeysOf(const SetOfKey& keys) {
    std::string text;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        text += (i ? "," : "") + std::to_string(keys[i]->code);
    return text;
}

class FaultCellsTest : public EngineTest {
protected:
    // The base set-up comes first because it installs the demo that the trees are added to, and
    // both trees are written before the first one is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        WriteTreeLines("menu9940", kFaultTree);
        WriteTreeLines("menu9941", kFaultOwnTree);
        ASSERT_EQ(dispatcher.Load("menu9940"), 1);
        // Each showing of the result screen uses up one queued answer. With the queue empty the
        // handler gives null and the card stays pending, which is what lets a test inspect the
        // screen before answering it.
        dispatcher.Answer(IdCard::_AFFLECTUREDEF, [this](const IdCard&) -> Status* {
            if (results.empty()) return nullptr;
            Status* answer = results.front()();
            results.pop_front();
            return answer;
        });
    }
    // Takes a list built at run time, which an initializer_list parameter can't. The two digits
    // after "menu" name the folder: menu9940 goes to DATA/MENU/99/menu9940.S.
    void WriteTreeLines(const std::string& name, const Strings& cells) {
        std::string text = "<arbdiag numfich=" + name + ">\r\n<cel>\r\n";
        for (const std::string& line : cells)
            text += line + "\r\n";
        text += "</cel>\r\n";
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text);
    }
    // Queues the key that the result screen will give. The item is a position in the sorted
    // result, as ItemOf returns it, and matters only with a key that opens a fault. Both are
    // captured by value because the answer is built after this call has returned.
    void OnResultScreen(int key, int item = 0) {
        results.push_back([key, item] {
            auto* answer = new StatusAffLectureDef;
            answer->hit_key = Key(key);
            answer->item = item;
            return static_cast<Status*>(answer);
        });
    }
    // The cell's result position of a fault.
    int ItemOf(const std::string& code) {
        // Looks in the result the cell kept, so it has meaning only after a reading; -1 tells that
        // the fault isn't there.
        CalculoFlaws& result = *Reading().GetResultat();
        for (int i = 0; i < result.GetItemsInContainer(); ++i)
            if (result[i]->GetCodeMethode() == code) return i;
        return -1;
    }
    // At looks in the tree of the current cell, so this is right only while the engine is in
    // menu9940 and the reading cell's content is loaded. Inside menu9941 the same position is a
    // result cell.
    cLectureDefauts& Reading() { return *At(2, 1)->Content->ExecDatas.LectureDefauts; }
    // Walks from the first cell onto the reading cell, whose answer is given.
    void ReachReading(std::function<Status*()> answer) {
        // Needs the tree freshly loaded, with the engine on 1,1. The handler stays registered and
        // calls the given function for each reading, so that function must build a new answer
        // every time.
        dispatcher.Answer(IdCard::_LECTUREDEF, [answer](const IdCard&) { return answer(); });
        dispatcher.Press(Key::_VALID);
        dispatcher.Press(Key::_UNDEFINED); // the wait display answers at once
        dispatcher.RunScript(10);
    }
    // Goes through the whole card list and keeps the last match, whether it was answered or not.
    // It gives null when no card carries that code.
    const IdCard* LastCard(int code) {
        const IdCard* found = nullptr;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            if (dispatcher.Cards()[i]->request && dispatcher.Cards()[i]->request->code == code)
                found = dispatcher.Cards()[i];
        return found;
    }

    // Taken from the front. Functions are stored rather than answers, so that each status is
    // created only when the screen asks for it.
    std::deque<std::function<Status*()>> results;
};

TEST_F(FaultCellsTest, FaultsAreReadSortedOpenedAndTheCellIsLeftOnceAllWereOpened) {
    // The journal value 1 is what puts 17, the journal key, beside 4 in the key checks below.
    ReachReading([] { return FaultsRead(1); });
    ASSERT_EQ(Position(), "menu9940 2,1") << dispatcher.Log();
    const IdCard* shown = dispatcher.Pending(IdCard::_AFFLECTUREDEF);
    ASSERT_NE(shown, nullptr) << dispatcher.Log();
    const auto* request = dynamic_cast<const ParamAffLectureDef*>(shown->request);
    EXPECT_EQ(KeysOf(request->keys), "4,17");
    EXPECT_EQ(Reading().m_iFlagJDD, 1);
    EXPECT_EQ(request->lecture->m_iFlagJDD, 0); // copied before the flag was set
    // Both lists traced, in the order read; the first one sorted for the screen.
    const std::string trace = TraceTxt();
    EXPECT_NE(trace.find("$FCT$$FDT$$PH$2617\r\n$FNT$$TL$INJ$FES$2$TL$22$FES$1$TL$B\r\n"
                         "$FNT$$TL$INJ$FES$2$TL$21$FES$1$TL$A\r\n$FNT$$TL$ABS$FES$2$TL$31$FES$1$TL$C\r\n$FFT$\r\n\r\n"),
              std::string::npos)
        << trace;
    // Three faults were read and traced, but only the two of the INJ family reach the result;
    // ABS's 31 is left out.
    ASSERT_EQ(Reading().GetResultat()->GetItemsInContainer(), 2);
    // Both positions are taken now, while the engine is in menu9940 and the result is already
    // sorted.
    const int first = ItemOf("21"), second = ItemOf("22");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    // A fault opens its tree; back on the cell, the result is shown again with the journal key.
    for (int round = 0; round < 2; ++round) {
        // The same fault is opened in both rounds. The second opening must not count as the other
        // fault, or the cell would be left too early, and it must not add a second mark to the
        // sentence.
        OnResultScreen(Key::_VALID, first);
        dispatcher.RunScript(4);
        ASSERT_EQ(Position(), "menu9941 1,1") << dispatcher.Log();
        // Opening a fault puts its ECU's family into the context.
        EXPECT_EQ(Engine().Context->GetCalculoDefaut(), "INJ");
        dispatcher.Press(Key::_PREV);
        dispatcher.RunScript(6);
        ASSERT_EQ(Position(), "menu9940 2,1") << dispatcher.Log();
        const auto* again = dynamic_cast<const ParamAffLectureDef*>(LastCard(IdCard::_AFFLECTUREDEF)->request);
        EXPECT_EQ(KeysOf(again->keys), "4,17");
    }
    CodeDefault& opened = *(*Reading().GetResultat())[first];
    EXPECT_EQ(opened.GetGrey(), 1);
    EXPECT_EQ(opened.GetSelect(), 1);
    ASSERT_GT(opened.GetSentences()->GetItemsInContainer(), 0);
    // A reverse search from position 0 can match only at the very start, so these two checks are
    // prefix tests: the sentence starts with one ">" and not with ">>", even after two openings.
    const std::string& marked = *(*opened.GetSentences())[0];
    EXPECT_EQ(marked.rfind(">", 0), 0u);
    EXPECT_NE(marked.rfind(">>", 0), 0u) << "a single selection mark";
    EXPECT_NE(TraceTxt().find("$PH$61109$FES$2$TL$21$FES$2$TL$A\r\n"), std::string::npos);

    // The other one; then walking back onto the cell moves straight on.
    OnResultScreen(Key::_VALID, second);
    dispatcher.RunScript(4);
    ASSERT_EQ(Position(), "menu9941 1,1");
    dispatcher.Press(Key::_PREV);
    dispatcher.RunScript(6);
    // With 21 and 22 both opened, the walk back doesn't stop on 2,1 but follows that cell's
    // destination to 3,1.
    ASSERT_EQ(Position(), "menu9940 3,1") << dispatcher.Log();
    EXPECT_EQ(At(2, 1)->Menu_Cell, 0);

    // A later display whose walk back ends on the cell gives the text after the faults.
    ListString comments;
    Engine().FormerComments(&comments);
    ASSERT_GT(comments.GetItemsInContainer(), 0);
    EXPECT_EQ(*comments[0], *Reading().GetTexteApres().Lines[0]);
}

TEST_F(FaultCellsTest, AFailedReadIsReportedAndNotTakenForAnEcuWithoutFaults) {
    // The lists of an answer that failed are traced all the same.
    const std::vector<std::pair<const char*, std::function<Status*()>>> cases = {
        {"the failure answer",
         [] {
             auto* answer = new StatusListe;
             answer->status_1 = answer->status_2 = Status::_MISFUNCTION;
             return static_cast<Status*>(answer);
         }},
        {"a failed status",
         [] {
             // The fault lists are filled here, so the status alone has to make the reading count
             // as failed.
             StatusDoubleListe* answer = FaultsRead(0);
             answer->status_1 = 0;
             return static_cast<Status*>(answer);
         }},
        {"no ECU list", [] { return static_cast<Status*>(new StatusDoubleListe); }},
    };
    for (const auto& [what, answer] : cases) {
        // Loading puts the engine back on 1,1, and the flush drops the previous case's
        // notification, which the search for a pending card could otherwise find.
        ASSERT_EQ(dispatcher.Load("menu9940"), 1);
        dispatcher.Cards().Flush();
        ReachReading(answer);
        EXPECT_EQ(Position(), "menu9940 2,1") << what;
        const IdCard* notification = dispatcher.Pending(IdCard::_IFC_NOTIFICATION);
        ASSERT_NE(notification, nullptr) << what << "\n" << dispatcher.Log();
        EXPECT_EQ(notification->addressee, IdCard::SCREEN);
        const auto* request = dynamic_cast<const ParamIfcNotification*>(notification->request);
        EXPECT_EQ(request->message, "@P46484-THESAU@T.") << what;
        EXPECT_EQ(KeysOf(request->keys), "4,7,8");
        // The engine stays on the cell with the notification: it shows no result screen and
        // doesn't send the reading again by itself.
        EXPECT_EQ(dispatcher.Pending(IdCard::_AFFLECTUREDEF), nullptr);
        EXPECT_EQ(dispatcher.Pending(IdCard::_LECTUREDEF), nullptr);
        EXPECT_EQ(At(2, 1)->Menu_Cell, 0);
        const std::string trace = TraceTxt();
        EXPECT_NE(trace.find("$FCT$$FDT$$PH$2617\r\n"), std::string::npos) << what;
        EXPECT_NE(trace.find("$FFT$\r\n\r\n"), std::string::npos) << what;
        // The failed status comes with faults, whose lines stand between the heading and the end
        // mark. The other two answers carry none, so there the end mark follows the heading
        // directly.
        if (std::string(what) != "a failed status") {
            EXPECT_NE(trace.find("$PH$2617\r\n$FFT$\r\n"), std::string::npos) << what;
        }
    }
}

TEST_F(FaultCellsTest, AnEcuWithoutFaultsToShowMovesOn) {
    // Only faults of another ECU, and a cell without a no-fault entry: nothing to show.
    ReachReading([] {
        // An ECU list is present but holds nothing for this cell, which is a successful reading.
        // The engine therefore moves on to 3,1, whereas an answer with no list at all counts as a
        // failure and keeps it on 2,1.
        auto* answer = new StatusDoubleListe;
        answer->defauts.Add(EcuFaults("ABS", {{"31", "C"}}));
        return static_cast<Status*>(answer);
    });
    EXPECT_EQ(Position(), "menu9940 3,1") << dispatcher.Log();
    EXPECT_EQ(dispatcher.Pending(IdCard::_AFFLECTUREDEF), nullptr);
}

TEST_F(FaultCellsTest, TheReadTypeIsCompleteOnlyWhenTheSetupAndTheVehicleAllowIt) {
    InstallDemoDatabases(inst);
    // The demo's setup without its own choice of the complete reading.
    std::string demoSetup;
    {
        // The demo's own line is dropped so that each case sets the value alone, and so that the
        // case with an empty text really runs without the setting.
        std::istringstream lines(inst.ReadFile("setup.ini"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ActivateLectDefComplete=", 0) != 0) demoSetup += line + "\n";
    }
    const struct {
        const char* setup;
        const char* vehicle;
        // The expected reading mode: 2 is the complete reading, 1 the ordinary one. Only the value
        // 1 together with vehicle ZK gives 2; a value of 11, a missing setting or vehicle ZB9
        // gives 1.
        int type;
    } cases[] = {
        {"ActivateLectDefComplete=1\n", "ZK", 2},  {"ActivateLectDefComplete=1\n", "ZB9", 1},
        {"ActivateLectDefComplete=0\n", "ZK", 1},  {"", "ZK", 1},
        {"ActivateLectDefComplete=11\n", "ZK", 1},
    };
    for (const auto& c : cases) {
        // Setup and vehicle are both in place before the step below, which builds the request from
        // them.
        inst.WriteSetup(demoSetup + "\n" + kDemoDatabaseSetup + c.setup);
        Engine().Context->RajoutNomInterne(c.vehicle, 0);
        StandOn(At(2, 1));
        // Without this, the request of an earlier case could be found instead of the one just
        // built.
        dispatcher.Cards().Flush();
        ASSERT_EQ(Engine().Exec_TreatDefFirst(&dispatcher.Cards()), 1);
        const auto* request = dynamic_cast<const ParamLectureDef*>(dispatcher.Pending(IdCard::_LECTUREDEF)->request);
        EXPECT_EQ(request->reading_mode, c.type) << c.setup << c.vehicle;
        EXPECT_EQ(request->m_Car.m_sInternalName, c.vehicle);
        EXPECT_EQ(request->label_source, "SGML");
    }
}

TEST_F(FaultCellsTest, ACanDefinitionTakesTheFamilyOfTheContextsEcu) {
    TypeOfCalculo ecu;
    ecu.Familly = "ABS";
    Engine().Context->SetCalculo(ecu);
    StandOn(At(2, 1));
    // Changed after StandOn, because the definition exists only once the cell's content is loaded.
    // The step must then replace CAN by ABS in the definition itself, in the engine's current ECU
    // and in the request sent.
    Reading().GetDefinition()->Familly = "CAN";
    dispatcher.Cards().Flush();
    ASSERT_EQ(Engine().Exec_TreatDefFirst(&dispatcher.Cards()), 1);
    EXPECT_EQ(Reading().GetDefinition()->Familly, "ABS");
    EXPECT_EQ(Engine().Current_Calculo.Familly, "ABS");
    const auto* request = dynamic_cast<const ParamLectureDef*>(dispatcher.Pending(IdCard::_LECTUREDEF)->request);
    EXPECT_EQ(request->m_Calculo.Familly, "ABS");
    // The wait display shows the text before the faults, without keys.
    const auto* wait =
        dynamic_cast<const ParamDisplayUsualCells*>(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS)->request);
    EXPECT_EQ(wait->display.keys.GetItemsInContainer(), 0);
    EXPECT_EQ(*wait->display.formatted_text.Lines[0], *Reading().GetTexteAvant().Lines[0]);
}

TEST_F(FaultCellsTest, TheResultScreensKeysStepBackGoOnAndReadTheJournal) {
    ReachReading([] { return FaultsRead(1); });
    ASSERT_NE(dispatcher.Pending(IdCard::_AFFLECTUREDEF), nullptr);

    // The journal key: the journal read and its wait display in the same step.
    OnResultScreen(Key::_JDD);
    dispatcher.Tick();
    // The second step's record is the one examined. Its cards read as caller, addressee and
    // request code, with 1 for the engine, so both texts must be found in this single step.
    const auto& record = dispatcher.Tick();
    std::string cards;
    for (const std::string& c : record.cards)
        cards += c + "\n";
    EXPECT_NE(cards.find("1->3 #48"), std::string::npos) << cards;
    EXPECT_NE(cards.find("1->2 #4 usual ACT keys  ["), std::string::npos) << cards;
    const auto* wait = dynamic_cast<const ParamDisplayUsualCells*>(LastCard(IdCard::_DISPLAYUSUALCELLS)->request);
    ASSERT_EQ(wait->display.formatted_text.Lines.GetItemsInContainer(), 1);
    // The wait text is a single entry that contains its own line break, not two entries.
    EXPECT_NE(wait->display.formatted_text.Lines[0]->find('\n'), std::string::npos);
    // The set-up emptied this history, so an entry here comes from the present test.
    EXPECT_FALSE(FacadeClientHistoric::Entries().empty());

    // PREV steps back.
    dispatcher.Cards().Flush();
    // A fresh load starts again from 1,1 with no fault opened, and the flush above removes what
    // the journal step left waiting.
    ASSERT_EQ(dispatcher.Load("menu9940"), 1);
    ReachReading([] { return FaultsRead(0); });
    OnResultScreen(Key::_PREV);
    dispatcher.RunScript(3);
    EXPECT_EQ(Position(), "menu9940 1,1");
    EXPECT_NE(TraceTxt().find("$PH$61112\r\n"), std::string::npos);

    // NEXT goes on although no fault was opened.
    dispatcher.Cards().Flush();
    ASSERT_EQ(dispatcher.Load("menu9940"), 1);
    ReachReading([] { return FaultsRead(0); });
    OnResultScreen(Key::_NEXT);
    dispatcher.RunScript(3);
    // Neither fault was opened, so it is the key alone that carries the engine on to 3,1.
    EXPECT_EQ(Position(), "menu9940 3,1");
}

// Walking back onto the cell once every fault was opened carries the road on to the clearing,
// which no key of that road named: the clearing is not sent, a question stands in its place, which
// takes no key of its first moments; F3 clears, F4 goes on past the clearing (onto the next one,
// asked in turn), F1 steps back to the fault list, which is shown and stays.
TEST_F(FaultCellsTest, AStepBackCarriedOnToAClearingAsksBeforeClearing) {
    const struct {
        int key;
        const char* position; // after the answer
        bool cleared;         // a clearing sent after the answer
    } cases[] = {
        {Key::_YES, "menu9940 3,1", true},
        {Key::_NO, "menu9940 4,1", false},
        {Key::_PREV, "menu9940 2,1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The log keeps growing over the cases, and the first case does send a clearing. Searching
        // from this mark keeps that one out of the later cases.
        const size_t start = dispatcher.Log().size();
        dispatcher.Cards().Flush();
        ASSERT_EQ(dispatcher.Load("menu9940"), 1);
        ReachReading([] { return FaultsRead(0); });
        dispatcher.AnswerStatus(IdCard::_EFFDEF);
        for (const char* code : {"21", "22"}) {
            // The position is looked up again in each turn, while the engine is back in menu9940.
            // After 21 the walk back stops on the fault list; after 22 it runs on to the clearing
            // at 3,1.
            OnResultScreen(Key::_VALID, ItemOf(code));
            dispatcher.RunScript(4);
            ASSERT_EQ(Position(), "menu9941 1,1") << dispatcher.Log();
            dispatcher.Press(Key::_PREV);
            dispatcher.RunScript(6);
        }
        ASSERT_EQ(Position(), "menu9940 3,1") << dispatcher.Log();
        EXPECT_EQ(dispatcher.Log().find("1->3 #9", start), std::string::npos) << dispatcher.Log().substr(start);
        const IdCard* card = dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS);
        ASSERT_NE(card, nullptr) << dispatcher.Log();
        const auto* question = dynamic_cast<const ParamDisplayUsualCells*>(card->request);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->guarded, 1);
        EXPECT_EQ(KeysOf(question->display.keys), "4,1,2"); // F1, F3, F4
        ASSERT_EQ(question->display.formatted_text.Lines.GetItemsInContainer(), 1);
        EXPECT_EQ(*question->display.formatted_text.Lines[0], "Effacer les défauts du calculateur ?");

        // Taken once the question is shown, so that the text cut out below covers only what the
        // key brought about.
        const size_t before = dispatcher.Log().size();
        dispatcher.Press(c.key);
        dispatcher.RunScript(4);
        const std::string after = dispatcher.Log().substr(before);
        EXPECT_EQ(Position(), c.position) << after;
        // Compares two booleans, so it fails both when an expected clearing is missing and when an
        // unwanted one was sent.
        EXPECT_EQ(after.find("1->3 #9") != std::string::npos, c.cleared) << after;
        if (c.key == Key::_NO) {
            // The next clearing, reached on the same road, is asked in turn.
            const auto* next =
                dynamic_cast<const ParamDisplayUsualCells*>(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS)->request);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->guarded, 1);
        }
        if (c.key == Key::_PREV) {
            EXPECT_NE(dispatcher.Pending(IdCard::_AFFLECTUREDEF), nullptr) << after;
            EXPECT_EQ(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS), nullptr) << after;
        }
    }
}

TEST_F(FaultCellsTest, AClearingShowsItsLinesOrMovesByItsAnswerOnATestCell) {
    const struct {
        int line;
        int value; // the ECU's answer
        int cleared;
        const char* reached;
        const char* traced;
    } cases[] = {
        {3, 1, 1, "menu9940 3,1", "$FCT$$FPT$$PH$33300$TL$   OK\r\n"},
        {3, 0, 0, "menu9940 3,1", "$FCT$$FPT$$PH$33300$TL$   NOT OK\r\n"},
        {3, -1, 0, "menu9940 3,1", "$FCT$$FPT$$PH$33300$TL$   NOT OK\r\n"}, // the ECU's error
        {4, 1, 1, "menu9940 5,1", "$FCT$$FPT$$PH$33300$TL$   OK\r\n"},
        {4, 0, 0, "menu9940 6,1", "$FCT$$FPT$$PH$33300$TL$   NOT OK\r\n"},
        {4, -1, 0, "menu9940 6,1", "$FCT$$FPT$$PH$33300$TL$   NOT OK\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9940"), 1);
        // Placing the engine directly on the cell avoids the walk back, so the step sends the
        // clearing at once instead of asking first.
        StandOn(At(c.line, 1));
        dispatcher.Cards().Flush();
        ASSERT_EQ(Engine().Exec_TreatEffDefFirst(&dispatcher.Cards()), 1);
        // The clearing's screen while it runs: what it writes, and no key (a write is never left).
        ASSERT_EQ(dispatcher.Cards().GetItemsInContainer(), 2);
        IdCard* running = dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS);
        ASSERT_NE(running, nullptr);
        const auto* runningDisplay = dynamic_cast<const ParamDisplayUsualCells*>(running->request);
        ASSERT_NE(runningDisplay, nullptr);
        EXPECT_EQ(runningDisplay->display.keys.GetItemsInContainer(), 0);
        ASSERT_EQ(runningDisplay->display.formatted_text.Lines.GetItemsInContainer(), 2);
        EXPECT_EQ(*runningDisplay->display.formatted_text.Lines[0], GetDicoPhrase(33300) + ".");
        EXPECT_EQ(*runningDisplay->display.formatted_text.Lines[1], GetDicoPhrase(82504) + ".");
        // The screen answers it at once, as a screen without keys does.
        auto runningAnswer = std::make_unique<StatusDisplayUsualCells>();
        runningAnswer->SetHitKey(Key(Key::_UNDEFINED));
        running->answer = std::move(runningAnswer);
        // The reaction is called by hand below, so the dispatcher doesn't supply the answers: the
        // test puts them on both cards first, and each card takes ownership of its own.
        auto* answer = new StatusStatus;
        answer->value = c.value;
        dispatcher.Pending(IdCard::_EFFDEF)->answer.reset(answer);
        ClearDef& clearing = *Current()->Content->ExecDatas.EffDef;
        EXPECT_EQ(Engine().React_To_EffDef(&dispatcher.Cards()), 1);
        EXPECT_EQ(Position(), c.reached);
        EXPECT_NE(TraceTxt().find(c.traced), std::string::npos);
        EXPECT_EQ(clearing.m_iEffacement, c.cleared);
        const IdCard* shown = dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS);
        if (c.line == 4) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        const auto* display = dynamic_cast<const ParamDisplayUsualCells*>(shown->request);
        // These are the cell's own texts from the tree, phrase 960009 for a success and 960006 for
        // a failure. The display has keys again, unlike the one shown while the clearing ran.
        const ListString expected = c.cleared ? clearing.m_Ok : clearing.m_NotOk;
        EXPECT_EQ(*display->display.formatted_text.Lines[0], *expected[0]);
        EXPECT_GT(display->display.keys.GetItemsInContainer(), 0);
    }
}

TEST_F(FaultCellsTest, AWithheldClearingIsShownAndKeepsTheSelector) {
    StandOn(At(3, 1));
    ClearDef& clearing = *Current()->Content->ExecDatas.EffDef;
    // Set to 1 beforehand so that a change would show: an ordinary unsuccessful answer ends with
    // 0, while a withheld clearing must leave the value as it was.
    clearing.m_iEffacement = 1;
    dispatcher.Cards().Flush();
    ASSERT_EQ(Engine().Exec_TreatEffDefFirst(&dispatcher.Cards()), 1);
    auto* answer = new StatusStatus;
    // Only the refusal is set, and it has to be enough to lead to the notification rather than to
    // the cell's success or failure lines.
    answer->refused = 1;
    dispatcher.Pending(IdCard::_EFFDEF)->answer.reset(answer);
    EXPECT_EQ(Engine().React_To_EffDef(&dispatcher.Cards()), 1);
    EXPECT_EQ(Position(), "menu9940 3,1");
    EXPECT_EQ(clearing.m_iEffacement, 1);
    const IdCard* notification = dispatcher.Pending(IdCard::_IFC_NOTIFICATION);
    ASSERT_NE(notification, nullptr);
    const auto* request = dynamic_cast<const ParamIfcNotification*>(notification->request);
    EXPECT_EQ(request->message, "@P109736-THESAU@T.");
    EXPECT_EQ(KeysOf(request->keys), "4");
    // The refused clearing isn't sent a second time.
    EXPECT_EQ(dispatcher.Pending(IdCard::_EFFDEF), nullptr);
}

} // namespace
