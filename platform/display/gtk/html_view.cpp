#include "display/gtk/html_view.h"

#include "display/gtk/pdf_print.h"
#include "display/gtk/web_start.h"
#include "runtime/debug.h"
#include "runtime/page_bound.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "win/key_rule.h"

#include <algorithm>
#include <memory>
#include <string>

#include <unistd.h>

namespace gtkdisplay {

uint64_t RealMs() { return static_cast<uint64_t>(g_get_monotonic_time() / 1000); }

void IterateUntil(uint64_t deadline) {
    uint64_t now = RealMs();
    if (now >= deadline) return;
    bool fired = false;
    guint timer = g_timeout_add(
        static_cast<guint>(std::min<uint64_t>(deadline - now, 1000)),
        [](gpointer f) -> gboolean {
            *static_cast<bool*>(f) = true;
            return G_SOURCE_REMOVE;
        },
        &fired);
    g_main_context_iteration(nullptr, TRUE);
    if (!fired) g_source_remove(timer);
}

namespace {
// How many times a page that another load replaced is asked for again.
constexpr int kAskAgain = 3;

// The status of the program ended by a fatal error of the web library.
constexpr int kWebLibraryFatalStatus = 1;

void OnFatalError(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
    // Nothing may be waited for here: the line goes out as it stands, and the process ends. The
    // session trace keeps its end on the disk at every record, and the lock of the installation
    // goes with the process.
    std::string line = "rz2000: the web library ended on a fatal error (";
    line += message ? message : "";
    line += "); the program ends\n";
    ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    DebugStream::acqFlux("CHtmlWindow") << line;
    ::_exit(kWebLibraryFatalStatus);
}
} // namespace

// Every view alive, the pages they load given up together when a web process is lost as it
// starts (which page it was to load is not known).
static std::vector<WebHtmlView*>& AllViews() {
    static std::vector<WebHtmlView*> views;
    return views;
}

void EndOnWebLibraryFatalError() {
    static const bool kInstalled =
        (g_log_set_handler(nullptr,
                           static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                           &OnFatalError, nullptr),
         true);
    (void)kInstalled;
}

WebHtmlView::WebHtmlView(HWND host, std::shared_ptr<ViewLayer> layer) : m_hHost(host), m_pLayer(std::move(layer)) {
    MakeView();
    if (m_pLayer->overlay) {
        g_signal_connect(m_pLayer->overlay, "get-child-position", G_CALLBACK(&WebHtmlView::OnChildPosition), this);
        // The bound counts only while the top-level window can be drawn: minimised, withdrawn or
        // unmapped, the page cannot reach the screen.
        m_pTop = gtk_widget_get_toplevel(GTK_WIDGET(m_pLayer->overlay));
        if (m_pTop && gtk_widget_is_toplevel(m_pTop)) {
            m_bTopMapped = gtk_widget_get_mapped(m_pTop);
            g_signal_connect(m_pTop, "window-state-event", G_CALLBACK(&WebHtmlView::OnTopState), this);
            g_signal_connect(m_pTop, "map-event", G_CALLBACK(&WebHtmlView::OnTopMapped), this);
            g_signal_connect(m_pTop, "unmap-event", G_CALLBACK(&WebHtmlView::OnTopUnmapped), this);
        } else {
            m_pTop = nullptr;
        }
    }
    m_pLayer->views.push_back(this);
    static const bool kWatched = (WatchWebStarts(&WebHtmlView::OnWebStartLost), true);
    (void)kWatched;
    AllViews().push_back(this);
}

WebHtmlView::~WebHtmlView() {
    StopBound();
    if (m_bHeld) rt::win::SetPageLoading(m_hHost, false);
    auto& views = m_pLayer->views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    auto& all = AllViews();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (m_pLayer->overlay) {
        g_signal_handlers_disconnect_by_data(m_pLayer->overlay, this);
        if (m_pTop) g_signal_handlers_disconnect_by_data(m_pTop, this);
    }
    DropView();
}

void WebHtmlView::MakeView() {
    m_pView = WEBKIT_WEB_VIEW(webkit_web_view_new());
    g_object_ref_sink(m_pView);
    WebKitSettings* settings = webkit_web_view_get_settings(m_pView);
    webkit_settings_set_enable_javascript(settings, TRUE);
    // The pages are local files that load the scripts and pictures beside them.
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    g_signal_connect(m_pView, "load-changed", G_CALLBACK(&WebHtmlView::OnLoadChanged), this);
    g_signal_connect(m_pView, "load-failed", G_CALLBACK(&WebHtmlView::OnLoadFailed), this);
    g_signal_connect(m_pView, "web-process-terminated", G_CALLBACK(&WebHtmlView::OnProcessEnded), this);
    g_signal_connect_after(m_pView, "draw", G_CALLBACK(&WebHtmlView::OnDrawn), this);
    // The keys belong to the platform's windows: the view never takes them.
    gtk_widget_set_can_focus(GTK_WIDGET(m_pView), FALSE);
    gtk_widget_set_no_show_all(GTK_WIDGET(m_pView), TRUE);
    // Placed afresh by the display's next Show.
    m_Place = GdkRectangle{0, 0, 0, 0};
    if (m_pLayer->overlay) gtk_overlay_add_overlay(m_pLayer->overlay, GTK_WIDGET(m_pView));
}

void WebHtmlView::DropView() {
    g_signal_handlers_disconnect_by_data(m_pView, this);
    if (m_pLayer->overlay) gtk_widget_destroy(GTK_WIDGET(m_pView));
    g_object_unref(m_pView);
    m_pView = nullptr;
}

void WebHtmlView::ComeBackFromALostStart() {
    if (!m_bStartLost) return;
    // The web library waits for that process for ever, and this view's pages with it: a new view
    // has a web process of its own.
    m_bStartLost = false;
    DropView();
    MakeView();
}

gboolean WebHtmlView::OnChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* place, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    if (widget != GTK_WIDGET(v->m_pView)) return FALSE;
    *place = v->m_Place;
    return TRUE;
}

