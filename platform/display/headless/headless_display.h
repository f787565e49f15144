#pragma once
// The headless display: nothing is shown. What would have been drawn is recorded per window,
// and the user is the test's script: when the program waits for input, the next step of the
// script runs (keys, typed text, an action, a wait for a condition, a check); keys fail when
// they would go to a window whose top-level window the screen does not show, or while a modal
// wait runs on such a window, as a person would see nothing to press them for; without steps,
// the virtual clock moves to the next timer; when neither can go on, the display fails with a
// description of the windows and of the message loops in progress, and every loop ends. A budget
// of virtual time and of messages stops a program that never stops. Each step keeps the place in
// the test that scripted it: a failure names the step the script was at, and is reported there.
// A loop that never waits but peeks the queue meets the script too, as a person who sees the
// program go on without waiting for them: once the program peeked an empty queue eight times
// without waiting in between, a peek runs the script up to the next step that needs time (a
// condition not yet true, an idle time that the program's own pauses have not yet spent), without
// moving the clock; after keys or an action, the program goes on for eight such peeks again.
// Keys of the script meet a screen whose keys act (rt::win::SetKeysAct) as a person who reads it
// first: they are pressed once its first moments are over, the clock moved to that moment (an
// action of the script may post keys at once, PostKeyInput, to press them within that time). Keys
// typed while the program did not take them (a loaded machine, a process stopped and continued)
// are scripted with LateKeys: pressed at moments of the past, handed over in one batch.
#include "runtime/display.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HeadlessDisplay : public rt::DisplayBackend {
public:
    struct MessageBoxShown {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
        int answer;
    };
    // What an HTML view did: "open" (the path), "reload", "script" (the script), "print",
    // "scroll" (the step: "line up", "page down" ...). A print keeps the page it printed: the text
    // of the page loaded, empty (a blank page) when none had loaded yet.
    struct HtmlEvent {
        HWND host;
        std::string what;
        std::string text;
        std::string page = {};
    };
    // A page an HTML view was asked to open: it loads as WebKit's do, while the program waits (the
    // next time the program waits for input), from what its file then holds.
    // A page asked for while pages are held (HoldPageLoads) never loads, as one whose web process
    // hangs: it is given up once rt::kPageBoundMs have passed since it was asked for.
    struct PageLoad {
        HWND host = nullptr;
        std::string path;
        rt::HtmlLoad state = rt::HtmlLoad::Loading;
        std::string text;
        bool held = false;
        uint64_t givenUpAt = 0;
        // Tells its view where the page stands for its window.
        std::function<void(rt::HtmlShown)> told;
    };
    // One drawing operation kept for a window or a bitmap.
    struct DrawnItem {
        enum Kind { Fill, Line, Text, Picture } kind;
        rt::CanvasRect rect;
        uint32_t color;
        std::string text; // the text, or the picture's name
        int fontHeight;
        bool bold;
    };

    HeadlessDisplay();
    ~HeadlessDisplay() override = default;

    // --- System message boxes ---
    // The next system message box answers this (IDOK, IDYES ...); unscripted boxes take their
    // first button.
    void AnswerNextMessageBox(int answer) { m_Answers.push_back(answer); }
    // Called as each system box is shown, before it is answered (tests: what stands under it).
    void OnMessageBox(std::function<void()> seen) { m_OnBox = std::move(seen); }
    const std::vector<MessageBoxShown>& MessageBoxes() const { return m_Boxes; }
    int BeepCount() const { return m_iBeeps; }
    // Begins a new case of a test: the boxes and beeps recorded, what is left of the script and a
    // failure are forgotten, and the budgets are given back whole (virtual time counted from the
    // next wait, messages from now), so that one case's failure is not every later case's.
    void Clear();

    // --- The script ---
    // Each step takes the place in the test that scripts it (the caller's line by default; a
    // helper that scripts for a test passes the test's place on).
    // (The compiler's builtins rather than std::source_location, which the fuzzers' clang lacks.)
    struct Place {
        const char* file = "";
        int line = 0;
        static constexpr Place current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
            return Place{file, line};
        }
        const char* file_name() const { return file; }
        int line_number() const { return line; }
    };
    // A key pressed and released (its character, when it types one, made by TranslateMessage).
    void PressKey(UINT vk, Place where = Place::current());
    void KeyDown(UINT vk, Place where = Place::current());
    void KeyUp(UINT vk, Place where = Place::current());
    // Each character typed in turn.
    void TypeText(const std::string& text, Place where = Place::current());
    // Notes the moment the program next waits (for LateKeys).
    std::shared_ptr<const uint64_t> NoteTime(Place where = Place::current());
    // Keys typed while the program did not take them (a loaded machine, a stopped process): each
    // pressed and released `afterMs` after the moment `from` holds, all handed to the program in
    // one batch when it next waits, as a display hands over what it kept meanwhile. They carry
    // their press moments, so the program judges them by when they were typed.
    struct TypedKey {
        UINT vk;
        uint64_t afterMs;
    };
    void LateKeys(std::vector<TypedKey> keys, std::shared_ptr<const uint64_t> from, Place where = Place::current());
    // Runs an action when the program next waits.
    void Do(const std::string& label, std::function<void()> action, Place where = Place::current());
    // Lets the timers run until the condition holds; fails when it cannot come true.
    void WaitFor(const std::string& label, std::function<bool()> condition, Place where = Place::current());
    // Fails when the condition does not hold when the program next waits.
    void Check(const std::string& label, std::function<bool()> condition, Place where = Place::current());
    // Lets that much virtual time pass (timers run meanwhile).
    void Idle(uint64_t ms, Place where = Place::current());
    size_t StepsLeft() const { return m_Steps.size(); }
    void ClearScript() { m_Steps.clear(); }

    // --- Limits and failures ---
    // Virtual time (counted from the next wait) and messages (from now) allowed; 0: no limit.
    void SetBudget(uint64_t virtualMs, uint64_t messages);
    // Receives the description of a failure, in UTF-8 (the default writes it to stderr and aborts).
    void SetFailureHandler(std::function<void(const std::string&)> handler);
    // The same, with the place in the test of the step the script was at (the step waited for,
    // else the last one taken); file null when no step was scripted.
    void SetFailureHandler(std::function<void(const std::string& text, const char* file, int line)> handler) {
        m_Failure = std::move(handler);
    }
    bool HasFailed() const { return m_bFailed; }
    const std::string& FailureText() const { return m_sFailure; }

    // --- What was shown ---
    // The texts of the visible windows, bottom to top, each window's in reading order.
    std::string ScreenText() const;
    // The texts of the visible windows that the screen does not show whole: drawn, wholly or in
    // part, past the edge of the screen or of the window's parents' client areas (as a window
    // larger than the screen leaves its bottom off it).
    std::vector<std::string> TextsOffScreen() const;
    // The texts drawn in one window's client area, in reading order.
    std::vector<std::string> WindowTexts(HWND hwnd) const;
    // Everything kept for one window.
    std::vector<DrawnItem> WindowItems(HWND hwnd) const;
    const std::vector<HtmlEvent>& HtmlEvents() const { return *m_Html; }
    // The pages asked for from now on never load (true), or load as usual again (false).
    void HoldPageLoads(bool hold) { *m_pHoldPages = hold; }
    // The web process of every page asked for ends (as one killed or crashed): each page loading
    // or shown is given up, its window showing its line.
    void EndPageProcesses();
    const std::vector<rt::PrintJob>& PrintJobs() const { return m_Prints; }

    // --- The backend ---
    int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep(UINT) override { ++m_iBeeps; }
    bool WaitForInput(uint64_t deadlineMs) override;
    bool TakePendingInput() override;
    bool MessageTaken() override;
    std::unique_ptr<rt::Canvas> CreateWindowCanvas(HWND hwnd) override;
    std::unique_ptr<rt::Canvas> CreateBitmapCanvas(int width, int height) override;
    std::unique_ptr<rt::HtmlView> CreateHtmlView(HWND host) override;
    int PrintDocument(const rt::PrintJob& job) override;

    struct Surface; // the items kept for one window or bitmap

