// The headless display as the user: the script, the virtual clock, the budget, the failures.
#include "runtime/clock.h"
#include "support/screen.h"
#include "win/modal_wait.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class Clock : public TWindow {
public:
    explicit Clock(const char* title = "horloge") : TWindow(nullptr, title) {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 100;
        Attr.H = 100;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnTimer<&Clock::EvTimer>()};
        return SearchTable(table, info) || TWindow::Find(info);
    }
    void EvTimer(UINT) { ++ticks; }
    int ticks = 0;
};

class HeadlessTest : public ScreenTest {
protected:
    void SetUp() override {
        Display().SetFailureHandler([this](const std::string& text) { failures.push_back(text); });
    }
    // The outermost message loop of a program.
    static void Loop() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    std::vector<std::string> failures;
};

TEST_F(HeadlessTest, StepsRunInTurnAndTimersRunMeanwhile) {
    Clock clock;
    clock.Create();
    clock.SetTimer(1, 100);
    uint64_t start = rt::NowMs();
    std::vector<std::string> seen;
    Display().Idle(250);
    Display().Do("note", [&] { seen.push_back("ticks " + std::to_string(clock.ticks)); });
    Display().WaitFor("five ticks", [&] { return clock.ticks >= 5; });
    Display().Check("still five", [&] { return clock.ticks == 5; });
    Display().Do("end", [&] {
        seen.push_back("at " + std::to_string(rt::NowMs() - start));
        PostQuitMessage(0);
    });
    Loop();
    EXPECT_EQ(seen, (std::vector<std::string>{"ticks 2", "at 500"}));
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(HeadlessTest, WaitingForNothingFailsWithTheWindowsAndTheLoops) {
    Clock clock;
    clock.Create();
    Display().Do("nested", [] {
        rt::win::LoopScope named("the screen loop");
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0))
            DispatchMessageA(&msg);
    });
    Loop();
    ASSERT_EQ(failures.size(), 1u);
    const std::string& f = failures[0];
    EXPECT_NE(f.find("the script has none left and no timer runs"), std::string::npos) << f;
    EXPECT_NE(f.find("loop the screen loop"), std::string::npos) << f;
    EXPECT_NE(f.find("Clock \"horloge\""), std::string::npos) << f;
    EXPECT_TRUE(Display().HasFailed());
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)) << "every loop ends";
}

// The program's texts are in Windows-1252; the failure's report is in UTF-8, as a terminal shows it.
TEST_F(HeadlessTest, TheFailuresReportIsInUtf8) {
    Clock clock("Clé à molette");
    ASSERT_EQ(std::string("é"), "\xE9") << "the program's texts are in Windows-1252";
    clock.Create();
    Display().Check("l'écran", [] { return false; });
    Loop();
    ASSERT_EQ(failures.size(), 1u);
    const std::string& f = failures[0];
    EXPECT_NE(f.find("check failed: l'\303\251cran"), std::string::npos) << f;
    EXPECT_NE(f.find("Clock \"Cl\xC3\xA9 \xC3\xA0 molette\""), std::string::npos) << f;
    EXPECT_EQ(f.find("\xE9"), std::string::npos) << f;
    EXPECT_EQ(f, Display().FailureText());
}

TEST_F(HeadlessTest, AFailedCheckOrAnImpossibleWaitFails) {
    struct Case {
        const char* name;
        std::function<void(HeadlessDisplay&)> script;
        const char* expected;
    } cases[] = {
        {"check", [](HeadlessDisplay& d) { d.Check("two and two", [] { return false; }); },
         "check failed: two and two"},
        {"wait", [](HeadlessDisplay& d) { d.WaitFor("a window", [] { return false; }); },
         "waiting for a window, but no input is scripted before it and no timer runs"},
    };
    for (const Case& c : cases) {
        HeadlessDisplay display;
        std::string failure;
        display.SetFailureHandler([&](const std::string& f) { failure = f; });
        rt::SetDisplayBackend(&display);
        c.script(display);
        Loop();
        rt::win::ResetWindowSystem();
        EXPECT_NE(failure.find(c.expected), std::string::npos) << c.name << ": " << failure;
    }
    rt::SetDisplayBackend(&Display());
}

