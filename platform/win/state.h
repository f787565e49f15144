#pragma once
// The window system's state (one thread): window records, the queue, timers, focus. Private to
// platform/win.
#include "win/menu.h"
#include "win/winsys.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt::win::detail {

struct WindowRecord {
    HWND hwnd = nullptr;
    std::string className;
    std::string text;
    DWORD style = 0; // WS_VISIBLE, WS_DISABLED and WS_MINIMIZE say the window's state
    DWORD exStyle = 0;
    HWND parent = nullptr; // the parent of a child, the owner of a popup
    int ctrlId = 0;
    RECT rect{}; // children: in the parent's client coordinates; others: on the screen
    WNDPROC proc = nullptr;
    void* userData = nullptr;
    bool destroying = false;
    bool invalid = false;
    bool erase = false;
    RECT update{};
    uint64_t z = 0;       // stacking: higher is above
    HMENU menu = nullptr; // a menu bar takes the top of the client area
    int scrollMin = 0;    // the vertical scroll bar: shown while scrollMin < scrollMax
    int scrollMax = 0;
    int scrollPos = 0;
    // The key rule (key_rule.cpp): whether the window has been painted since it was last shown or
    // its screen replaced, whether a page it shows is still loading, whether its keys write, send
    // or delete (its first moments take no key), and since when it is wholly drawn and uncovered.
    bool drawn = false;
    bool pageLoading = false;
    bool keysAct = false;
    bool takesTyping = false; // a field: what is typed goes into it (SetTakesTyping)
    bool ready = false;
    uint64_t readyAt = 0;
    // The screen's serial when it last became wholly drawn and uncovered as the program sees it
    // (0: it is not); with a display that presents its frames itself, it is ready once a frame
    // of that serial or a later one is on the screen.
    uint64_t drawnSerial = 0;
    // The same, its page on its way left aside: a page on its way holds the window from every key
    // but its way out (F1, F7), which reaches it from the moment the rest of it is drawn.
    bool wayOutReady = false;
    uint64_t wayOutReadyAt = 0;
    uint64_t wayOutSerial = 0;
};

struct MenuItemRec {
    UINT flags = 0;
    UINT id = 0;
    HMENU popup = nullptr;
    std::string text;
};

struct MenuRec {
    std::vector<MenuItemRec> items;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
    uint64_t serial = 0;
};

struct Input {
    UINT vk = 0;
    unsigned char ch = 0;
    bool down = true;
    uint64_t at = 0;        // when it was pressed (or released), on the platform clock
    bool repeat = false;    // a press of a key held down (the keyboard's auto-repeat)
    uint64_t heldSince = 0; // when the key was first pressed (a repeat's press; `at` otherwise)
    uint64_t runSince = 0;  // a key that types: when the run of typing it belongs to began (`at` otherwise)
};

// A key held down, and when it was last pressed or repeated. A press that follows the last one
// of a key still held by no more than kRepeatMs is its repeat (a keyboard repeats after half a
// second or so, then many times a second).
struct HeldKey {
    UINT vk = 0;
    uint64_t lastPress = 0;
    uint64_t firstPress = 0; // when the hold began
};
constexpr uint64_t kRepeatMs = 1000;

// A frame of the call stack of the window system: a message being sent or dispatched, or a
// named loop.
struct Frame {
    std::string label;
    HWND hwnd = nullptr;
    UINT msg = 0;
};

struct State {
    std::map<uintptr_t, std::shared_ptr<WindowRecord>> windows;
    uintptr_t nextHandle = 0x100;
    std::deque<MSG> posted;
    std::deque<Input> input;
    std::vector<Timer> timers;
    uint64_t timerSerial = 0;
    UINT_PTR nextTimerId = 0x1000;
    bool quit = false;
    int quitCode = 0;
    HWND focus = nullptr;
    HWND active = nullptr;
    uint64_t zCounter = 0;
    std::vector<Frame> frames;
    uint64_t messagesTaken = 0;
    int screenWidth = 1024;
    int screenHeight = 768;
    // Menus, and the lists open from a menu bar: the bar's window and, from the bar outwards,
    // each open popup with the position of its item in the menu it opened from.
    std::map<uintptr_t, MenuRec> menus;
    uintptr_t nextMenu = 0x10;
    HWND menuOwner = nullptr;
    std::vector<std::pair<HMENU, int>> menuChain;
    uint64_t menuSerial = 0;
    // The item the keyboard points at in the last open list (-1: none), the keys whose press the
    // menus took (they take the release too), and an Alt pressed with no other key since.
    int menuHot = -1;
    std::vector<UINT> menuKeysDown;
    bool menuAltAlone = false;
    // The windows of the modal waits in progress, outermost first.
    std::vector<HWND> modal;
    // The keys typed now fall under the rule of a busy program (modal_wait.h).
    bool busy = false;
    // The Busy scopes alive, the key a screen took as its way out meanwhile, and the keys whose
    // press went nowhere (their release goes nowhere either).
    int busyScopes = 0;
    UINT leaveKey = 0;
    bool leaveAnswered = false; // a wait was left by it: it leaves no other
    int onlyF1Leaves = 0;       // OnlyF1LeavesScope alive
    // The windows waited on for the technician's keys (the waits that are not busy), outermost first.
    std::vector<HWND> keyWaits;
    std::vector<UINT> droppedPresses;
    // The keys a screen keeps until its work ends (KeyWaitsForTheWork), in their order with their
    // releases, and the keys whose press is kept and release still to come.
    std::deque<Input> keptForTheWork;
    std::vector<UINT> keptPresses;
    // The last button press went nowhere: its release goes nowhere either.
    bool clickDropped = false;
    // The keys held down (pressed and not yet released), to tell a repeat from a press.
    std::vector<HeldKey> keysHeld;
    // The run of typing under way (key_rule.h, kTypingPauseMs): whether the last press that
    // counts was a key that types, when that run began and when its last key was pressed.
    bool typingRun = false;
    uint64_t typingRunSince = 0;
    uint64_t typingLastPress = 0;
    // The run of typing whose drop was last said to its field (its first press, and the field).
    uint64_t droppedRunSaid = 0;
    HWND droppedRunField = nullptr;
    // The stop (modal_wait.h): when the program began to end (0: it goes on), whether its box was
    // shown, and the end's boxes being opened.
    uint64_t stopAt = 0;
    bool stopAnnounced = false;
    int endBoxes = 0;
};

