// The request dispatcher on the demo installation, with a scripted communication manager and a
// main window that records the card lists it is handed and answers the screen cards.
#include "cards/Answers.h"
#include "cards/VehicleAnswers.h"
#include "com/COM_Manager.h"
#include "dispatch/VOQ_Manager.h"
#include "dispatch_cards.h"
#include "framework/window.h"
#include "pvn/CFacadePVN.h"
#include "runtime/paths.h"
#include "support/installation.h"
#include "tracelib/tracelib.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::tracelib::TraceRecord;
using rt::tracelib::TraceFile;

// Stands in for the vehicle side: Run leaves the cards unanswered and only counts the call, so an
// answer found on a card was not put there by the manager.
class ScriptedCom : public COM_Manager {
public:
    int Init() override { return init_result; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    void Run(List_IdCard*) override { ++runs; }
    int IsModeSimu() override { return 1; }

    // 1 lets VOQ_Manager::Init succeed; InitFailures sets 0 to get -1 from it. Set it before Init
    // is called.
    int init_result = 1;
    int runs = 0;
};

// Records every 0x7E8 with the size of the list, and answers the screen cards at once, but the
// vehicle-type choice, which waits for the technician.
class MainWindow : public TWindow {
public:
    MainWindow() : TWindow(nullptr, "main") {}
    // The list arrives as a pointer in lParam, and other messages go to TWindow. Answers are
    // stored on the cards before this returns, so the steps OneRun takes after the message already
    // see them in the same run.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_VOQ_LISTE) return TWindow::WindowProc(msg, w, l);
        auto* list = reinterpret_cast<List_IdCard*>(l);
        sizes.push_back(list->GetItemsInContainer());
        for (int i = 0; i < list->GetItemsInContainer(); ++i) {
            // Empty slots and cards without a request are passed over, and a card that already has
            // an answer keeps it, so repeated runs don't replace the answer object.
            IdCard* card = (*list)[i];
            if (card && card->addressee == IdCard::SCREEN && !card->answer && answer_screens && card->request &&
                card->request->code != IdCard::_CONTEXTEITEM)
                card->answer = std::make_unique<Status>();
        }
        return 0;
    }
    // One entry for each WM_VOQ_LISTE received, so its length is the number of runs that reached
    // the window and each value the list size at that moment.
    std::vector<int> sizes;
    // Set to false to leave the screen cards pending, as when nobody has reacted yet.
    bool answer_screens = true;
};

class VOQ_ManagerTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        // The trace flags are globals that outlive a test; without this reset a session left
        // started by one test would keep the next from starting its own.
        g_bSessionTraceStarted = 0;
        g_bTraceRunning = 0;
        g_bTraceSuspended = 0;
        g_bLastComFailed = 0;
        com = new ScriptedCom;
        // The factory must hold the scripted manager before Started calls Init, since that is
        // where the dispatcher gets its m_pCom.
        COM_Manager_Factory::setInstance(com);
        window.Create();
    }
    void TearDown() override {
        // Ends a trace the test may have left open, before the singletons are freed.
        EndTrace(0);
        COM_Manager_Factory::freeInstance();
        CGestionPVN::freeInstance();
        g_bSessionTraceStarted = 0;
        g_bTraceSuspended = 0;
    }
    // The dispatcher, started on the demo installation.
    std::unique_ptr<VOQ_Manager> Started() {
        // The caller owns the dispatcher. A failed Init is reported here but does not stop the
        // test, which still receives the object.
        auto voq = std::make_unique<VOQ_Manager>();
        EXPECT_EQ(voq->Init(), 1);
        return voq;
    }
    // Reads the running trace from disk, also while it is still being recorded; the ended field
    // tells the two apart. An unreadable file fails the test, so an empty record list can't pass
    // by accident.
    TraceFile Trace() {
        TraceFile file;
        EXPECT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), file));
        return file;
    }
    // The card blocks of the trace, by kind, in order.
    std::vector<int> Kinds() {
        std::vector<int> kinds;
        // The temporary TraceFile lives as long as the loop, because the range is bound to its
        // records member. Each block opens with one level 1 DEBUT, so counting those counts the
        // cards written.
        for (const TraceRecord& r : Trace().records)
            if (r.level == 1 && r.text == "DEBUT") kinds.push_back(r.code);
        return kinds;
    }
    // Moves the engine to the root menu's multiple-choice cell.
    static void GoToRootMenu(VOQ_Manager& voq) {
        // A reference to the engine's own pointer: the assignment of next below is what moves the
        // engine. A copy would leave it where it was.
        TreeCell*& cell = voq.m_oMoteurSGML.Current_Cell;
        ASSERT_TRUE(cell);
        MoteurSGML& engine = voq.m_oMoteurSGML;
        // The ASSERT macros leave only this helper. After a failure here the calling test goes on
        // with the engine still on its old cell.
        ASSERT_EQ(cell->LoadContent(engine.Context, &engine.Dico, 0), 1);
        TreeCell* next = cell->Owner_Tree->NextCell(cell, engine.Context, "");
        ASSERT_TRUE(next);
        cell = next;
        ASSERT_EQ(cell->Type_Of_Cell, "MULTI");
    }

    // Valid only while the factory holds this object; InitFailures replaces it and doesn't use the
    // pointer again.
    ScriptedCom* com = nullptr; // owned by the factory
    MainWindow window;
};

