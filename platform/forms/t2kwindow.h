#pragma once
// The screen window of the screen-forms library: a title band (title, subtitle and a right
// header) at the top, the main zone, and the function-key bar along the bottom. The window
// turns the keyboard into calls of its virtual events, and keeps the last key of its bar for
// the local message loops of its owners (getKey).
#include "framework/frame.h"
#include "framework/window.h"
#include "win/modal_wait.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The label of a function key (a number of the library's key labels).
using eTouchId = int;

// Key codes of the library's windows.
constexpr int T2K_NO_KEY = 27;
constexpr int T2K_KEY_ENTER = 13;

class TT2KWindow : public TWindow {
public:
    static constexpr int kKeyCount = 12;

    // A screen window over its parent, which owns it; a window given no parent stands over the
    // main window of the library, which owns it then.
    TT2KWindow(TWindow* parent, const std::string& title, const std::string& subtitle, TModule* module = nullptr);
    // The window that owns a screen window given that parent: the parent, else the main window.
    static TWindow* OwnerOf(TWindow* parent);
    ~TT2KWindow() override;

    // --- Keys of the bar ---
    // The last key taken from the bar (13 Enter, 112 to 123 F1 to F12), reported once; 27 when
    // no key was pressed since the last call.
    int getKey();
    // A labelled function key at a position of the bar (0 is F1 ... 11 is F12).
    void setFKey(int position, eTouchId label, int visible);
    void setFTextKey(int position, const std::string& label, int visible);
    void setKeyVisible(int position, int visible);
    int IsKeyVisible(int position) const;
    void affichagePrev(int visible);
    // F1 in its leave form.
    void affichagePrevOut(int visible);
    void affichageValid(int visible);
    // The label of the Enter key, when Enter does something else than validate (resetKeys gives
    // it back its "Valider").
    void setValidLabel(eTouchId label);
    void affichagePrint(int visible);
    // F7, back to the start; the source file and line only go to the debug stream.
    void affichageRestart(const char* sourceFile, int line, int visible, int flag);
    int IsValidVisible() const { return m_bValidVisible; }
    void resetKeys();
    void refreshKeys();
    struct BarKey {
        // A label of the library (read in the dictionary when drawn), or -1 and a text of its own.
        eTouchId id = -1;
        std::string label;
        bool visible = false;
    };
    // The bar as it stands (its keys with their labels, Enter and its label), kept to be put back
    // as it was.
    struct KeyBarState {
        BarKey keys[kKeyCount];
        bool validVisible = false;
        eTouchId validLabel = 5; // kLabelValidate
    };
    KeyBarState GetKeyBar() const;
    // Puts the bar back as it was kept, and draws it again.
    void SetKeyBar(const KeyBarState& state);
    // The text shown on the bar for a key position ("" when hidden), in the current language;
    // position 12 is the Enter key.
    std::string GetKeyText(int position) const;
    static constexpr int kEnterPosition = kKeyCount;

    // One key of the bar as it is drawn: its box, its text on one or two lines and the font
    // height that lets the whole text fit the box.
    struct KeyCell {
        int position = 0;
        TRect rect;
        std::vector<std::string> lines;
        int fontHeight = 0;
    };
    // The boxes of the shown keys, in key order, fitted to their labels with the context's text
    // measures: a smaller font or two lines before a label is ever cut.
    std::vector<KeyCell> KeyBarLayout(TDC& dc) const;
    // Redraws the key bar of every screen window (the labels follow the language in use).
    static void RefreshAllKeyBars();

    // --- Zones ---
    // The main zone, in client coordinates; it ends above the help zone when there is one.
    TRect getClientArea() const;
    // The help zone as it is drawn: its band above the key bar, the box of its text and the font
    // height that lets the whole wrapped text fit. The band grows with its text (up to a third
    // of the room below the title) and a smaller font is tried before a line is ever cut.
    struct HelpCell {
        TRect rect;
        TRect textRect;
        int fontHeight = 0;
    };
    HelpCell HelpLayout(TDC& dc) const;
    void updateRightHeader(const std::string& text);
    const std::string& GetTitle() const { return m_sTitle; }
    const std::string& GetSubtitle() const { return m_sSubtitle; }
    // The header as drawn: the window's own title and subtitle; a screen without a title of its
    // own shows the program's heading, the main window's title (and its subtitle when the screen
    // has none either), as every screen of the program does.
    std::string GetShownTitle() const;
    std::string GetShownSubtitle() const;
    void SetTitles(const std::string& title, const std::string& subtitle);
    void SetHelpText(const std::string& text);
    const std::string& GetHelpText() const { return m_sHelp; }

