#pragma once
// The display backend as the platform sees it: who shows the system message boxes, waits for
// the user's input, gives the drawing surfaces, shows HTML pages and prints.
// platform/display/headless (tests) and platform/display/gtk (people) provide one each.
#include "runtime/canvas.h"
#include "runtime/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// How far a key moves the page of an HTML view.
enum class HtmlScroll { LineUp, LineDown, LineLeft, LineRight, PageUp, PageDown };

// Where the page asked of an HTML view last stands: a page still loading is not yet what the view
// shows, and a page that failed to load shows nothing.
enum class HtmlLoad { Loading, Loaded, Failed };
// How long a page asked of an HTML view may take to load, counted while its window can be drawn
// (not while it is minimised), before the view gives it up (it then answers Failed, and its window
// shows a line saying the page could not be shown): a window is never left waiting for its page
// for ever. A page that loaded is never given up.
constexpr uint64_t kPageBoundMs = 15000;

// Where the page asked of an HTML view stands for its window: none asked yet, on its way (its
// window is not wholly drawn), on the screen, or given up (it did not load within kPageBoundMs of
// loading while its window could be drawn, or its web process ended: the window shows a line in
// its place and takes only its way out).
enum class HtmlShown { None, OnItsWay, Shown, GivenUp };

// The HTML view of a window (the main zone of an HTML screen).
class HtmlView {
public:
    virtual ~HtmlView() = default;
    // Where the page stands for its window, and who hears each change of it (the window).
    HtmlShown Shown() const { return m_eShown; }
    void SetShownListener(std::function<void(HtmlShown)> listener) { m_Listener = std::move(listener); }
    // Loads a page (a Windows path text, or "about:blank" for an empty page); false when it cannot
    // be opened.
    virtual bool Open(const std::string& winPath) = 0;
    virtual void Reload() = 0;
    virtual void RunScript(const std::string& script, const std::string& language) = 0;
    // Prints what the view shows (the caller waits for a page still loading first).
    virtual bool Print() = 0;
    virtual HtmlLoad LoadState() const { return HtmlLoad::Loaded; }
    // Moves the loaded page as the arrows and Page Up/Down do; nothing without a page.
    virtual void Scroll(HtmlScroll step) = 0;
    // Where the view lies in its window's client area.
    virtual void Place(const CanvasRect& area) = 0;

protected:
    // The page stands there now: the listener hears of a change.
    void SetShown(HtmlShown shown) {
        if (shown == m_eShown) return;
        m_eShown = shown;
        if (m_Listener) m_Listener(shown);
    }

private:
    HtmlShown m_eShown = HtmlShown::None;
    std::function<void(HtmlShown)> m_Listener;
};

// A document to print: lines of text in their fonts, pictures, under a title.
struct PrintedLine {
    std::string text;
    CanvasFont font;
    unsigned flags = 0;
    // A picture line instead of text: its size and where it came from.
    bool isPicture = false;
    int pictureWidth = 0;
    int pictureHeight = 0;
};
struct PrintJob {
    std::string title;
    std::string subtitle;
    std::string header;
    // Right-to-left reading order: lines aligned to the right.
    bool rightToLeft = false;
    std::vector<PrintedLine> lines;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // Shows a system message box and answers one of the IDOK.. IDNO values.
    virtual int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    virtual void Beep(UINT type) { (void)type; }

    // The window system has nothing to hand out: wait for input until the platform clock reaches
    // deadlineMs (kNoDeadline when no timer runs). False when nothing can ever come; the window
    // system then ends every message loop. The default moves a virtual clock to the deadline or
    // sleeps until it, and fails without a deadline.
    virtual bool WaitForInput(uint64_t deadlineMs);
    // The window system was peeked and has nothing to hand out: take in the input that came
    // meanwhile and show what was drawn, without waiting (as a peek of the original platform's
    // queue does). False when nothing can ever come, as for WaitForInput.
    virtual bool TakePendingInput() { return true; }
    // Called for every message the loops take; false ends every message loop.
    virtual bool MessageTaken() { return true; }
    // A window has a part to repaint (WM_PAINT will follow from the queue).
    virtual void WindowInvalidated(HWND hwnd) { (void)hwnd; }

    // Drawing surfaces: a window's client area, an off-screen bitmap.
    virtual std::unique_ptr<Canvas> CreateWindowCanvas(HWND hwnd);
    virtual std::unique_ptr<Canvas> CreateBitmapCanvas(int width, int height);
    // The HTML view of a window; the default opens existing files and shows nothing.
    virtual std::unique_ptr<HtmlView> CreateHtmlView(HWND host);
    // Prints a document; non-zero when it was printed.
    virtual int PrintDocument(const PrintJob& job) {
        (void)job;
        return 0;
    }
};

// The backend in use (none at start: message boxes then go to stderr and take their first button,
// waits move the clock, drawing goes nowhere).
void SetDisplayBackend(DisplayBackend* backend);
DisplayBackend* GetDisplayBackend();

// The answer of the first button of a message-box style (IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY).
int FirstButtonAnswer(UINT type);

// What the platform does without a backend (or a backend that does nothing special).
bool WaitUntilDeadline(uint64_t deadlineMs);
std::unique_ptr<Canvas> CreateWindowCanvas(HWND hwnd);
std::unique_ptr<Canvas> CreateBitmapCanvas(int width, int height);
std::unique_ptr<HtmlView> CreateHtmlView(HWND host);

} // namespace rt

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD languageId);
BOOL MessageBeep(UINT type);
