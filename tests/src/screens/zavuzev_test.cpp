// The system-diagnosis (ZAVUZEV) screens: the wait and its end, the notification, the lists.
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "main_window_fixture.h"
#include "winlib/textwindow.h"
#include "winlib/zavuzev.h"

#include <gtest/gtest.h>

namespace {

// The clock runs (it polls the wait window); cycles run only in the tests that ask for them.
class ZavuzevTest : public MainWindowTest {
protected:
    // The base set-up comes first because the next lines use its window and dispatcher. With ready
    // at false a test calls the Display methods itself; tests that set it to true let the clock
    // run cycles.
    void SetUp() override {
        MainWindowTest::SetUp();
        main->InitTimer();
        dispatcher.ready = false;
    }
    // A wait card with the three keys a wait offers, and a time-out in seconds.
    IdCard* WaitCard(int timeoutS, int caller = IdCard::MDIAG) {
        auto* request = new ParamIfcAttente;
        request->wait_text_1 = "Recherche en cours";
        request->wait_value_2 = timeoutS;
        // These keys decide which presses count: F1, F5 and F7 reach them, while F4 has no key in
        // this list and leaves the answer undefined.
        for (int k : {Key::_PREV, Key::_NO_ZAVUZEV, Key::_RESTART}) request->keys.Add(k);
        return AddCard(request, caller);
    }
    // With waits at 0 the notification is answered before DisplayNotification returns; with 1 the
    // call stays in its own loop until one of the keys below is pressed. The caller matters too:
    // an MDIAG notification ends a pending wait, an ENGINE one leaves it running.
    IdCard* Notification(const std::string& message, int waits, int caller) {
        auto* request = new ParamIfcNotification;
        request->message = message;
        request->title = "@TAppuyez sur une touche";
        request->wait_for_key = waits;
        for (int k : {Key::_PREV, Key::_VALID, Key::_RESTART, Key::_YES, Key::_NO, Key::_NO_ZAVUZEV})
            request->keys.Add(k);
        return AddCard(request, caller);
    }
    // Runs the clock until the card is answered.
    bool Answered(IdCard* card, uint64_t ms = 20000) {
        // The answer pointer is null until a screen answers, so it serves as the end signal. The
        // default limit is far above the one-second time-outs used with it.
        return RunUntil([card] { return card->answer != nullptr; }, ms);
    }
};

TEST_F(ZavuzevTest, ASecondWaitAnswersTheFirstWithTheLastKeyTyped) {
    struct Case {
        std::vector<UINT> keys;
        int answer;
    } cases[] = {
        {{}, Key::_UNDEFINED},
        {{VK_F1}, Key::_PREV},
        {{VK_F5}, Key::_NO_ZAVUZEV},
        {{VK_F7}, Key::_RESTART},
        {{VK_F1, VK_F5}, Key::_NO_ZAVUZEV},
        {{VK_F4}, Key::_UNDEFINED}, // not a key of the wait
    };
    for (const Case& c : cases) {
        // Sixty seconds keep the time-out out of play: each case runs the clock for half a second.
        IdCard* first = WaitCard(60);
        main->DisplayAttente(first, "Titre", "Sous-titre");
        ASSERT_EQ(main->GetAttenteCard(), first);
        for (UINT k : c.keys) Press(k);
        // The wait window takes keys when the clock polls it, so time must pass between the
        // presses and the next screen.
        RunFor(500);
        EXPECT_EQ(first->answer, nullptr) << "a key does not end the wait by itself";
        // Showing another card is what closes the first wait. Its answer is the last accepted key:
        // F1 then F5 gives _NO_ZAVUZEV, and F4 alone gives _UNDEFINED.
        IdCard* second = WaitCard(60);
        main->DisplayAttente(second, "Titre", "Sous-titre");
        auto* answer = AnswerAs<StatusIfcAttente>(first);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->touche_appuyee.code, c.answer) << c.keys.size();
        EXPECT_EQ(answer->is_timeout, 0);
        EXPECT_EQ(main->GetAttenteCard(), second);
        EXPECT_EQ(second->answer, nullptr);
        // Ends the second wait too; left pending, it would be the card that the next case's first
        // DisplayAttente answers.
        main->FinInterfaceAttente(0);
    }
}