State& S();

// Sets whether the keys typed fall under the rule of a busy program, for the life of the object.
class BusyState {
public:
    explicit BusyState(bool busy) : m_previous(S().busy) { S().busy = busy; }
    ~BusyState() { S().busy = m_previous; }
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

private:
    bool m_previous;
};

// While the program is busy: takes in what the display received meanwhile and puts every key
// waiting in the queue under the rule of a busy program (the releases of presses that reached a
// window stay for it).
void TakeInputTypedWhileBusy();

// The key rule (key_rule.cpp). What the screen shows changed (a window painted, shown, hidden,
// moved, gone, a page loaded): each window that is now wholly drawn and uncovered, and was not,
// is so from now.
void NoteScreenChanged();
// Notes the change of what the screen shows when the scope ends (a window shown, hidden, moved).
class ScreenChange {
public:
    ScreenChange() = default;
    ~ScreenChange() { NoteScreenChanged(); }
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;
};
// Whether a key pressed, taken now for the window that has the keys, goes nowhere.
// NotDrawn: a window it would reach is not wholly drawn now (it is judged again once the windows
// waiting to be painted are); BeforeDrawn: pressed before that window was wholly drawn;
// RunBeforeDrawn: typed into a field in a run of typing that began before the field was drawn;
// FirstMoments: within the first moments of a window whose keys act; HeldDown: a repeat of a key
// held down, which acts once.
enum class KeyFate { Reaches, NotDrawn, BeforeDrawn, RunBeforeDrawn, FirstMoments, HeldDown };
// What the key is taken for: to reach the window, or to be offered as the way out of the
// program's work (modal_wait.h, WM_KEYWHILEBUSY).
enum class KeyUse { Answer, WhileBusy };
KeyFate FateOfKey(const Input& in, KeyUse use);
KeyFate FateOfKeyFor(HWND target, const Input& in, KeyUse use);

std::shared_ptr<WindowRecord> FindRec(HWND hwnd);
bool IsChildStyle(const WindowRecord& r);
bool IsVisibleRec(const WindowRecord& r);
// The window itself when it is not a child, else its first ancestor that is not.
HWND TopLevelOf(HWND hwnd);
// True when `inner` is `outer` or lies inside it (children, and popups it owns).
bool IsWithin(HWND inner, HWND outer);
void Invalidate(WindowRecord& r, const RECT* area, bool erase);
void ValidateAll(WindowRecord& r);
void RemoveTimersOf(HWND hwnd);
// False when a modal wait runs on a window that does not hold `hwnd`: the focus and the
// activation stay inside the innermost modal window.
bool ModalAllows(HWND hwnd);
// True while popup lists of a menu bar are open.
bool MenusOpen();
// A key for the menus: F10, or Alt pressed and released alone, opens the first list of the bar of
// the window the keys go to, Alt with a letter the title of that letter ('&'); while a list is
// open, Up and Down choose its item, Right and Left open and close lists or go to the next and
// previous titles, Enter or an item's letter carries out the item, Escape or F10 closes the
// lists, and every other key goes nowhere. True when the menus take the key; `act` false only
// asks.
bool MenuKey(UINT vk, bool down, bool act);

class FrameGuard {
public:
    FrameGuard(std::string label, HWND hwnd, UINT msg) { S().frames.push_back(Frame{std::move(label), hwnd, msg}); }
    ~FrameGuard() { S().frames.pop_back(); }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

std::string MessageName(UINT msg);

} // namespace rt::win::detail