void WebHtmlView::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    if (event == WEBKIT_LOAD_COMMITTED) v->m_bCommitted = true;
    if (event != WEBKIT_LOAD_FINISHED || !v->m_bLoading) return;
    // The end of a load that a newer one replaced: the newer one goes on.
    if (webkit_web_view_is_loading(view)) return;
    // A page asked for while the view was still starting, or while the page before it loaded,
    // may be dropped for that one: it is asked for again, a few times at most.
    const gchar* shown = webkit_web_view_get_uri(view);
    if (!v->m_bFailed && g_strcmp0(shown, v->m_sAsked.c_str()) != 0 && v->m_iAskedAgain < kAskAgain) {
        ++v->m_iAskedAgain;
        webkit_web_view_load_uri(view, v->m_sAsked.c_str());
        return;
    }
    v->m_bLoading = false;
    v->m_bLoaded = !v->m_bFailed;
    if (v->m_bFailed) {
        v->GiveUp("it did not load");
        return;
    }
    // Loaded: the page is never given up, however long it then takes to reach the screen (its
    // window minimised meanwhile).
    v->StopBound();
    // Its window is wholly drawn once the page is on the screen: WebKit renders it first (a frame
    // of the page's own, then its script's next turn), then the view draws it.
    if (v->m_bHeld) {
        v->m_ePaint = Paint::Rendering;
        static const char kRendered[] = "await new Promise(r => requestAnimationFrame(() => setTimeout(r, 0))); "
                                        "return true;";
        webkit_web_view_call_async_javascript_function(
            view, kRendered, -1, nullptr, nullptr, nullptr, nullptr, &WebHtmlView::OnRendered,
            new std::pair<std::weak_ptr<WebHtmlView*>, uint64_t>(v->m_pAlive, v->m_uAsked));
    }
    std::vector<std::string> pending;
    pending.swap(v->m_Pending);
    for (const std::string& s : pending)
        v->RunNow(s);
}

void WebHtmlView::OnRendered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::pair<std::weak_ptr<WebHtmlView*>, uint64_t>> asked(
        static_cast<std::pair<std::weak_ptr<WebHtmlView*>, uint64_t>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value) g_object_unref(value);
    // A page whose script cannot answer is drawn as it is.
    g_clear_error(&error);
    auto alive = asked->first.lock();
    if (!alive) return;
    WebHtmlView* v = *alive;
    if (asked->second != v->m_uAsked || v->m_ePaint != Paint::Rendering) return;
    v->m_ePaint = Paint::Drawing;
    gtk_widget_queue_draw(GTK_WIDGET(v->m_pView));
}

gboolean WebHtmlView::OnDrawn(GtkWidget*, cairo_t*, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    if (v->m_ePaint == Paint::Drawing) v->m_ePaint = Paint::Presenting;
    return FALSE;
}

void WebHtmlView::FramePresented() {
    if (m_ePaint == Paint::Presenting) ReleaseWindow(true);
}

