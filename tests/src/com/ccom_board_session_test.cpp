#include "com/CCOMBoardSession.h"

#include "base/CModeRZ2000.h"
#include "fake_driver.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/window.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The main window: keeps the wParam of every VCI-session message it receives.
class MainWindow : public TWindow {
public:
    // Keeps the session notices, where 1 means opened and 0 closed, and passes other messages on
    // to the base class.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == CCOMBoardSession::kMessageSessionVCI) {
            notices.push_back(static_cast<int>(w));
            return 0;
        }
        return TWindow::WindowProc(msg, w, l);
    }
    std::vector<int> notices;
};

class CCOMBoardSessionTest : public InstallationTest {
protected:
    // The session finds its main window through the global data, so the window must exist and be
    // registered before a test opens anything.
    void SetUp() override {
        ASSERT_TRUE(main.Create());
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(&main);
    }
    // Unregisters the window first, since it is a member of the fixture and is destroyed with it.
    void TearDown() override {
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
        CCOMBoardSession::freeInstance();
    }
    // Fetches the instance again at each use instead of keeping a reference, which freeInstance
    // would leave dangling.
    CCOMBoardSession& Session() { return *CCOMBoardSession::getInstance(); }
    MainWindow main;
};

TEST_F(CCOMBoardSessionTest, OneOpeningAndOneClosingForTwoReferences) {
    FakeDriver driver(inst, "");
    ASSERT_GT(driver.Load(), 0);
    EXPECT_EQ(Session().FermerSessionVCI(), 1); // nothing open: nothing sent
    EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 0), 1);
    EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 0), 1);
    EXPECT_EQ(Session().FermerSessionVCI(), 1);
    EXPECT_EQ(Session().isSessionOuverte(), 1);
    EXPECT_EQ(Session().FermerSessionVCI(), 1);
    EXPECT_EQ(Session().isSessionOuverte(), 0);
    EXPECT_EQ(driver.Count("OpenSession("), 1);
    EXPECT_EQ(driver.Count("CloseSession("), 1);
    // Two openings and two effective closings give a single pair of notices: changes of the count
    // alone are not announced.
    EXPECT_EQ(main.notices, (std::vector<int>{1, 0}));
}

TEST_F(CCOMBoardSessionTest, FailedOpeningsAndClosings) {
    // The "once" lines are used up in order: the first opening meets the general error, the second
    // the refusal, and the third finds no line left and succeeds.
    FakeDriver driver(inst, "once OpenSession : general=4\n"
                            "once OpenSession : answer=0\n"
                            "once CloseSession : general=2\n");
    ASSERT_GT(driver.Load(), 0);
    // A general error, then a refusal: no session without the dialog.
    EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 0), 0);
    EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 0), 0);
    EXPECT_EQ(Session().m_iNbOuvertureSession, 0);
    EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 0), 1);
    // A failed close keeps the reference; the next one closes.
    EXPECT_EQ(Session().FermerSessionVCI(), 0);
    EXPECT_EQ(Session().m_iNbOuvertureSession, 1);
    EXPECT_EQ(Session().FermerSessionVCI(), 1);
    // The two failed openings and the failed closing left no notice; just the success of each did.
    EXPECT_EQ(main.notices, (std::vector<int>{1, 0}));
    EXPECT_NE(inst.Debug().find("Erreur ouverture session comm general=4 com=0"), std::string::npos);
}

TEST_F(CCOMBoardSessionTest, TheTechnicianConnectsTheInterfaceAndConfirms) {
    struct Case {
        const char* scenario;
        int presses;
        int result;
        int openings;
        std::vector<int> notices;
    } cases[] = {
        {"once OpenSession : answer=0\nonce OpenSession : answer=0\nOpenSession : answer=1\n", 2, 1, 3, {1}},
        {"OpenSession : answer=0\n", 3, 0, 4, {}},
    };
    // Each press of Return confirms the dialog and leads to one more attempt. Two refusals need
    // two presses and three openings; with constant refusals it gives up after three presses and
    // four openings.
    for (const Case& c : cases) {
        FakeDriver driver(inst, c.scenario);
        ASSERT_GT(driver.Load(), 0);
        main.notices.clear();
        // Queued beforehand, because the call below returns after the dialog has been dealt with.
        for (int i = 0; i < c.presses; ++i)
            inst.Display().PressKey(VK_RETURN);
        EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 1), c.result);
        EXPECT_EQ(Session().m_iNbOuvertureSession, c.result);
        EXPECT_EQ(driver.Count("OpenSession("), c.openings);
        EXPECT_EQ(main.notices, c.notices);
        // Zero steps left means that the dialog took exactly the presses queued.
        EXPECT_EQ(inst.Display().StepsLeft(), 0u);
        EXPECT_EQ(GetDialogue5(), nullptr);
        // The first case ends with one reference held; without this the second would find the
        // session open and send no request.
        CCOMBoardSession::freeInstance();
    }
}