TEST_F(HeadlessTest, TheBudgetsStopAProgramThatNeverStops) {
    {
        Clock clock;
        clock.Create();
        clock.SetTimer(1, 100);
        Display().SetBudget(2000, 0);
        Loop();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("2000 ms of virtual time"), std::string::npos) << failures[0];
        EXPECT_EQ(clock.ticks, 20);
    }
    rt::win::ResetWindowSystem();
    HeadlessDisplay display;
    display.SetFailureHandler([&](const std::string& f) { failures.push_back(f); });
    rt::SetDisplayBackend(&display);
    display.SetBudget(0, 50);
    Clock clock;
    clock.Create();
    clock.PostMessageA(WM_USER);
    // A window that posts itself a message for every message it gets never waits.
    class Spinner : public TWindow {
    public:
        using TWindow::TWindow;
        LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
            PostMessageA(WM_USER);
            return TWindow::WindowProc(msg, w, l);
        }
    } spinner(nullptr, "spin");
    spinner.Create();
    spinner.PostMessageA(WM_USER);
    Loop();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[1].find("50 messages"), std::string::npos) << failures[1];
    rt::SetDisplayBackend(&Display());
}

TEST_F(HeadlessTest, TypedTextMakesKeysAndCharacters) {
    class Typing : public TWindow {
    public:
        Typing() : TWindow(nullptr, "saisie") {
            Attr.Style = WS_POPUP | WS_VISIBLE;
            Attr.W = 100;
            Attr.H = 100;
        }
        bool Find(TEventInfo& info) override {
            static const TResponseTableEntry table[] = {OnKeyDown<&Typing::EvKeyDown>(), OnChar<&Typing::EvChar>()};
            return SearchTable(table, info) || TWindow::Find(info);
        }
        void EvKeyDown(UINT key, UINT, UINT) { keys += static_cast<char>(key); }
        void EvChar(UINT ch, UINT, UINT) { chars += static_cast<char>(ch); }
        std::string keys, chars;
    } w;
    w.Create();
    Type("aB9 é\n");
    RunUntil([&] { return w.chars.size() == 6; }, 100);
    EXPECT_EQ(w.chars, "aB9 é\r");
    EXPECT_EQ(w.keys, std::string("AB9 ") + static_cast<char>(VK_OEM_8) + "\r");
}

// A loop that never waits, as the live parameters read the vehicle back to back: between two
// cycles it only peeks the queue, and the script still reaches it, without the display moving
// the clock.
TEST_F(HeadlessTest, ALoopThatNeverWaitsMeetsTheScriptAtItsPeeks) {
    class Keys : public TWindow {
    public:
        Keys() : TWindow(nullptr, "touches") {
            Attr.Style = WS_POPUP | WS_VISIBLE;
            Attr.W = 100;
            Attr.H = 100;
        }
        bool Find(TEventInfo& info) override {
            static const TResponseTableEntry table[] = {OnKeyDown<&Keys::EvKeyDown>()};
            return SearchTable(table, info) || TWindow::Find(info);
        }
        void EvKeyDown(UINT key, UINT, UINT) { keys.emplace_back(key, cycle); }
        std::vector<std::pair<UINT, int>> keys;
        int cycle = 0;
    } w;
    w.Create();
    w.SetFocus();
    Press(VK_F2);
    Display().WaitFor("cycle 5", [&] { return w.cycle >= 5; });
    Press(VK_F1);
    Display().Idle(1000);
    Press(VK_RETURN);
    const uint64_t start = rt::NowMs();
    for (w.cycle = 1; w.cycle <= 100 && w.keys.size() < 3; ++w.cycle) {
        rt::win::RunWaitingMessages();
        rt::Pause(100); // the cycle's work, on the clock
    }
    // The first peeks are the program showing what it drew and setting up before it goes on:
    // nobody has seen it yet. After each key the program goes on eight peeks (the condition of
    // cycle 5 is then true at once); the idle time passes with its pauses.
    EXPECT_EQ(w.keys, (std::vector<std::pair<UINT, int>>{{VK_F2, 8}, {VK_F1, 15}, {VK_RETURN, 32}}));
    EXPECT_EQ(rt::NowMs() - start, 3200u) << "only the loop's pauses moved the clock";
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(failures.empty());
}