void WebHtmlView::OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    if (v->m_sAsked.empty()) return;
    v->m_bLoading = false;
    v->m_bLoaded = false;
    v->m_bFailed = true;
    v->m_Pending.clear();
    v->GiveUp("its web process ended");
}

namespace {
// The web library's network process was lost as it started: the library waits for it for ever,
// and no page loads any more.
bool g_bNoNetwork = false;
constexpr char kNoNetwork[] = "the web library's network process was lost as it started";
} // namespace

gboolean WebHtmlView::OnNoNetwork(gpointer data) {
    std::unique_ptr<std::weak_ptr<WebHtmlView*>> alive(static_cast<std::weak_ptr<WebHtmlView*>*>(data));
    if (auto v = alive->lock(); v && (*v)->m_bLoading) {
        WebHtmlView* view = *v;
        view->m_bLoading = false;
        view->m_bLoaded = false;
        view->m_bFailed = true;
        view->m_Pending.clear();
        view->GiveUp(kNoNetwork);
    }
    return G_SOURCE_REMOVE;
}

void WebHtmlView::OnWebStartLost(const char* name) {
    if (g_str_has_prefix(name, "WebKitNetwork")) g_bNoNetwork = true;
    // A page that has reached its web process (committed) has one that started: the others wait,
    // and one of them, at least, for the process lost.
    std::vector<WebHtmlView*> waiting;
    for (WebHtmlView* v : AllViews())
        if (v->m_bLoading && !v->m_bCommitted) waiting.push_back(v);
    for (WebHtmlView* v : waiting) {
        v->m_bLoading = false;
        v->m_bLoaded = false;
        v->m_bFailed = true;
        v->m_Pending.clear();
        v->m_bStartLost = true;
        webkit_web_view_stop_loading(v->m_pView);
        v->GiveUp("its web process ended as it started");
    }
}

gboolean WebHtmlView::OnBound(gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    v->m_uBound = 0;
    const bool loading = v->m_bLoading;
    v->m_bLoading = false;
    v->m_bLoaded = false;
    v->m_bFailed = true;
    v->m_Pending.clear();
    if (loading) webkit_web_view_stop_loading(v->m_pView);
    v->GiveUp("it was not on the screen in time");
    return G_SOURCE_REMOVE;
}

void WebHtmlView::GiveUp(const char* why) {
    DebugStream::acqFlux("CHtmlWindow") << "the page " << m_sAsked << " is not shown: " << why << "\n";
    if (m_pLayer->overlay) gtk_widget_hide(GTK_WIDGET(m_pView));
    ReleaseWindow(false);
}

void WebHtmlView::HoldWindow() {
    ++m_uAsked;
    m_ePaint = Paint::None;
    if (!m_bHeld) {
        m_bHeld = true;
        rt::win::SetPageLoading(m_hHost, true);
    }
    // A new page's loading counts afresh.
    StopBound();
    m_uBoundCounted = 0;
    SetShown(rt::HtmlShown::OnItsWay);
    CountBound();
}

void WebHtmlView::ReleaseWindow(bool shown) {
    StopBound();
    m_ePaint = Paint::None;
    if (m_bHeld) {
        m_bHeld = false;
        rt::win::SetPageLoading(m_hHost, false);
    }
    // The window shows the line in place of the page: a new picture.
    if (!shown) rt::win::NewScreen(m_hHost);
    SetShown(shown ? rt::HtmlShown::Shown : rt::HtmlShown::GivenUp);
}

bool WebHtmlView::WindowCanBeDrawn() const {
    if (!m_pLayer->overlay || !gtk_widget_get_visible(GTK_WIDGET(m_pView))) return false;
    if (!m_pTop) return true;
    GdkWindow* top = gtk_widget_get_window(m_pTop);
    if (!m_bTopMapped || !top) return false;
    return (gdk_window_get_state(top) & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) == 0;
}

void WebHtmlView::CountBound() {
    if (m_bHeld && m_bLoading && WindowCanBeDrawn())
        StartBound();
    else
        StopBound();
}

void WebHtmlView::StartBound() {
    if (m_uBound) return;
    const uint64_t bound = rt::PageBoundMs();
    const uint64_t left = bound > m_uBoundCounted ? bound - m_uBoundCounted : 0;
    m_uBoundSince = RealMs();
    m_uBound = g_timeout_add(static_cast<guint>(left), &WebHtmlView::OnBound, this);
}

