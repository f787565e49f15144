#pragma once
// The HTML view of a window: a WebKitGTK view, JavaScript on, laid over the part of the window
// it was placed on. Scripts asked for while a page loads run once that page has loaded (not when
// a load that it replaced ends).
// Its window is not wholly drawn while the page is on its way: from the page asked for (opened or
// reloaded) until WebKit has rendered it after its load, the view has drawn it, and the frame
// holding that drawing is on the screen. A page that has not loaded within rt::PageBoundMs() (real
// time, counted while the view is shown and its top-level window can be drawn: not minimised,
// withdrawn or unmapped), or whose web process ended, is given up: the view steps aside, its
// window shows a line saying the page could not be shown, and counts as drawn with it. A page that
// loaded is never given up: its window waits for it to reach the screen.
#include "runtime/display.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gtkdisplay {

class WebHtmlView;

// What the views share with the display: the overlay they are laid on (null once the display
// is gone: a view then only lets its widget go) and the views alive.
struct ViewLayer {
    GtkOverlay* overlay = nullptr;
    std::vector<WebHtmlView*> views;
};

class WebHtmlView : public rt::HtmlView {
public:
    WebHtmlView(HWND host, std::shared_ptr<ViewLayer> layer);
    ~WebHtmlView() override;
    WebHtmlView(const WebHtmlView&) = delete;
    WebHtmlView& operator=(const WebHtmlView&) = delete;

    bool Open(const std::string& winPath) override;
    void Reload() override;
    void RunScript(const std::string& script, const std::string& language) override;
    bool Print() override;
    rt::HtmlLoad LoadState() const override;
    void Scroll(rt::HtmlScroll step) override;
    void Place(const rt::CanvasRect& area) override;

    HWND Host() const { return m_hHost; }
    // The display's frame, in which the view drew what it was waiting for, is on the screen.
    void FramePresented();
    // Shows the view at that place of the top-level window (screen coordinates), or hides it.
    void Show(bool visible, int x, int y, int width, int height);
    // The area it was placed on, in its window's client coordinates.
    const rt::CanvasRect& Area() const { return m_Area; }
    // Runs the GTK main loop until the page has loaded (false: it failed or the deadline, on
    // the real clock, passed), then runs the script and gives its value as text.
    bool Evaluate(const std::string& utf8Script, std::string& value, uint64_t deadlineRealMs);

private:
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
    static gboolean OnChildPosition(GtkOverlay* overlay, GtkWidget* widget, GdkRectangle* place, gpointer self);
    static void OnProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean OnDrawn(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean OnBound(gpointer self);
    static gboolean OnTopState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
    static gboolean OnTopMapped(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean OnTopUnmapped(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void OnRendered(GObject* source, GAsyncResult* result, gpointer data);
    // A process of the web library was lost as it started: the pages that wait for theirs are
    // given up. The network process lost so, every page asked for from then on is given up.
    static void OnWebStartLost(const char* name);
    static gboolean OnNoNetwork(gpointer alive);
    // The WebKit view and its signals, made and let go.
    void MakeView();
    void DropView();
    // A view whose web process was lost as it started makes way for a new one.
    void ComeBackFromALostStart();
    void RunNow(const std::string& utf8Script);
    void StartLoad(const std::string& uri);
    // The page asked for is on its way: its window is not wholly drawn until it is on the screen.
    void HoldWindow();
    // The page is on the screen, or given up (`shown` false): the window is drawn without it.
    void ReleaseWindow(bool shown);
    void GiveUp(const char* why);
    // Whether the page could reach the screen now: the view shown, its top-level window mapped,
    // neither minimised nor withdrawn.
    bool WindowCanBeDrawn() const;
    // The bound counts while the page loads and could reach the screen, and stops otherwise.
    void CountBound();
    void StartBound();
    void StopBound();

    // Where the page asked for stands on its way to the screen, once WebKit has loaded it.
    enum class Paint { None, Rendering, Drawing, Presenting };

    HWND m_hHost;
    std::shared_ptr<ViewLayer> m_pLayer;
    WebKitWebView* m_pView = nullptr;
    rt::CanvasRect m_Area;
    GdkRectangle m_Place{0, 0, 0, 0};
    bool m_bLoading = false;
    // The page loading has reached its web process (its load committed).
    bool m_bCommitted = false;
    // The web process of the view was lost as it started: the view never loads again.
    bool m_bStartLost = false;
    bool m_bLoaded = false;
    bool m_bFailed = false;
    // Its window waits for the page (the page mark), and how far the page is.
    bool m_bHeld = false;
    Paint m_ePaint = Paint::None;
    guint m_uBound = 0;
    // What the bound has counted of the page's loading, and since when it counts (RealMs).
    uint64_t m_uBoundCounted = 0;
    uint64_t m_uBoundSince = 0;
    // The top-level window the view lies in, and whether it is mapped.
    GtkWidget* m_pTop = nullptr;
    bool m_bTopMapped = true;
    // Counts the pages asked for: an answer about an earlier one is left alone.
    uint64_t m_uAsked = 0;
    // Lives as long as the view: the answers of WebKit that come later find it gone.
    std::shared_ptr<WebHtmlView*> m_pAlive = std::make_shared<WebHtmlView*>(this);
    // The page asked for last (its URI), and how many times it was asked for again.
    std::string m_sAsked;
    int m_iAskedAgain = 0;
    std::vector<std::string> m_Pending;
};

// Milliseconds of the real monotonic clock (the deadlines of the waits on the display server).
uint64_t RealMs();
// Runs one iteration of GTK's main loop, waiting at most until the deadline (on RealMs) and never
// more than a second.
void IterateUntil(uint64_t deadline);

// A fatal error of the web library (its launcher's, of no log domain: a web process that ended
// before it told who it is, which no handler can turn back) can only end the process; it ends it
// at once, said on the standard error and in the debug trace, with the program's failure status,
// instead of a breakpoint trap.
void EndOnWebLibraryFatalError();

} // namespace gtkdisplay
