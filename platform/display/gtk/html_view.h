#pragma once
// The HTML view of a window: a WebKitGTK view, JavaScript on, laid over the part of the window
// it was placed on. Scripts asked for while a page loads run once that page has loaded (not when
// a load that it replaced ends).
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
    void RunNow(const std::string& utf8Script);
    void StartLoad(const std::string& uri);

    HWND m_hHost;
    std::shared_ptr<ViewLayer> m_pLayer;
    WebKitWebView* m_pView;
    rt::CanvasRect m_Area;
    GdkRectangle m_Place{0, 0, 0, 0};
    bool m_bLoading = false;
    bool m_bLoaded = false;
    bool m_bFailed = false;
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

} // namespace gtkdisplay