void WebHtmlView::StopBound() {
    if (!m_uBound) return;
    g_source_remove(m_uBound);
    m_uBound = 0;
    // What was counted stays counted: the bound goes on from there.
    m_uBoundCounted += RealMs() - m_uBoundSince;
}

gboolean WebHtmlView::OnTopState(GtkWidget*, GdkEventWindowState*, gpointer self) {
    static_cast<WebHtmlView*>(self)->CountBound();
    return FALSE;
}

gboolean WebHtmlView::OnTopMapped(GtkWidget*, GdkEvent*, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    v->m_bTopMapped = true;
    v->CountBound();
    return FALSE;
}

gboolean WebHtmlView::OnTopUnmapped(GtkWidget*, GdkEvent*, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    v->m_bTopMapped = false;
    v->CountBound();
    return FALSE;
}

gboolean WebHtmlView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
    auto* v = static_cast<WebHtmlView*>(self);
    // A load that a newer one (another page, a reload) replaced: the newer one goes on.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
    DebugStream::acqFlux("CHtmlWindow") << "the page " << (uri ? uri : "")
                                        << " did not load: " << (error ? error->message : "") << "\n";
    // A load that a newer one replaced fails for itself.
    if (g_strcmp0(uri, v->m_sAsked.c_str()) != 0) return FALSE;
    v->m_bFailed = true;
    v->m_Pending.clear();
    // The load-changed signal still brings WEBKIT_LOAD_FINISHED: the load ends there.
    return FALSE;
}

bool WebHtmlView::Open(const std::string& winPath) {
    if (winPath == "about:blank") {
        StartLoad("about:blank");
        return true;
    }
    if (!rt::FileExists(winPath)) return false;
    std::string path = rt::RealPath(winPath);
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return false;
    }
    StartLoad(uri);
    g_free(uri);
    return true;
}

void WebHtmlView::StartLoad(const std::string& uri) {
    ComeBackFromALostStart();
    m_sAsked = uri;
    m_iAskedAgain = 0;
    m_bLoading = true;
    m_bCommitted = false;
    m_bLoaded = false;
    m_bFailed = false;
    m_Pending.clear();
    HoldWindow();
    if (g_bNoNetwork) {
        // Given up from the main loop, as a page is whose bound ran out.
        g_idle_add(&WebHtmlView::OnNoNetwork, new std::weak_ptr<WebHtmlView*>(m_pAlive));
        return;
    }
    webkit_web_view_load_uri(m_pView, uri.c_str());
}

void WebHtmlView::Reload() {
    // A page on its way is fresh already; reloading now would reload the page shown before it,
    // and that load would replace the one asked for.
    if (m_bLoading) return;
    // The page is asked for again on a view of its own (or given up, with no network process).
    if (m_bStartLost || g_bNoNetwork) {
        StartLoad(m_sAsked);
        return;
    }
    if (!webkit_web_view_get_uri(m_pView)) return;
    m_iAskedAgain = 0;
    m_bLoading = true;
    m_bCommitted = false;
    m_bLoaded = false;
    m_bFailed = false;
    HoldWindow();
    webkit_web_view_reload(m_pView);
}