TEST_F(VOQ_ManagerTest, InitOnTheDemoInstallation) {
    auto voq = Started();
    ASSERT_TRUE(voq->m_oMoteurSGML.Current_Cell);
    EXPECT_EQ(voq->m_oMoteurSGML.Current_Cell->Owner_Tree->Name, "menu0000");
    EXPECT_EQ(voq->m_pCom, com);
}

TEST_F(VOQ_ManagerTest, InitFailures) {
    {
        // A manager that fails to start gives -1 before any menu is loaded, hence no current cell.
        // The inner scope destroys this dispatcher before the second case sets up its own manager.
        com->init_result = 0;
        VOQ_Manager voq;
        EXPECT_EQ(voq.Init(), -1);
        EXPECT_FALSE(voq.m_oMoteurSGML.Current_Cell);
    }
    // The dispatcher released the manager: the next one is a new scripted manager.
    COM_Manager_Factory::setInstance(new ScriptedCom);
    // Without the file of the starting menu, Init gives -2. The manager had started by then, so
    // m_pCom stays set, unlike the current cell in the first case.
    ASSERT_TRUE(rt::RemoveFile("DATA\\MENU\\00\\menu0000.S"));
    VOQ_Manager voq;
    EXPECT_EQ(voq.Init(), -2);
    EXPECT_TRUE(voq.m_pCom);
}

TEST_F(VOQ_ManagerTest, TheMainWindowGetsTheListOnEveryRunAndTheManagerOnlyForItsCards) {
    auto voq = Started();
    // The engine stands still here (no current cell), so the list holds only the test's cards.
    voq->m_oMoteurSGML.Current_Cell = nullptr;
    voq->OneRun(&window);
    // The message is sent for an empty list too: the first entry is 0, not a missing entry.
    EXPECT_EQ(window.sizes, std::vector<int>{0});
    EXPECT_EQ(com->runs, 0);

    voq->m_oListIdCard.Add(NewCard(IdCard::_DISPLAYMENU, IdCard::ENGINE, IdCard::SCREEN));
    voq->OneRun(&window);
    EXPECT_EQ(window.sizes, (std::vector<int>{0, 1}));
    EXPECT_EQ(com->runs, 0);

    // A communication card already answered still calls the manager.
    voq->m_oListIdCard.Add(NewCard(IdCard::_SESSION_VCI, IdCard::ENGINE, IdCard::COMMUNICATION, true));
    voq->OneRun(&window);
    EXPECT_EQ(com->runs, 1);
    voq->OneRun(&window);
    // The card stays in the list after the run, so it calls the manager again. Four runs have now
    // given four messages but only two manager calls.
    EXPECT_EQ(com->runs, 2);
    EXPECT_EQ(window.sizes.size(), 4u);
}

