// The main window hands its screen cards to the dispatch: titles in its header, its own ZAVUZEV
// screens, the beep of the cards without a screen, the tele-assistance dialogue.
#include "main_window_fixture.h"

#include "cards/MDiagRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "tracelib/vinkm.h"

#include <gtest/gtest.h>

namespace {

class MainWindowDispatchTest : public MainWindowTest {
protected:
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
};

// The two cards go out in one dispatch: the title card is answered and its request kept, while the
// card without a screen stays unanswered and gives the single beep.
TEST_F(MainWindowDispatchTest, TitlesGoToTheHeaderAndUnknownCardsBeep) {
    auto* title = new ParamTitleTree;
    title->title_lines.Add("Moteur");
    title->title_lines.Add("essence");
    IdCard* titleCard = AddCard(title);
    IdCard* end = AddCard(new ParamEndSoftWare);
    Dispatch();
    ASSERT_NE(AnswerAs<StatusTitleTree>(titleCard), nullptr);
    // The window keeps the request object itself, not a copy, and draws the header from it later.
    EXPECT_EQ(main->m_pTreeTitleRequest, title);
    RunFor(100); // painted
    EXPECT_NE(ScreenText().find("Moteur essence"), std::string::npos);
    EXPECT_EQ(end->answer, nullptr);
    EXPECT_EQ(Display().BeepCount(), 1);
    // Once the dispatch is over, the busy flag is down and the window's own list is empty, so it
    // holds no pointer to cards that the dispatcher may delete.
    EXPECT_EQ(main->m_bInNotifyRequest, 0);
    EXPECT_EQ(main->m_oScreenCards.GetItemsInContainer(), 0);
}

TEST_F(MainWindowDispatchTest, TeleAssistanceEndsInTheWindowsDialogue) {
    rt::tracelib::ResetIdentity();
    auto* request = new ParamTestActionneurs;
    // The text of the test parameter is what leads this actuator request to the tele-assistance
    // dialogue.
    static_cast<Value&>(request->test.param).text = "teleassistance";
    request->dam_present = 1;
    request->vin = "VF1ABC";
    request->km = "120";
    IdCard* card = AddCard(request);
    // Scripted first because the dialogue opened inside Dispatch waits for it; the vehicle number
    // and mileage then come back as the request gave them.
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusTestActionneurs>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->vin, "VF1ABC");
    EXPECT_EQ(answer->km, "120");
    // Counted before the direct call below, which would enter the function a second time.
    EXPECT_EQ(Count("TEvMainWindow::DisplayDialogTeleAssist"), 1);
    EXPECT_EQ(main->DisplayDialogTeleAssist("", ""), 118);
}

} // namespace