void WebHtmlView::RunNow(const std::string& utf8Script) {
    webkit_web_view_evaluate_javascript(m_pView, utf8Script.c_str(), static_cast<gssize>(utf8Script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

void WebHtmlView::RunScript(const std::string& script, const std::string& language) {
    if (!language.empty() && !rt::EqualNoCase(language, "javascript") && !rt::EqualNoCase(language, "jscript")) {
        DebugStream::acqFlux("CHtmlWindow") << "script of the language " << language << " not run\n";
        return;
    }
    std::string utf8 = rt::Cp1252ToUtf8(script);
    if (m_bLoading)
        m_Pending.push_back(utf8);
    else
        RunNow(utf8);
}

namespace {
struct PrintState {
    bool done = false;
    bool failed = false;
};
void OperationFinished(WebKitPrintOperation*, gpointer state) { static_cast<PrintState*>(state)->done = true; }
void OperationFailed(WebKitPrintOperation*, GError* error, gpointer state) {
    DebugStream::acqFlux("CHtmlWindow") << "printing failed: " << (error ? error->message : "") << "\n";
    static_cast<PrintState*>(state)->failed = true;
}
// What a print of a page may take, on the real clock.
constexpr uint64_t kPrintMs = 60000;
} // namespace

rt::HtmlLoad WebHtmlView::LoadState() const {
    if (m_bLoading) return rt::HtmlLoad::Loading;
    return m_bLoaded ? rt::HtmlLoad::Loaded : rt::HtmlLoad::Failed;
}

bool WebHtmlView::Print() {
    // A page still on its way would print what the view showed before it (a blank page).
    if (!webkit_web_view_get_uri(m_pView) || m_bLoading) return false;
    // The page becomes a new PDF of the print folder, as every print does, then goes to the
    // printer that the setup names.
    const std::string winPath = NewPdfPath();
    const std::string path = rt::RealPath(winPath);
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) return false;
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    WebKitPrintOperation* operation = webkit_print_operation_new(m_pView);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    PrintState state;
    g_signal_connect(operation, "finished", G_CALLBACK(&OperationFinished), &state);
    g_signal_connect(operation, "failed", G_CALLBACK(&OperationFailed), &state);
    webkit_print_operation_print(operation);
    const uint64_t deadline = RealMs() + kPrintMs;
    while (!state.done && RealMs() < deadline)
        IterateUntil(deadline);
    g_signal_handlers_disconnect_by_data(operation, &state);
    g_object_unref(operation);
    if (state.failed || !state.done || !rt::FileExists(winPath)) {
        DebugStream::acqFlux("CHtmlWindow") << "the page was not printed into " << path << "\n";
        return false;
    }
    if (!HandToPrinter(winPath)) return false;
    TellWherePrinted(winPath);
    return true;
}

void WebHtmlView::Place(const rt::CanvasRect& area) { m_Area = area; }

// The view never has the keyboard (the platform's window has it), so the page is moved from its
// own script: a line as a browser's arrow moves it, a page less one line.
void WebHtmlView::Scroll(rt::HtmlScroll step) {
    // In the order of rt::HtmlScroll.
    static const char* const scripts[] = {
        "window.scrollBy(0, -40);",
        "window.scrollBy(0, 40);",
        "window.scrollBy(-40, 0);",
        "window.scrollBy(40, 0);",
        "window.scrollBy(0, -Math.max(window.innerHeight - 40, 40));",
        "window.scrollBy(0, Math.max(window.innerHeight - 40, 40));",
    };
    if (!m_bLoaded) return;
    webkit_web_view_evaluate_javascript(m_pView, scripts[static_cast<int>(step)], -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

void WebHtmlView::Show(bool visible, int x, int y, int width, int height) {
    GtkWidget* w = GTK_WIDGET(m_pView);
    if (!m_pLayer->overlay) return;
    // A page given up leaves its window's line in sight.
    if (!visible || width <= 0 || height <= 0 || m_bFailed) {
        if (gtk_widget_get_visible(w)) gtk_widget_hide(w);
        // The bound counts while the page can be seen.
        CountBound();
        return;
    }
    // The overlay asks where the view goes (get-child-position): exactly there.
    if (m_Place.x != x || m_Place.y != y || m_Place.width != width || m_Place.height != height) {
        m_Place = GdkRectangle{x, y, width, height};
        gtk_widget_queue_resize(w);
    }
    if (!gtk_widget_get_visible(w)) gtk_widget_show(w);
    CountBound();
}

namespace {
struct Answer {
    bool done = false;
    bool ok = false;
    std::string value;
};

void ScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
    // The callback holds the answer until it comes, even when the waiter gave up.
    std::unique_ptr<std::shared_ptr<Answer>> holder(static_cast<std::shared_ptr<Answer>*>(data));
    Answer* answer = holder->get();
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value) {
        gchar* text = jsc_value_to_string(value);
        answer->value = text ? text : "";
        answer->ok = true;
        g_free(text);
        g_object_unref(value);
    } else {
        DebugStream::acqFlux("CHtmlWindow") << "script failed: " << (error ? error->message : "") << "\n";
    }
    g_clear_error(&error);
    answer->done = true;
}
} // namespace

bool WebHtmlView::Evaluate(const std::string& utf8Script, std::string& value, uint64_t deadline) {
    while (m_bLoading && RealMs() < deadline)
        IterateUntil(deadline);
    if (!m_bLoaded) return false;
    auto answer = std::make_shared<Answer>();
    webkit_web_view_evaluate_javascript(m_pView, utf8Script.c_str(), static_cast<gssize>(utf8Script.size()), nullptr,
                                        nullptr, nullptr, &ScriptDone, new std::shared_ptr<Answer>(answer));
    while (!answer->done && RealMs() < deadline)
        IterateUntil(deadline);
    if (!answer->ok) return false;
    value = answer->value;
    return true;
}

} // namespace gtkdisplay