TEST_F(ZavuzevTest, TheSamePendingWaitAgainDoesNothing) {
    IdCard* card = WaitCard(60);
    main->DisplayAttente(card, "", "");
    // Kept to prove that the repeated call does not build a new window, which would lose the key
    // already taken.
    TAttenteWindow* window = main->GetAttenteWindow();
    Press(VK_F1);
    RunFor(200);
    main->DisplayAttente(card, "", "");
    EXPECT_EQ(main->GetAttenteWindow(), window);
    EXPECT_EQ(main->GetAttenteCard(), card);
    EXPECT_EQ(card->answer, nullptr);
    // Ending the wait by hand answers the card with the key remembered from before the repeated
    // call.
    main->FinInterfaceAttente(0);
    EXPECT_EQ(AnswerAs<StatusIfcAttente>(card)->touche_appuyee.code, Key::_PREV) << "the key typed was kept";
}

TEST_F(ZavuzevTest, AWaitTimesOutWhileAMenuWaitsAndDropsTheKeyTyped) {
    dispatcher.ready = true;
    IdCard* card = WaitCard(1);
    main->m_bWaitingForKey = 1; // a menu waits: no cycle, the wait is shown directly
    main->DisplayAttente(card, "", "");
    Press(VK_F5);
    uint64_t start = GetTickCount();
    ASSERT_TRUE(Answered(card));
    // The one-second wait must last its full time, and may run over by at most 100 ms for the tick
    // spent on the key.
    EXPECT_GE(GetTickCount() - start, 1000u);
    EXPECT_LE(GetTickCount() - start, 1100u) << "the tick that takes the key does not move the bar";
    auto* answer = AnswerAs<StatusIfcAttente>(card);
    EXPECT_EQ(answer->is_timeout, 1);
    // Unlike a wait ended by another screen, a timed-out one forgets its key: F5 was typed, yet
    // the answer is _UNDEFINED.
    EXPECT_EQ(answer->touche_appuyee.code, Key::_UNDEFINED);
    // Card and window have separate lifetimes here: the card is let go at the time-out, so a
    // window on screen does not mean that a wait is pending.
    EXPECT_EQ(main->GetAttenteCard(), nullptr);
    EXPECT_NE(main->GetAttenteWindow(), nullptr) << "the wait window stays until another screen";
    EXPECT_EQ(dispatcher.cycles, 0);
}

TEST_F(ZavuzevTest, AWaitDoesNotTimeOutWhileADispatchScreenRunsItsLoop) {
    dispatcher.ready = true;
    // Nothing displays this card directly; with the dispatcher ready, a cycle brings it to the
    // screen.
    IdCard* wait = WaitCard(1);
    IdCard* notification = nullptr;
    dispatcher.beforeNotify = [&](int cycle) {
        // The engine's notification comes with the next cycle; it does not end the wait.
        if (cycle == 2) notification = Notification("Contrôlez le faisceau", 1, IdCard::ENGINE);
    };
    // These steps are queued now and run in order inside the loops that RunUntil starts below, so
    // they must be set up before it.
    Display().WaitFor("the notification", [&] { return notification && screen::TopWindowAs<TStandardTextWindow>(); });
    // Three seconds are well past the one-second time-out, so a bar still moving under the
    // notification would have answered the wait.
    Display().Idle(3000);
    Display().Check("still waiting", [&] { return wait->answer == nullptr; });
    Press(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return notification && notification->answer; }, 20000));
    EXPECT_EQ(wait->answer, nullptr);
    EXPECT_EQ(AnswerAs<StatusIfcNotification>(notification)->touche_appuyee.code, Key::_VALID);
    // Outside the cycle the bar runs again: one step was made before the notification.
    ASSERT_TRUE(Answered(wait));
    EXPECT_EQ(AnswerAs<StatusIfcAttente>(wait)->is_timeout, 1);
}