TEST_F(VOQ_ManagerTest, TheMeasuringToolIsAnsweredMinusTwoOnce) {
    auto voq = Started();
    voq->m_oListIdCard.Add(NewCard(IdCard::_LECTPAR, IdCard::ENGINE, IdCard::MEASURING_TOOL));
    voq->m_oListIdCard.Add(NewCard(IdCard::_LECTPAR, IdCard::ENGINE, IdCard::MEASURING_TOOL));
    voq->m_oListIdCard.Add(NewCard(IdCard::_TESTACT, IdCard::ENGINE, IdCard::MEASURING_TOOL));
    voq->OneRun(&window);
    IdCard* first = voq->m_oListIdCard[0];
    // The class of the answer follows the request code: StatusFloat for _LECTPAR,
    // StatusTestActionneurs for _TESTACT. Both status fields carry the -2.
    const auto* reading = AnswerAs<StatusFloat>(first);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->status_1, -2);
    EXPECT_EQ(reading->status_2, -2);
    const auto* test = AnswerAs<StatusTestActionneurs>(voq->m_oListIdCard[2]);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->status_1, -2);
    EXPECT_EQ(test->status_2, -2);
    // Only the first card of the code; the first keeps its answer on later runs.
    EXPECT_FALSE(voq->m_oListIdCard[1]->answer);
    voq->OneRun(&window);
    // Compares addresses, so a new answer with equal values would fail as well.
    EXPECT_EQ(AnswerAs<StatusFloat>(first), reading);
    EXPECT_FALSE(voq->m_oListIdCard[1]->answer);
    EXPECT_EQ(com->runs, 2);
}

// Same code as in the previous test with another addressee: the addressee decides who answers. The
// scripted manager never does, so the card must still be open.
TEST_F(VOQ_ManagerTest, CardsForOthersThanTheMeasuringToolAreLeftToTheManager) {
    auto voq = Started();
    voq->m_oListIdCard.Add(NewCard(IdCard::_LECTPAR, IdCard::ENGINE, IdCard::COMMUNICATION));
    voq->OneRun(&window);
    EXPECT_FALSE(voq->m_oListIdCard[0]->answer);
    EXPECT_EQ(com->runs, 1);
}

TEST_F(VOQ_ManagerTest, AnUnansweredWaitCardHoldsTheZavuzevStep) {
    auto voq = Started();
    window.answer_screens = false;
    voq->m_oListIdCard.Add(NewCard(IdCard::_ZAVUZEV_ATTENTE, IdCard::MDIAG, IdCard::SCREEN));
    // Added behind the wait card and addressed to MDIAG; whether it gets an answer shows whether
    // the step ran.
    voq->m_oListIdCard.Add(NewCard(IdCard::_RESET_MDIAG, IdCard::ENGINE, IdCard::MDIAG));
    voq->OneRun(&window);
    EXPECT_FALSE(voq->m_oListIdCard[1]->answer);
    window.answer_screens = true;
    // One run is enough: the window answers the wait card first, and the step that follows finds
    // it answered.
    voq->OneRun(&window);
    EXPECT_TRUE(voq->m_oListIdCard[0]->answer);
    ASSERT_TRUE(voq->m_oListIdCard[1]->answer);
    // A second wait card behind an answered first one does not hold it.
    window.answer_screens = false;
    voq->m_oListIdCard.Add(NewCard(IdCard::_ZAVUZEV_ATTENTE, IdCard::MDIAG, IdCard::SCREEN));
    voq->m_oListIdCard.Destroy_Given_Card(IdCard::_RESET_MDIAG, 2);
    // The former reset card already has its answer and would prove nothing, so a fresh one is
    // queued behind the still open second wait card.
    voq->m_oListIdCard.Add(NewCard(IdCard::_RESET_MDIAG, IdCard::ENGINE, IdCard::MDIAG));
    voq->OneRun(&window);
    EXPECT_TRUE(voq->m_oListIdCard.Get_Card(IdCard::_RESET_MDIAG)->answer);
}