// A menu's hold is one reference of its own: taken once however often asked, it gives back only
// itself, never the reference of another holder (a request, an open vehicle session).
TEST_F(CCOMBoardSessionTest, ChangingTheStateTakesAtMostOneReference) {
    FakeDriver driver(inst, "");
    ASSERT_GT(driver.Load(), 0);
    // -1 says that there was no hold to give back; the count is untouched.
    EXPECT_EQ(Session().ChangerEtatSessionVCI(0), -1);
    EXPECT_EQ(Session().EtablirSessionVCI(__FILE__, __LINE__, 1), 1); // another holder's reference
    EXPECT_EQ(Session().ChangerEtatSessionVCI(1), 1);
    // Asking again succeeds without a third reference: one from the other holder and one from the
    // menu make 2.
    EXPECT_EQ(Session().ChangerEtatSessionVCI(1), 1);
    EXPECT_EQ(Session().m_iNbOuvertureSession, 2);
    EXPECT_EQ(Session().ChangerEtatSessionVCI(0), 1);
    EXPECT_EQ(Session().ChangerEtatSessionVCI(0), -1);
    EXPECT_EQ(Session().m_iNbOuvertureSession, 1);
    EXPECT_EQ(driver.Count("CloseSession("), 0);
    // Held alone, the menu's reference is the last: giving it back closes the session.
    EXPECT_EQ(Session().FermerSessionVCI(), 1);
    EXPECT_EQ(Session().ChangerEtatSessionVCI(1), 1);
    EXPECT_EQ(Session().ChangerEtatSessionVCI(0), 1);
    EXPECT_EQ(Session().isSessionOuverte(), 0);
    // One close came from the other holder's FermerSessionVCI and one from the menu giving back
    // its hold.
    EXPECT_EQ(driver.Count("CloseSession("), 2);
}

TEST_F(CCOMBoardSessionTest, TheBoardTestReadsTheInterfaceTexts) {
    inst.WriteSetup("Plateforme=ATELIER-LONG\n");
    FakeDriver driver(inst, "BoardGetInfo(1) : text=a/b c/INFO/V12\nBoardGetInfo(7) : text=XS-3\n");
    ASSERT_GT(driver.Load(), 0);
    EXPECT_EQ(Session().TestCarteVCI(1), 1);
    EXPECT_EQ(Session().m_sInfoCarte, "INFO");
    EXPECT_EQ(Session().m_sVersionCarte, "V12");
    EXPECT_EQ(Session().m_sVersionCarteXS, "XS-3");
    EXPECT_EQ(Session().m_sPlateforme, "ATELIER-L"); // nine characters and the end
    std::string t1, t2, t3;
    // Reads the same values through another class, in the order version, platform, information.
    CFacadeModeRZ2000().GetInfoVQI(t1, t2, t3);
    EXPECT_EQ(t1, "V12");
    EXPECT_EQ(t2, "ATELIER-L");
    EXPECT_EQ(t3, "INFO");
    // Item 7 is read once; another flag stores nothing and answers 0.
    EXPECT_EQ(Session().TestCarteVCI(0), 0);
    EXPECT_EQ(driver.Count("BoardGetInfo(7)"), 1);
    EXPECT_EQ(driver.Count("BoardGetInfo(1)"), 2);
}

TEST_F(CCOMBoardSessionTest, BoardAnswersCutAtTheirSlashes) {
    struct Case {
        const char* answer;
        const char* info;
        const char* version;
    } cases[] = {
        {"a/b c/INFO/V12", "INFO", "V12"},
        {"a/b/INFO", "INFO", "INFO"},
        {"NOSLASH", "NOSLASH", "NOSLASH"},
        {"a/b/c/d/e", "c", "d/e"},
    };
    // The information lies between the second and third slash, and the version is the rest after
    // the third, further slashes included: "a/b/c/d/e" gives "c" and "d/e". With no third slash
    // both get the same text, and with no slash at all that is the whole answer.
    for (const Case& c : cases) {
        FakeDriver driver(inst, std::string("BoardGetInfo(1) : text=") + c.answer + "\n");
        ASSERT_GT(driver.Load(), 0);
        EXPECT_EQ(Session().TestCarteVCI(1), 1);
        EXPECT_EQ(Session().m_sInfoCarte, c.info) << c.answer;
        EXPECT_EQ(Session().m_sVersionCarte, c.version) << c.answer;
    }
}

TEST_F(CCOMBoardSessionTest, TheBoardCheckAsksTheTechnicianWhenTheBoardIsSilent) {
    FakeDriver driver(inst, "once BoardGetInfo(1) : answer=0\nBoardGetInfo(1) : text=a/b/I/V\n");
    ASSERT_GT(driver.Load(), 0);
    // Answers the dialog raised by the first, silent reply; the board is then asked a second time
    // and gives its text.
    inst.Display().PressKey(VK_RETURN);
    EXPECT_EQ(Session().ControlerCarteVCI(), 1);
    EXPECT_EQ(driver.Count("BoardGetInfo(1)"), 2);
    EXPECT_EQ(GetDialogue5(), nullptr);
}

} // namespace
