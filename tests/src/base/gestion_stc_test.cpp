/*
 * Drives the CGestionSTC singleton through its life cycle, its internet connection and its key and
 * transfer screens. TestConnexion stands in for the provider and LoggedGdC records the clean-up
 * order. The screens wait inside the call that shows them, so key presses and readings are queued
 * on the display beforehand. Each screen keeps its ending key in m_iTouche, and that key decides
 * whether a connection is tried. The instance is global and is freed after every test.
 */
#include "base/CGestionSTC.h"

#include "runtime/clock.h"
#include "support/screen.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A provider connection that answers from a list (the last answer repeats) and counts its calls.
class TestConnexion : public ProviderConnection {
public:
    // The object registers itself as the connection in use and withdraws in its destructor, so
    // only one should live at a time.
    explicit TestConnexion(std::vector<int> answers) : m_Answers(std::move(answers)) {
        UtilInternet::SetConnexion(this);
    }
    ~TestConnexion() override { UtilInternet::SetConnexion(nullptr); }
    int Open(const std::string& message) override {
        m_sMessage = message;
        // The index stops at the last answer: {0, 1} gives 0, then 1, then 1 again. The list needs
        // at least one answer, because size() - 1 wraps round for an empty one.
        int answer = m_Answers[std::min<size_t>(m_iOpens, m_Answers.size() - 1)];
        ++m_iOpens;
        return answer;
    }
    void Close() override { ++m_iCloses; }

    std::vector<int> m_Answers;
    size_t m_iOpens = 0;
    int m_iCloses = 0;
    std::string m_sMessage;
};

// A compatibility handler that records the order of its release and its deletion.
class LoggedGdC : public GdCHandler {
public:
    explicit LoggedGdC(std::vector<std::string>& log) : m_Log(log) {}
    // Tells the two cases apart: a handler deleted without a release still has its handle at this
    // point.
    ~LoggedGdC() override { m_Log.push_back(HasHandle() ? "deleted holding the handle" : "deleted"); }
    void releaseGdCHandle() override {
        m_Log.push_back("released");
        GdCHandler::releaseGdCHandle();
    }
    std::vector<std::string>& m_Log;
};

class GestionStcTest : public ScreenTest {
protected:
    void SetUp() override { inst.CopyDemo(); }
    void TearDown() override { CGestionSTC::freeInstance(); }
    // The message of the text screen on top, when one is.
    static std::string ScreenMessage() {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        // The fallback text lets a check fail with a readable message when no text screen is on
        // top.
        return w ? w->GetMessage() : "<none>";
    }
};

} // namespace

TEST_F(GestionStcTest, OneInstanceFreshAfterEachFree) {
    CGestionSTC* first = CGestionSTC::getInstance();
    EXPECT_EQ(CGestionSTC::getInstance(), first);
    // Each field is moved away from its starting value, m_bModeConnecte to 0 because a new
    // instance has 1. A field that survived the free would then show below.
    first->m_iTouche = 114;
    first->setPerimetreEtendu(1);
    first->m_bModeConnecte = 0;
    first->m_pAckInfo = new T_ACK_INFO;
    RemplirAckInfo(*first->m_pAckInfo, "CHFFF", 'E', std::string(150, 'x'));
    first->m_pPhotoInfo = new T_PHOTO_INFO{};
    first->m_oTeledistribution = new CTeledistribution;
    first->m_oReparationLocale = new ReparationLocale;
    CGestionSTC::freeInstance();
    CGestionSTC::freeInstance(); // nothing left: harmless

    // The fields are compared and not the pointers, since a new instance may be given the address
    // of the freed one.
    CGestionSTC* fresh = CGestionSTC::getInstance();
    EXPECT_EQ(fresh->getTouche(), 0);
    EXPECT_EQ(fresh->isPerimetreEtendu(), 0);
    EXPECT_EQ(fresh->m_bModeConnecte, 1);
    EXPECT_EQ(fresh->m_pAckInfo, nullptr);
    EXPECT_EQ(fresh->m_pPhotoInfo, nullptr);
    EXPECT_EQ(fresh->m_oTeledistribution, nullptr);
    EXPECT_EQ(fresh->m_oReparationLocale, nullptr);
    EXPECT_EQ(fresh->m_pEcran, nullptr);
}

TEST_F(GestionStcTest, AcknowledgementFieldsAreCutToTheRecord) {
    T_ACK_INFO ack;
    // Ten zeros are cut to six and 150 characters to 100. Both fields must still end in a null
    // character, as they are read back as C strings.
    RemplirAckInfo(ack, "0000000000", 'I', std::string(150, 'c'));
    EXPECT_EQ(std::string(ack.code), "000000");
    EXPECT_EQ(ack.statut, 'I');
    EXPECT_EQ(std::string(ack.commentaire).size(), 100u);
}

TEST_F(GestionStcTest, TheHandleIsReleasedBeforeItsHandler) {
    std::vector<std::string> log;
    CGestionSTC::getInstance()->m_oGdCHandler = new LoggedGdC(log);
    CGestionSTC::freeInstance();
    EXPECT_EQ(log, (std::vector<std::string>{"released", "deleted"}));
}