TEST_F(VOQ_ManagerTest, ADiagnosisIsRecordedFromTheVehicleTypeMenuBackToTheRootMenu) {
    auto voq = Started();
    List_IdCard& list = voq->m_oListIdCard;
    // Before the vehicle-type menu nothing is recorded.
    list.Add(NewCard(IdCard::_DISPLAYMENU, IdCard::ENGINE, IdCard::SCREEN));
    voq->OneRun(&window);
    EXPECT_EQ(g_bSessionTraceStarted, 0);
    EXPECT_FALSE(inst.Exists("TRACES/TraceCourante.xml"));

    // This card starts the recording, and the window leaves it unanswered, so it remains in the
    // list for the runs that follow.
    list.Add(NewCard(IdCard::_CONTEXTEITEM, IdCard::ENGINE, IdCard::SCREEN));
    voq->OneRun(&window);
    EXPECT_EQ(g_bSessionTraceStarted, 1);
    EXPECT_EQ(voq->m_pTrace->m_bRecording, 1);
    // The menu card that starts the trace is its first record; it is traced before the screen
    // answers it.
    const std::vector<TraceRecord> first = {
        {1, 14, "DEBUT", ""}, {2, 3, "DEBUT", ""}, {2, 1, "1", ""},
        {2, 2, "2", ""},      {2, 3, "FIN", ""},   {1, 14, "FIN", ""},
    };
    // An unanswered card gives six records: kind 14 opens, element 3 opens, caller "1", addressee
    // "2", then element and kind close in reverse order.
    EXPECT_EQ(Trace().records, first);

    // A card pending for many runs is written once; a second vehicle-type menu starts nothing.
    list.Add(NewCard(IdCard::_LECTUREZI, IdCard::ENGINE, IdCard::COMMUNICATION));
    list.Add(NewCard(IdCard::_CONTEXTEITEM, IdCard::ENGINE, IdCard::SCREEN));
    for (int i = 0; i < 5; ++i)
        voq->OneRun(&window);
    // Seven runs so far have given three blocks: 14 for the first vehicle-type card, 1 for
    // _LECTUREZI and 14 for the second vehicle-type card, which is written although it starts no
    // new trace.
    EXPECT_EQ(Kinds(), (std::vector<int>{14, 1, 14}));

    // Back on the root menu: the next card traced is the last record.
    GoToRootMenu(*voq);
    list.Add(NewCard(IdCard::_DISPLAYMENU, IdCard::ENGINE, IdCard::SCREEN));
    // The card is written first and the trace closed afterwards, so its block of kind 9 is
    // complete in the file and the end code is 0.
    voq->OneRun(&window);
    EXPECT_EQ(g_bSessionTraceStarted, 0);
    EXPECT_EQ(voq->m_pTrace->m_bRecording, 0);
    const TraceFile file = Trace();
    EXPECT_TRUE(file.ended);
    EXPECT_EQ(file.endCode, 0);
    EXPECT_EQ(Kinds(), (std::vector<int>{14, 1, 14, 9}));
    EXPECT_EQ(file.records.back(), (TraceRecord{1, 9, "FIN", ""}));
}

TEST_F(VOQ_ManagerTest, AnOutsideEndOfTraceIsNoticedAtTheNextRun) {
    auto voq = Started();
    voq->m_oListIdCard.Add(NewCard(IdCard::_CONTEXTEITEM, IdCard::ENGINE, IdCard::SCREEN));
    voq->OneRun(&window);
    ASSERT_EQ(g_bSessionTraceStarted, 1);
    // Ends the trace directly, not through OneRun. The vehicle-type card is still pending, yet the
    // next run must only clear the session flag and not start again because of it.
    voq->m_pTrace->TEndTrace(1);
    voq->OneRun(&window);
    EXPECT_EQ(g_bSessionTraceStarted, 0);
    // The next vehicle-type menu starts a new trace.
    voq->m_oListIdCard.Add(NewCard(IdCard::_CONTEXTEITEM, IdCard::ENGINE, IdCard::SCREEN));
    voq->OneRun(&window);
    EXPECT_EQ(g_bSessionTraceStarted, 1);
    EXPECT_FALSE(Trace().ended);
    // A single 14 shows that the new trace began empty and that the old pending card was not
    // written into it.
    EXPECT_EQ(Kinds(), std::vector<int>{14});
}