// Cases of a table run one after another on one display: the display cleared between them, a case
// that fails (here, by spending the budget on a wait that never ends) leaves the next ones their
// whole budget and no failure of its own.
TEST_F(HeadlessTest, ACaseThatFailsLeavesTheNextCasesTheirWholeBudget) {
    Display().SetBudget(2000, 0);
    const struct {
        int ticks; // waited for
        bool fails;
    } cases[] = {{1000, true}, {15, false}, {19, false}, {1000, true}, {19, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ticks) + " ticks");
        Display().Clear();
        failures.clear();
        rt::win::ResetWindowSystem();
        Clock clock;
        clock.Create();
        clock.SetTimer(1, 100);
        Display().WaitFor("ticks", [&] { return clock.ticks >= c.ticks; });
        Display().Do("end", [] { PostQuitMessage(0); });
        Loop();
        EXPECT_EQ(Display().HasFailed(), c.fails) << Display().FailureText();
        EXPECT_EQ(failures.size(), c.fails ? 1u : 0u);
        EXPECT_EQ(clock.ticks, c.fails ? 20 : c.ticks);
        if (c.fails && !failures.empty()) {
            EXPECT_NE(failures[0].find("2000 ms of virtual time is spent, waiting for ticks"), std::string::npos)
                << failures[0];
        }
    }
}

// A window class that never shows.
class NeverShown : public TWindow {
public:
    NeverShown() : TWindow(nullptr, "jamais") {}
};

// A test's installation reports the display's failure as the test's own, at the line of the test
// that scripted the step the script was at, naming that step; a helper of the screen tests passes
// its caller's line on.
class HeadlessFailureTest : public ScreenTest {
protected:
    struct Reported {
        std::string file;
        int line = 0;
        std::string message;
    };
    // Runs the loop with a clock ticking, and gives back the failures reported meanwhile.
    std::vector<Reported> RunAndCatchFailures() {
        Clock clock;
        clock.Create();
        clock.SetTimer(1, 100);
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0))
                DispatchMessageA(&msg);
        }
        std::vector<Reported> reported;
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult& r = results.GetTestPartResult(i);
            EXPECT_TRUE(r.nonfatally_failed());
            reported.push_back({r.file_name() ? r.file_name() : "", r.line_number(), r.message()});
        }
        return reported;
    }
};

TEST_F(HeadlessFailureTest, AFailureIsReportedAtTheTestsLineOfTheStepItWaitedFor) {
    Display().SetBudget(2000, 0);
    Display().Do("first", [] {});
    const int waitLine = __LINE__ + 1;
    Display().WaitFor("the answer's cell", [] { return false; });
    Display().Do("never reached", [] {});
    std::vector<Reported> reported = RunAndCatchFailures();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].file, __FILE__);
    EXPECT_EQ(reported[0].line, waitLine);
    EXPECT_NE(reported[0].message.find("the budget of 2000 ms of virtual time is spent, waiting for the answer's cell"),
              std::string::npos)
        << reported[0].message;

    Display().Clear();
    rt::win::ResetWindowSystem();
    const int helperLine = __LINE__ + 1;
    PressWhenOnTop<NeverShown>(VK_RETURN);
    reported = RunAndCatchFailures();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].file, __FILE__);
    EXPECT_EQ(reported[0].line, helperLine) << "the helper's caller";
    EXPECT_NE(reported[0].message.find("waiting for a " + std::string(typeid(NeverShown).name()) + " on top"),
              std::string::npos)
        << reported[0].message;

    // A check that fails is reported at its own line.
    Display().Clear();
    rt::win::ResetWindowSystem();
    const int checkLine = __LINE__ + 1;
    Display().Check("a check that fails", [] { return false; });
    Display().Do("after", [] {});
    reported = RunAndCatchFailures();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].line, checkLine);
    EXPECT_NE(reported[0].message.find("check failed: a check that fails"), std::string::npos) << reported[0].message;

    // A failure after the script's last step is reported at that step.
    Display().Clear();
    rt::win::ResetWindowSystem();
    const int lastLine = __LINE__ + 1;
    Display().Do("the last step", [] {});
    reported = RunAndCatchFailures();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].line, lastLine);
    EXPECT_NE(reported[0].message.find("with no step left after the last step"), std::string::npos)
        << reported[0].message;
}

} // namespace