TEST_F(GestionStcTest, TheConnectionIsTriedOnlyAfterF3) {
    TestConnexion connexion({0});
    CGestionSTC* stc = CGestionSTC::getInstance();
    // None of these is 114, the code of F3: 27 is Escape, 113 is F2 and 13 is Return.
    for (int key : {0, 27, 113, 13}) {
        stc->m_iTouche = key;
        EXPECT_EQ(stc->ouvrirConnexionInternet(), 0) << key;
    }
    EXPECT_EQ(connexion.m_iOpens, 0u);
}

TEST_F(GestionStcTest, AFailureThenF3TriesOnceMore) {
    struct Case {
        std::vector<int> answers;
        UINT keyOnError; // the key pressed on each error screen
        int result;
        size_t opens;
    };
    const std::vector<Case> cases = {
        {{0, 1}, VK_F3, 1, 2}, // refused, tried again, connected
        {{0}, VK_F4, 0, 1},    // refused, the technician gives up
        {{1}, VK_F4, 1, 1},    // connected at once: no error screen
    };
    for (const Case& c : cases) {
        TestConnexion connexion(c.answers);
        CGestionSTC* stc = CGestionSTC::getInstance();
        stc->m_iTouche = 114;
        std::string shown;
        // An error screen appears only if the first answer is 0. Steps queued for a connection
        // that succeeds at once would never be used up.
        if (c.answers.front() == 0) {
            Display().WaitFor("the error screen", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
            // The text is taken while the screen is open, because m_pEcran is null again once the
            // call returns.
            Display().Do("read it", [&] { shown = ScreenMessage(); });
            Press(c.keyOnError);
        }
        EXPECT_EQ(stc->ouvrirConnexionInternet(), c.result);
        EXPECT_EQ(connexion.m_iOpens, c.opens);
        // A step left over would mean that an expected screen or key press never took place.
        EXPECT_EQ(Display().StepsLeft(), 0u);
        if (c.answers.front() == 0) {
            EXPECT_NE(shown.find("Connexion impossible au serveur"), std::string::npos) << shown;
        }
        EXPECT_NE(connexion.m_sMessage.find("Connexion au serveur QLM en cours."), std::string::npos)
            << connexion.m_sMessage;
        EXPECT_EQ(stc->m_pEcran, nullptr);
        // Freed in each round so that the next case does not inherit the key or the state of this
        // one.
        CGestionSTC::freeInstance();
    }
}

TEST_F(GestionStcTest, KeyScreensKeepTheKeyThatEndedThem) {
    CGestionSTC* stc = CGestionSTC::getInstance();
    std::string shown;
    Display().WaitFor("the request", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Display().Do("read it", [&] { shown = ScreenMessage(); });
    Press(VK_F3);
    stc->showDemandeConnexionDemarrage();
    EXPECT_EQ(stc->getTouche(), 114);
    EXPECT_NE(shown.find("Voulez-vous les envoyer maintenant ?"), std::string::npos) << shown;
    EXPECT_EQ(stc->m_pEcran, nullptr);

    Press(VK_F4); // not a key of the end screen: it goes on waiting
    Press(VK_RETURN);
    stc->showFinTransfert();
    // 13 is Return, which has replaced the F3 kept from the first screen; the F4 pressed in
    // between left no mark.
    EXPECT_EQ(stc->getTouche(), 13);
}

TEST_F(GestionStcTest, TheTransferScreenEndsAtAnyPaintOrOnItsTimer) {
    CGestionSTC* stc = CGestionSTC::getInstance();

    // Another window waiting to be painted ends the wait at once.
    TWindow other(nullptr, "other");
    other.Create();
    other.ShowWindow(SW_SHOW);
    // Settles the painting due from showing the window, so that the Invalidate after it is what
    // leaves a paint waiting.
    other.UpdateWindow();
    other.Invalidate();
    uint64_t before = rt::NowMs();
    stc->showEcranTransfert();
    // The timer needs at least 1000 ms, so a shorter wait can only have ended through the paint.
    EXPECT_LT(rt::NowMs() - before, 1000u);
    EXPECT_NE(inst.Debug().find("Sortie de la tempo, cause PAINT"), std::string::npos);
    ASSERT_NE(stc->m_pEcran, nullptr) << "the screen stays open";
    EXPECT_NE(stc->m_pEcran->GetMessage().find("Transfert des données en cours."), std::string::npos);
    stc->hideEcranTransfert();
    EXPECT_EQ(stc->m_pEcran, nullptr);
    stc->hideEcranTransfert(); // none open: harmless

    // Nothing to paint: its own timer ends it, and the timer is gone afterwards.
    size_t mark = inst.Debug().size();
    before = rt::NowMs();
    stc->showEcranTransfert();
    EXPECT_GE(rt::NowMs() - before, 1000u);
    EXPECT_NE(inst.Debug().find("Sortie de la tempo, cause TIMER", mark), std::string::npos);
    // Moves the clock well past the one-second delay. A timer still running would now have a
    // WM_TIMER message ready for the filtered peek.
    rt::AdvanceClock(5000);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "the timer was killed";
    other.Destroy(0);
}
