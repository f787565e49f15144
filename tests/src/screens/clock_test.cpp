// The engine clock: one dispatcher cycle per tick behind its guards.
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "cards/ScreenRequests.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "main_window_fixture.h"
#include "winlib/zavuzev.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main->InitTimer();
        ASSERT_NE(main->GetTimerId(), 0u);
    }
};

TEST_F(ClockTest, NoCycleRunsBeforeTheDispatcherIsReadyThenOnePerTick) {
    dispatcher.ready = false;
    RunFor(1000);
    EXPECT_EQ(dispatcher.cycles, 0);
    dispatcher.ready = true;
    RunFor(1000);
    EXPECT_EQ(dispatcher.cycles, 10);
    EXPECT_EQ(dispatcher.deepest, 1);
}

TEST_F(ClockTest, NoCycleWithoutTheApplicationsMainWindow) {
    dispatcher.main = nullptr;
    RunFor(500);
    EXPECT_EQ(dispatcher.cycles, 0);
}

TEST_F(ClockTest, ATickWhileADispatchScreenWaitsRunsNoCycleAndDoesNotReenterTheDispatch) {
    auto* request = new ParamIfcSymptomes;
    request->symptoms.Add(new std::string("Le moteur cale"));
    request->keys.Add(Key::_VALID);
    IdCard* card = AddCard(request);
    int cyclesWhileShown = -1;
    Display().WaitFor("the symptoms", [] { return screen::TopWindowAs<TSymptomeWindow>() != nullptr; });
    Display().Idle(2000);
    Display().Do("count", [&] { cyclesWhileShown = dispatcher.cycles; });
    Press(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return card->answer != nullptr; }, 10000));
    EXPECT_EQ(cyclesWhileShown, 1);
    EXPECT_EQ(Count("TEvMainWindow::NotifyRequest ("), 1);
    EXPECT_EQ(dispatcher.deepest, 1);
    // The answered card is not shown again; the clock runs freely once more.
    RunFor(300);
    EXPECT_EQ(dispatcher.cycles, 4);
    EXPECT_EQ(Count("TEvMainWindow::NotifyRequest ("), 4);
    EXPECT_EQ(AnswerAs<StatusIfcSymptomes>(card)->touche_appuyee.code, Key::_VALID);
}

TEST_F(ClockTest, ATickWhileAMenuWaitsForItsKeyPollsTheWaitButRunsNoCycle) {
    auto* request = new ParamIfcAttente;
    request->wait_value_2 = 60;
    IdCard* card = AddCard(request);
    ASSERT_TRUE(RunUntil([&] { return dispatcher.cycles == 1; }, 1000));
    ASSERT_EQ(main->GetAttenteCard(), card);
    int stepsBefore = main->GetAttenteWindow()->GetSteps();

    main->m_bWaitingForKey = 1; // a menu waits for its key
    RunFor(500);
    EXPECT_EQ(dispatcher.cycles, 1);
    EXPECT_EQ(main->GetAttenteWindow()->GetSteps(), stepsBefore + 5);

    main->m_bWaitingForKey = 0; // the key answered the menu's card
    RunFor(100);
    EXPECT_EQ(dispatcher.cycles, 2);
}

// A usual cell answered by its key, the next screen slow to come (the engine's step takes long, no
// work with the vehicle meanwhile): from a tenth of a second after the key (the clock's next tick
// after it), the help line says that the program works.
TEST_F(ClockTest, AnAnsweredCellSaysThatTheProgramWorksATenthOfASecondAfterItsKey) {
    dispatcher.ready = false; // no cycle: the next screen does not come
    auto* request = new ParamDisplayUsualCells;
    request->display.formatted_text.Lines.Add("Question");
    request->display.formatted_text.AddFormat(1, 0, 0, 0, TColor::Black);
    request->display.keys.Add(Key::_VALID);
    IdCard* card = AddCard(request);
    main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards));
    ASSERT_EQ(main->m_bWaitingForKey, 1);
    main->SetFocus();
    RunFor(250);
    const std::string working = GetDicoPhrase(82504) + ".";
    ASSERT_NE(main->GetHelpText(), working);
    const uint64_t answered = rt::NowMs();
    main->EvKeyDown(VK_RETURN, 1, 0);
    ASSERT_NE(card->answer, nullptr);
    ASSERT_TRUE(RunUntil([&] { return main->GetHelpText() == working; }, 5000)) << main->GetHelpText();
    EXPECT_GE(rt::NowMs() - answered, 100u);
    EXPECT_LE(rt::NowMs() - answered, 200u);
}

TEST_F(ClockTest, TheClockStopsWithTheWindow) {
    RunFor(200);
    EXPECT_EQ(dispatcher.cycles, 2);
    main->Destroy(0);
    RunFor(500);
    EXPECT_EQ(dispatcher.cycles, 2);
}

} // namespace