private:
    struct Step {
        enum Kind { Keys, Action, WaitFor, Check, Idle } kind;
        std::string label;
        std::vector<std::pair<UINT, std::pair<unsigned char, bool>>> keys;
        std::function<void()> action;
        std::function<bool()> condition;
        uint64_t ms = 0;
        uint64_t until = 0;
        bool started = false;
        Place where = {};
        // Keys typed earlier (LateKeys): the moment from which each key's press is counted.
        std::shared_ptr<const uint64_t> typedFrom = {};
        std::vector<uint64_t> typedAfter = {};
    };

    bool Fail(const std::string& reason);
    // Where the script stands, for a failure that no step caused (a budget spent): the step it
    // waits for, or the last one taken.
    std::string ScriptPosition() const;
    // Takes the step at the head of the script off, remembering it as the last one taken.
    void PopStep();
    // Posts the keys of the step at the head of the script; false (the display failed) when the
    // screen does not show the window they would go to.
    bool PostKeys(Step& s);
    bool Advance(uint64_t deadlineMs);
    void AddKeys(std::vector<std::pair<UINT, std::pair<unsigned char, bool>>> keys, const std::string& label,
                 Place where);
    std::shared_ptr<Surface> SurfaceOf(HWND hwnd) const;

    std::deque<int> m_Answers;
    std::function<void()> m_OnBox;
    std::vector<MessageBoxShown> m_Boxes;
    int m_iBeeps = 0;
    std::deque<Step> m_Steps;
    // The label and place of the last step taken off the script.
    std::string m_sLastStep;
    Place m_LastPlace;
    bool m_bStepTaken = false;
    // Peeks of an empty queue since the program last waited, or since the script last acted.
    unsigned m_uPeeksWithoutWait = 0;
    bool m_bBudgetStarted = false;
    uint64_t m_uBudgetStart = 0;
    uint64_t m_uBudgetMs = 0;
    uint64_t m_uMessagesAtStart = 0;
    uint64_t m_uBudgetMessages = 0;
    uint64_t m_uMessages = 0;
    bool m_bFailed = false;
    std::string m_sFailure;
    std::function<void(const std::string&, const char*, int)> m_Failure;
    mutable std::map<uintptr_t, std::shared_ptr<Surface>> m_Surfaces;
    // Shared with the views, which may outlive the display.
    std::shared_ptr<std::vector<HtmlEvent>> m_Html = std::make_shared<std::vector<HtmlEvent>>();
    // The pages asked for and not yet loaded.
    std::shared_ptr<std::vector<std::weak_ptr<PageLoad>>> m_Loads =
        std::make_shared<std::vector<std::weak_ptr<PageLoad>>>();
    // Every page asked for, while its view keeps it.
    std::shared_ptr<std::vector<std::weak_ptr<PageLoad>>> m_Pages =
        std::make_shared<std::vector<std::weak_ptr<PageLoad>>>();
    std::shared_ptr<bool> m_pHoldPages = std::make_shared<bool>(false);
    // Loads the pages asked for; true when one loaded or failed (its view's window is told).
    bool FinishLoads();
    // When the first page held is given up (kNoDeadline: none is held).
    uint64_t NextPageGivenUp() const;
    std::vector<rt::PrintJob> m_Prints;
};