TEST_F(ZavuzevTest, ANotificationThatDoesNotWaitAnswersAtOnceAndStaysOnScreen) {
    IdCard* card = Notification("Opération terminée", 0, IdCard::ENGINE);
    main->DisplayNotification(card, "Titre", "");
    auto* answer = AnswerAs<StatusIfcNotification>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->touche_appuyee.code, Key::_UNDEFINED);
    // The card is already answered, but the window outlives the call and stays reachable through
    // the main window.
    TStandardTextWindow* shown = main->GetTextWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(shown->GetMessage(), "Opération terminée");
    EXPECT_EQ(shown->GetKeyText(0), "") << "a notification that does not wait offers no key";
    // The token is taken while the window exists, since the pointer itself must not be used once
    // the next screen has deleted it.
    auto life = shown->LifeToken();
    main->DisplayNotification(Notification("Suite", 0, IdCard::ENGINE), "Titre", "");
    EXPECT_FALSE(*life) << "the next screen deletes the message window";
}

TEST_F(ZavuzevTest, ANotificationShowsItsTextExpandedOrItsLines) {
    struct Case {
        std::string message;
        std::vector<std::string> lines;
        std::vector<std::string> shown;
    } cases[] = {
        {"@TMoteur@\\+@Tchaud", {}, {"Moteur chaud", "Appuyez sur une touche"}},
        {"Moteur froid", {}, {"Moteur froid", "Appuyez sur une touche"}},
        {"", {"Ligne 1", "@TLigne 2"}, {"Ligne 1", "Ligne 2", "Appuyez sur une touche"}},
    };
    // The expected texts lose their markers: "@TMoteur@\\+@Tchaud" becomes the single text "Moteur
    // chaud". The last one is the title given by Notification, without its "@T".
    for (const Case& c : cases) {
        IdCard* card = Notification(c.message, 0, IdCard::ENGINE);
        auto* request = static_cast<ParamIfcNotification*>(card->request);
        // The separate lines are filled in just for the case whose message is empty, where they
        // take its place on screen.
        for (const std::string& l : c.lines) request->lines.Add(new std::string(l));
        main->DisplayNotification(card, "Titre", "");
        TStandardTextWindow* shown = main->GetTextWindow();
        ASSERT_NE(shown, nullptr);
        std::vector<std::string> texts = Display().WindowTexts(shown->GetHandle());
        // The comparison skips the first text of the window, so two expected texts need at least
        // three drawn; the check also keeps the iterators below in range.
        ASSERT_GE(texts.size(), c.shown.size() + 1) << c.message;
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 1 + static_cast<long>(c.shown.size())),
                  c.shown)
            << c.message;
    }
}

TEST_F(ZavuzevTest, ANotificationWaitingForAKeyAnswersIt) {
    struct Case {
        UINT key;
        int answer;
    } cases[] = {
        {VK_RETURN, Key::_VALID}, {VK_F1, Key::_PREV}, {VK_F3, Key::_YES},
        {VK_F4, Key::_NO},        {VK_F5, Key::_NO_ZAVUZEV}, {VK_F7, Key::_RESTART},
    };
    for (const Case& c : cases) {
        IdCard* card = Notification("Question", 1, IdCard::ENGINE);
        TStandardTextWindow* window = nullptr;
        // The window is caught while it is on top, because the main window no longer gives it
        // after the call. Later the pointer is compared with null and not followed.
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { window = &w; });
        Press(VK_F6); // not a key of the notification
        Press(c.key);
        // This call blocks until an accepted key arrives, so both presses have to be queued before
        // it. F6 is passed over and the second key ends the loop.
        main->DisplayNotification(card, "Titre", "");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(AnswerAs<StatusIfcNotification>(card)->touche_appuyee.code, c.answer) << c.key;
        EXPECT_EQ(main->GetTextWindow(), nullptr);
        EXPECT_EQ(screen::TopWindowAs<TStandardTextWindow>(), nullptr) << "the window is deleted after the key";
    }
}