    // --- A line said on the window, that holds nothing ---
    // The help zone says `line` in place of the help, at once (once it ended, while a work is
    // said on the window), until the next key the window gets (EndSaidLine) or a work said on it.
    // The help set meanwhile comes back after it.
    void SayLine(const std::string& line);
    // Puts back the help the line stood in place of; true when a line stood.
    bool EndSaidLine();
    bool IsLineSaid() const { return m_bSaidLine; }
    // The screen window on top, that the technician sees (null: none).
    static TT2KWindow* OnTop();
    // A run of typing went nowhere, whole, because it began before `field` (this window or one
    // inside it) was drawn (rt::win::WM_TYPINGDROPPED): the line says so, naming the field.
    virtual void TypingDropped(HWND field);
    // The name of the field, as the line says it: the screen's subtitle, else its title.
    virtual std::string TypingFieldName(HWND field) const;
    // The line, for that field's name.
    static std::string TypingDroppedLine(const std::string& field);

    // --- The program's work said on the window ---
    // While the program works on the technician's behalf under this window (a read of the
    // vehicle), its bar and its help are set aside: the help says `help` and the bar offers F1
    // alone, labelled `leave`, the work's way out while the program is busy (no key when `leave` is
    // empty: the work is not left). EndWorkWait puts the bar and the help back as they were.
    void ShowWorkWait(const std::string& leave, const std::string& help);
    // The same for a screen that waits for its keys while the program asks the vehicle between
    // them (a supply tested again and again): its bar stays, the help says `help`, and a key of its
    // bar typed meanwhile is kept until the work ends, then answers the screen; any other goes
    // nowhere.
    void ShowWorkWaitKeepingKeys(const std::string& help);
    void EndWorkWait();
    bool IsWorkWaitShown() const { return m_bWorkWait; }
    // Another bar stands in the screen's own (a page's on its way): the own one, kept aside, is the
    // one a work said meanwhile puts back at its end. Nothing: the bar shown is the screen's own.
    void SetOwnBarAside(std::optional<KeyBarState> own) { m_oOwnBarAside = std::move(own); }

    // --- Set-up of the main window ---
    void setFrameWindow(TFrameWindow* frame) { m_pFrame = frame; }
    TFrameWindow* getFrameWindow() const { return m_pFrame; }
    void initChildWindows(const std::string& title);
    void initFonts();
    // Launch flags of the screens: the portal (started from the diagnostic desktop) and exit.
    static void SetIsPortail(int on);
    static int GetIsPortail();
    static void SetExit(int on);
    static int GetExit();