TEST_F(VOQ_ManagerTest, AWebBrowserLaunchSuspendsTracingUntilItsCellIsCurrentAgain) {
    auto voq = Started();
    voq->m_pTrace->TNewTrace();
    TreeCell* launch = voq->m_oMoteurSGML.Current_Cell;
    // trace_param_returned is called directly and this card never enters the dispatcher's list, so
    // the test keeps ownership.
    std::unique_ptr<IdCard> card(NewCard(IdCard::_LANCE_INET, IdCard::ENGINE, IdCard::SCREEN));
    voq->trace_param_returned(card.get());
    EXPECT_EQ(g_bTraceSuspended, 1);
    // The mark is set on the cell that was current at the launch; it is how the dispatcher
    // recognises the cell where tracing resumes. The launching card itself is not written.
    EXPECT_EQ(launch->Dispatch_Mark, 1);
    EXPECT_TRUE(Trace().records.empty());

    // Elsewhere, cards are dropped.
    GoToRootMenu(*voq);
    card.reset(NewCard(IdCard::_DISPLAYMENU, IdCard::ENGINE, IdCard::SCREEN));
    voq->trace_param_returned(card.get());
    EXPECT_TRUE(Trace().records.empty());

    // Back on the launching cell: this card is written and tracing goes on.
    voq->m_oMoteurSGML.Current_Cell = launch;
    // The same card was dropped on the menu cell a moment ago. Tracing resumes before the writing
    // step, so the card that reveals the return is not lost.
    voq->trace_param_returned(card.get());
    EXPECT_EQ(g_bTraceSuspended, 0);
    EXPECT_EQ(launch->Dispatch_Mark, 0);
    EXPECT_EQ(Kinds(), std::vector<int>{9});
}

TEST_F(VOQ_ManagerTest, TheLastAnswerOfTheCommunicationManagerIsKept) {
    auto voq = Started();
    voq->m_pTrace->TNewTrace();
    struct Step {
        int code, addressee;
        bool answered;
        int status1;
        int failed; // g_bLastComFailed afterwards
    };
    // The rows build on each other, so their order matters. From 0, the failed answer sets 1; an
    // unanswered card and a success from the screen leave it at 1; the success from COMMUNICATION
    // clears it; the last failure sets it again.
    const Step steps[] = {
        {IdCard::_SESSION_VCI, IdCard::COMMUNICATION, true, -1, 1},
        {IdCard::_SESSION_VCI, IdCard::COMMUNICATION, false, 1, 1},
        {IdCard::_LECTUREZI, IdCard::SCREEN, true, 1, 1},
        {IdCard::_LECTUREZI, IdCard::COMMUNICATION, true, 1, 0},
        {IdCard::_PVN_CONTACT, IdCard::COMMUNICATION, true, -1, 1},
    };
    for (const Step& s : steps) {
        std::unique_ptr<IdCard> card(NewCard(s.code, IdCard::ENGINE, s.addressee, s.answered, s.status1));
        voq->trace_param_returned(card.get());
        EXPECT_EQ(g_bLastComFailed, s.failed) << s.code;
    }
    // Codes without a writer write nothing.
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1}));
}

TEST_F(VOQ_ManagerTest, CardsWithoutAWriterWriteNothing) {
    auto voq = Started();
    voq->m_pTrace->TNewTrace();
    // None of these codes has a row in the table of the next test. A code that gains a writer must
    // move from here to there.
    for (int code : {1, 2, 5, 19, 20, 21, 23, 30, 33, 34, 35, 36, 37, 38, 39, 40, 41, 46, 54, 58, 59, 60, 64, 72,
                     106, 109, 65, 69}) {
        std::unique_ptr<IdCard> card(NewCard(code, IdCard::ENGINE, IdCard::SCREEN));
        voq->trace_param_returned(card.get());
    }
    std::unique_ptr<IdCard> none;
    // A null card is accepted and writes nothing.
    voq->trace_param_returned(none.get());
    EXPECT_TRUE(Trace().records.empty());
    EXPECT_EQ(voq->trace_load(nullptr, 2), 1);
}