TEST_F(ZavuzevTest, AnMDiagNotificationEndsTheWaitAndHasOneOwner) {
    IdCard* wait = WaitCard(60);
    main->DisplayAttente(wait, "", "");
    Press(VK_F7);
    RunFor(200);
    IdCard* card = Notification("Fin du diagnostic système", 0, IdCard::MDIAG);
    main->DisplayNotification(card, "", "");
    // The MDIAG caller makes the notification close the wait first, and the wait answers with the
    // F7 typed before.
    EXPECT_EQ(AnswerAs<StatusIfcAttente>(wait)->touche_appuyee.code, Key::_RESTART);
    EXPECT_EQ(main->GetAttenteWindow(), nullptr);
    // An MDIAG notification is held as the window over the main window, not as the text window
    // that an ENGINE one uses. Held in one place, it is deleted once, when the next screen
    // replaces it.
    EXPECT_EQ(main->GetTextWindow(), nullptr);
    ASSERT_NE(main->GetWinOverMainWin(), nullptr);
    auto life = main->GetWinOverMainWin()->LifeToken();
    main->DisplayNotification(Notification("Suite", 0, IdCard::MDIAG), "", "");
    EXPECT_FALSE(*life);
}

// The item is a zero-based line. Two downs give 2; one down and two ups give 0, as up on the first
// line stays there. Keys other than return report the line too, here 0 because nothing moved it.
TEST_F(ZavuzevTest, TheSymptomListAnswersTheKeyAndTheChosenLine) {
    struct Case {
        std::vector<UINT> keys;
        int answer;
        int item;
    } cases[] = {
        {{VK_DOWN, VK_DOWN, VK_RETURN}, Key::_VALID, 2},
        {{VK_DOWN, VK_UP, VK_UP, VK_RETURN}, Key::_VALID, 0},
        {{VK_F1}, Key::_PREV, 0},
        {{VK_F4, VK_F5}, Key::_NO_ZAVUZEV, 0},
        {{VK_F2, VK_F7}, Key::_RESTART, 0},
    };
    for (const Case& c : cases) {
        auto* request = new ParamIfcSymptomes;
        for (const char* s : {"Le moteur cale", "Le moteur ne démarre pas", "Fumée noire"})
            request->symptoms.Add(new std::string(s));
        request->text = "Choisissez le symptôme";
        for (int k : {Key::_PREV, Key::_NO_ZAVUZEV, Key::_VALID, Key::_RESTART}) request->keys.Add(k);
        IdCard* card = AddCard(request);
        std::string shown;
        // The text has to be read after the list appears and before a key ends its loop, hence the
        // order of these queued steps ahead of the display call.
        Display().WaitFor("the list", [] { return screen::TopWindowAs<TSymptomeWindow>() != nullptr; });
        Display().Do("read", [&] { shown = ScreenText(); });
        for (UINT k : c.keys) Press(k);
        main->DisplayListeSymptomes(card, "Titre", "");
        auto* answer = AnswerAs<StatusIfcSymptomes>(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->touche_appuyee.code, c.answer);
        EXPECT_EQ(answer->item_selectionne, c.item);
        EXPECT_NE(shown.find("Fumée noire"), std::string::npos) << shown;
        EXPECT_NE(shown.find("F5 Non"), std::string::npos) << "key 13 is shown where it is answered";
        EXPECT_EQ(shown.find("F4"), std::string::npos) << shown;
        EXPECT_NE(dynamic_cast<TSymptomeWindow*>(main->GetWinOverMainWin()), nullptr) << "the list stays shown";
    }
}