    // --- Virtual events, in this order after the framework's ---
    bool Find(TEventInfo& info) override;
    virtual void EvClose();
    virtual void ToucheFonctionEvent(int key);
    virtual void ValidEvent();
    virtual void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags);
    virtual void OtherKeyUpEvent(UINT key, UINT repeat, UINT flags);
    virtual void FlecheHauteDownEvent(int repeat);
    virtual void FlecheHauteUpEvent();
    virtual void FlecheBasseDownEvent(int repeat);
    virtual void FlecheBasseUpEvent();
    virtual void FlecheDroiteDownEvent(int repeat);
    virtual void FlecheDroiteUpEvent();
    virtual void FlecheGaucheDownEvent(int repeat);
    virtual void FlecheGaucheUpEvent();
    virtual void PaintZonePrincipale(TDC& dc);
    virtual void PaintHelpZone(TDC& dc, const std::string& text, int flag);
    // Asks the technician to confirm going back to the start; non-zero when confirmed.
    virtual int confirmGetBack();
    // A key typed on the window while the program works (rt::win::WM_KEYWHILEBUSY): answers what
    // became of it (rt::win::KeyDroppedWhileBusy, KeyActedOnWhileBusy or KeyLeavesWhileBusy).
    // F1 (back) and F7 (to the start) of the key bar are the screen's way out, which leaves the work
    // it waits on; nothing else is acted on.
    virtual LRESULT KeyWhileBusy(UINT key);

    // The library's key handling: the bar keeps the key, then the events are called.
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvKeyUp(UINT key, UINT repeat, UINT flags);

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    // Marks the window as one whose keys write, send, delete or change what is stored: it takes
    // no key in its first moments (rt::win::SetKeysAct). Given before the window is made, the mark
    // holds from its creation; given once it shows, its screen counts as new.
    void SetKeysAct(bool act = true);
    bool KeysAct() const { return m_bKeysAct; }

    // Shows the window modally over its parent (disabled meanwhile) and waits for one of the
    // keys; answers it, or 27 when the message loops end first (rt::win::Quitting() tells the
    // program's end).
    int RunUntilKey(const std::vector<int>& keys);

    // Waits, on the window system's one wait, until the shown window reports a key that `ends`
    // takes (it sees every key reported); answers that key, or 27 when the program quits, the
    // window goes away, the deadline of `how` passes or its `done` ends the wait first. `how`
    // names the wait after the window's class unless it is given a label. A 27 is no answer of
    // the user; rt::win::Quitting() tells whether the program's end gave it.
    int WaitKey(const std::function<bool(int key)>& ends, rt::win::WaitFor how = {});
    // The same for one of `keys` (any key when empty).
    int WaitKey(const std::vector<int>& keys = {}, rt::win::WaitFor how = {});

protected:
    // False for a window that keeps its own heading, empty or not (a box).
    virtual bool TakesProgramHeading() const { return true; }
    TRect TitleArea() const;
    TRect KeyBarArea() const;
    TRect HelpArea() const;

private:
    void PaintKeyBar(TDC& dc);
    LRESULT EvKeyWhileBusy(WPARAM key, LPARAM);
    LRESULT EvTypingDropped(WPARAM, LPARAM);
    // The help layout measured with the window's own context, kept while the text and the
    // window's size stay the same.
    const HelpCell& MeasuredHelp() const;

    std::string m_sTitle;
    std::string m_sSubtitle;
    std::string m_sRightHeader;
    std::string m_sHelp;
    mutable HelpCell m_HelpCell;
    mutable std::string m_sMeasuredHelp;
    mutable TRect m_MeasuredClient;
    mutable bool m_bMeasuredOnScreen = false;
    BarKey m_Keys[kKeyCount];
    bool m_bValidVisible = false;
    eTouchId m_iValidLabel = 5; // kLabelValidate
    int m_iKey = T2K_NO_KEY;
    // The key of the bar pressed, for the wait that reads it (getKey).
    void TakeKey(int key);
    // The screen has waited for its keys (WaitKey): a key it took and never read is said.
    bool m_bReadsItsKeys = false;
    TFrameWindow* m_pFrame = nullptr;
    bool m_bWorkWait = false;
    bool m_bWorkWaitLeaves = false;
    bool m_bWorkWaitKeepsKeys = false;
    KeyBarState m_oBarBeforeWork;
    std::optional<KeyBarState> m_oOwnBarAside;
    std::string m_sHelpBeforeWork;
    // A line said stands in the help zone, in place of the help kept here; the window lays its
    // zones out again as it comes and goes.
    bool m_bSaidLine = false;
    std::string m_sHelpUnderLine;
    std::string m_sLineAfterWork;
    virtual void SaidLineChanged() {}

private:
    bool m_bKeysAct = false;
};

// The text of a key label of the bar in the current language ("" for a label the library does
// not name).
std::string KeyLabelText(eTouchId label);
// Labels of the library's own keys (F1 back or leave, F7 restart, F8 print, Enter validate).
constexpr eTouchId kLabelPrevious = 2;
constexpr eTouchId kLabelRestart = 3;
constexpr eTouchId kLabelEnterKey = 4;
constexpr eTouchId kLabelValidate = 5;
constexpr eTouchId kLabelPrint = 24;
constexpr eTouchId kLabelLeave = 28;
// Labels of keys that say what they do on their screen: enlarge (or reduce) a graph, finish a
// screen and go on, tick (or untick) a line.
constexpr eTouchId kLabelEnlarge = 75;
constexpr eTouchId kLabelFinish = 76;
constexpr eTouchId kLabelTick = 77;