TEST_F(VOQ_ManagerTest, EachWrittenCardHasTheKindAndElementOfItsCode) {
    auto voq = Started();
    voq->m_pTrace->TNewTrace();
    struct Row {
        int code, kind, element;
    };
    // Kinds are not unique: codes 52 and 71 both give kind 36 with element 117, so the code can't
    // always be derived from a trace.
    const Row rows[] = {
        {3, 9, 1},      {4, 10, 2},     {6, 13, 4},     {7, 1, 100},    {8, 3, 102},    {9, 4, 103},
        {11, 14, 3},    {13, 5, 104},   {14, 2, 101},   {16, 8, 6},     {18, 11, 7},    {22, 42, 123},
        {24, 25, 107},  {25, 43, 124},  {31, 33, 114},  {42, 26, 18},   {43, 24, 17},   {45, 29, 110},
        {47, 34, 115},  {48, 7, 106},   {49, 12, 8},    {50, 30, 111},  {51, 31, 112},  {52, 36, 117},
        {53, 35, 116},  {55, 17, 10},   {56, 37, 118},  {57, 38, 119},  {61, 41, 122},  {62, 39, 120},
        {63, 40, 121},  {66, 45, 20},   {67, 46, 125},  {68, 47, 126},  {70, 50, 135},  {71, 36, 117},
        {73, 51, 136},  {108, 49, 140},
    };
    for (const Row& r : rows) {
        std::unique_ptr<IdCard> card(NewCard(r.code, IdCard::ENGINE, IdCard::SCREEN));
        voq->trace_param_returned(card.get());
    }
    // Unanswered cards: brackets, caller and addressee, closing brackets (the fields that some
    // writers write without an answer are left aside here).
    std::vector<TraceRecord> records;
    for (const TraceRecord& r : Trace().records)
        if (r.level != 3) records.push_back(r);
    // Must stop the test on a mismatch, since the slices below would otherwise run past the end.
    // The 38 rows need 228 records.
    ASSERT_EQ(records.size(), std::size(rows) * 6);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Card i owns records 6i to 6i+5: code 4, at i = 1, is checked against records 6 to 11,
        // with kind 10 and element 2.
        const std::vector<TraceRecord> block(records.begin() + static_cast<long>(i * 6),
                                        records.begin() + static_cast<long>(i * 6 + 6));
        const std::vector<TraceRecord> expected = {
            {1, r.kind, "DEBUT", ""}, {2, r.element, "DEBUT", ""}, {2, 1, "1", ""},
            {2, 2, "2", ""},          {2, r.element, "FIN", ""},   {1, r.kind, "FIN", ""},
        };
        EXPECT_EQ(block, expected) << "code " << r.code;
    }
}

TEST_F(VOQ_ManagerTest, NothingIsWrittenWhileARecordedTraceIsLoaded) {
    auto voq = Started();
    voq->m_pTrace->TNewTrace();
    // A file name in m_FileName marks a loaded trace. TNewTrace comes first so that there is a
    // running file for Trace to read.
    voq->m_pTrace->m_FileName = "TraceS1.xml";
    std::unique_ptr<IdCard> card(NewCard(IdCard::_SESSION_VCI, IdCard::ENGINE, IdCard::COMMUNICATION, true, -1));
    voq->trace_param_returned(card.get());
    card.reset(NewCard(IdCard::_DISPLAYMENU, IdCard::ENGINE, IdCard::SCREEN));
    voq->trace_param_returned(card.get());
    // The -1 from COMMUNICATION would set this flag during normal tracing; with a trace loaded
    // even that is skipped.
    EXPECT_EQ(g_bLastComFailed, 0);
    EXPECT_TRUE(Trace().records.empty());
    voq->m_pTrace->m_FileName.clear();
}

} // namespace