TEST_F(ZavuzevTest, TheFamilyFoundAnswersNextAndEndsThePendingWait) {
    IdCard* wait = WaitCard(60);
    main->DisplayAttente(wait, "", "");
    Press(VK_F5);
    RunFor(100);
    auto* request = new ParamIfcFamilleTrouvee;
    request->faults.Add(new std::string("Injection"));
    request->faults.Add(new std::string("Allumage"));
    // The values run parallel to the faults: 12 goes with "Injection" and 7 with "Allumage".
    request->fault_values = {12, 7};
    for (int k : {Key::_NEXT_ZAVUZEV, Key::_NO_ZAVUZEV, Key::_VALID, Key::_RESTART}) request->keys.Add(k);
    IdCard* card = AddCard(request);
    PressWhenOnTop<TFamilleTrouveeWindow>(VK_F2);
    main->DisplayFamilleTrouvee(card, "", "");
    EXPECT_EQ(AnswerAs<StatusIfcAttente>(wait)->touche_appuyee.code, Key::_NO_ZAVUZEV);
    EXPECT_EQ(main->GetAttenteWindow(), nullptr);
    EXPECT_EQ(AnswerAs<StatusIfcFamilleTrouvee>(card)->touche_appuyee.code, Key::_NEXT_ZAVUZEV);
    // The same card is shown twice. Clearing the first answer makes sure that the checks below
    // read the second one.
    card->answer.reset();
    PressWhenOnTop<TFamilleTrouveeWindow>(VK_DOWN);
    Press(VK_RETURN);
    main->DisplayFamilleTrouvee(card, "", "");
    auto* answer = AnswerAs<StatusIfcFamilleTrouvee>(card);
    EXPECT_EQ(answer->touche_appuyee.code, Key::_VALID);
    EXPECT_EQ(answer->item_selectionne, 1);
}

TEST_F(ZavuzevTest, ScreensEndWithNoKeyWhenTheLoopsEnd) {
    auto* request = new ParamIfcSymptomes;
    request->symptoms.Add(new std::string("Le moteur cale"));
    request->keys.Add(Key::_VALID);
    IdCard* card = AddCard(request);
    // The quit message is posted from within the list's own loop. The screen must still answer its
    // card when that loop breaks off, with _UNDEFINED since no key was pressed.
    Display().Do("quit", [] { PostQuitMessage(0); });
    main->DisplayListeSymptomes(card, "", "");
    EXPECT_EQ(AnswerAs<StatusIfcSymptomes>(card)->touche_appuyee.code, Key::_UNDEFINED);
}

TEST_F(ZavuzevTest, AWaitCardTheDispatcherDroppedIsForgotten) {
    dispatcher.ready = true;
    IdCard* card = WaitCard(1);
    // The engine step of the second cycle empties the list (a restart of the diagnosis).
    dispatcher.beforeNotify = [&](int cycle) {
        // Flush deletes the card, so from the second cycle on the test's own pointer is dangling;
        // the checks after it ask the main window instead.
        if (cycle == 2) dispatcher.cards.Flush(List_IdCard::Delete);
    };
    // The first cycle must show the wait, so that the main window really holds the card before it
    // is dropped.
    ASSERT_TRUE(RunUntil([&] { return dispatcher.cycles == 1; }, 1000));
    ASSERT_EQ(main->GetAttenteCard(), card);
    ASSERT_TRUE(RunUntil([&] { return dispatcher.cycles == 2; }, 1000));
    EXPECT_EQ(main->GetAttenteCard(), nullptr);
    // Two seconds cover the one-second time-out, which would write into the deleted card if the
    // main window still held it. The cycle count then shows that the clock kept going.
    RunFor(2000); // the time-out of the wait answers no card
    EXPECT_GE(dispatcher.cycles, 20);
}

} // namespace
