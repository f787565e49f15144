// The global-test screens of the main window: a request without results, results already read
// (the chosen family active, the bar full), and the new-vehicle variant, which reads the
// families through the simulated manager and hands their contexts to the coding screen.
#include "base/CProgBar.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/TestGlobal.h"
#include "com/COM_Manager.h"
#include "faults/CGlobalTestForm.h"
#include "forms/coding_dialog.h"
#include "main_window_fixture.h"
#include "managers/COM_Manager_SIMU.h"

#include <gtest/gtest.h>

namespace {

// Returns a new result, which the callers hand to the request's list. The family name fills three
// of the fields, so it can be found again in what the screens write.
ResultatTestGlobal* Family(const std::string& famille) {
    return new ResultatTestGlobal(famille, "UNDEFINED", famille, famille, "", "", "", "", "", "", 0);
}

class GlobalTestScreensTest : public MainWindowTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        MainWindowTest::SetUp();
        dispatcher.ready = false;
        COM_Manager_Factory::setInstance(new COM_Manager_SIMU);
    }
    // One test creates the coding screen's shared instance. It is deleted after every test, so
    // that the others run without it.
    void TearDown() override {
        CApiIhmTlcdPVN::DeleteInstance();
        MainWindowTest::TearDown();
        COM_Manager_Factory::freeInstance();
    }
    // A load of 1 means that the families are still to be read, 0 that the results are there
    // already. The chosen value is the index of the family to open on.
    IdCard* TestCard(std::vector<std::string> families, int load, int chosen = 0) {
        auto* request = new ParamTestGlobal(&m_Descripteurs);
        for (const std::string& f : families)
            request->resultats.Add(Family(f));
        for (int k : {int(Key::_PREV), int(Key::_VALID), int(Key::_RESTART)})
            request->keys.Add(k);
        request->m_Car = TypeOfCar(0, "ZK");
        request->m_load_elements = load;
        request->valeur_test = chosen;
        return AddCard(request);
    }
    // The request takes its address, so the list belongs to the fixture and not to TestCard, whose
    // locals end before the screen is shown.
    ListString m_Descripteurs;
};

TEST_F(GlobalTestScreensTest, WithoutResultsTheScreenAnswersAtOnce) {
    // Without families nothing can be shown, and the answer depends on the load alone: Next if a
    // reading was asked for, Previous otherwise. No key is queued, as no form waits for one.
    for (const auto& [load, key] : {std::pair{1, int(Key::_NEXT)}, std::pair{0, int(Key::_PREV)}}) {
        IdCard* card = TestCard({}, load);
        main->DisplayGlobalTest(card);
        auto* answer = AnswerAs<StatusTestGlobal>(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->hit_key.code, key) << load;
        EXPECT_EQ(main->GetWinOverMainWin(), nullptr);
    }
    EXPECT_EQ(Count("iItemsCount"), 0) << "no form was made";
}

TEST_F(GlobalTestScreensTest, ResultsAlreadyReadShowTheChosenFamilyAndAFullBar) {
    IdCard* card = TestCard({"INJ", "ABS", "BSI"}, 0, 1);
    int active = -1, position = -1, range = -1;
    // The form is gone after the display method returns, so its state is copied while it is on
    // top. For these three families the bar runs to 12, and a full bar stands at its range.
    WhenOnTop<CGlobalTestForm>([&](CGlobalTestForm& form) {
        active = form.getActiveItem();
        position = form.getProgressBar()->GetPosition();
        range = form.getProgressBar()->GetRange();
    });
    Press(VK_RETURN);
    main->DisplayGlobalTest(card);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(range, 12);
    EXPECT_EQ(position, range);
    auto* answer = AnswerAs<StatusTestGlobal>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->hit_key.code, Key::_VALID);
    EXPECT_EQ(answer->item_choisi, 1);
    EXPECT_EQ(Count("pParam->m_load_elements == FALSE\n"), 1);
    EXPECT_EQ(Count("pStatus->item_choisi : 1\n"), 1);
}

TEST_F(GlobalTestScreensTest, AReadingLeftWithF1RunsNoKeyLoop) {
    IdCard* card = TestCard({"INJ", "ABS", "BSI"}, 1);
    // An empty action is enough: the step makes F1 wait until the form is up and the reading has
    // begun.
    WhenOnTop<CGlobalTestForm>([](CGlobalTestForm&) {});
    Press(VK_F1);
    main->DisplayGlobalTest(card);
    auto* answer = AnswerAs<StatusTestGlobal>(card);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->hit_key.code, Key::_PREV);
    EXPECT_EQ(Count("pParam->m_load_elements == TRUE\n"), 1);
    // F1 during the reading is already the answer. The loop that waits for a key afterwards must
    // not start, since no further key would come to end it.
    EXPECT_EQ(Count("pParam->getHitKey != _PREV"), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(GlobalTestScreensTest, TheNewVehicleTestAnswersValidAndHandsItsContextsToTheCodingScreen) {
    // The first round runs without the coding screen, the second with it. Both must answer Valid
    // with no key pressed and fill the context; only the second can compare it with what the
    // coding screen received.
    for (bool coding : {false, true}) {
        if (coding) CApiIhmTlcdPVN::CreateInstance();
        auto* request = new ParamTestGlobalPVN;
        for (const char* f : {"INJ", "ABS"})
            request->resultats.Add(Family(f));
        request->m_Car = TypeOfCar(0, "ZK");
        IdCard* card = AddCard(request);
        main->DisplayGlobalTestPvn(card);
        auto* answer = AnswerAs<StatusTestGlobalPVN>(card);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->hit_key.code, Key::_VALID);
        EXPECT_NE(answer->GetContexte().find("PVN_INJ"), std::string::npos) << answer->GetContexte();
        if (coding) {
            char text[256] = {};
            ASSERT_NE(CApiIhmTlcdPVN::GetInstance()->readContext(1, text, sizeof text), 0);
            EXPECT_EQ(answer->GetContexte(), text);
        }
    }
    // Once for each round: the trace is not cleared between them.
    EXPECT_EQ(Count("Ajoute ECU au contexte : PVN_INJ"), 2);
}

} // namespace
