/*
 * Acts as the window manager of an X server for tests: it takes over the showing, moving and
 * minimising of top-level windows, and tells or withholds the frame's extents as its kind says.
 * Start opens the connection, selects redirection on the root and, for the EWMH kinds, publishes
 * the root properties, all before the thread begins. From then on Run has the connection to itself
 * until Stop has joined the thread. Run turns each redirected request into the real X calls,
 * remembering which windows are placed, framed or waiting to show. While it runs, it gives the
 * caller two atomic moments, which RequestToShowMs compares, and takes a stop flag back.
 */
#include "frame_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <map>
#include <poll.h>
#include <set>
#include <vector>

namespace gtk_test {

namespace {

Display* Server(void* p) { return static_cast<Display*>(p); }

// The moment a slow window manager takes between the steps of showing a window.
constexpr std::chrono::milliseconds kShowsLateMoment{150};

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Notes the moment of a first event.
void NoteFirst(std::atomic<long long>& at) {
    // The exchange stores only while the moment is still 0, so later events leave the first one in
    // place. A failed exchange writes the held value into its first argument, hence a local.
    long long none = 0;
    at.compare_exchange_strong(none, NowNs());
}

// A window that went away while it was handled is no fault of the window manager's.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
// Xlib has one error handler for the whole process, not one per connection, so the handler
// replaced by Start is kept here for Stop to put back.
XErrorHandler g_previousHandler = nullptr;

} // namespace

FrameWindowManager::FrameWindowManager(Extents extents, Kind kind) : m_Extents(extents), m_Kind(kind) {}

// Destroying a thread that is still joinable would terminate the process. After an explicit Stop
// this second one finds nothing to join and no connection.
FrameWindowManager::~FrameWindowManager() { Stop(); }

bool FrameWindowManager::Start(const std::string& display, std::string& error) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        error = "the X server " + display + " does not answer";
        return false;
    }
    m_pServer = x;
    g_previousHandler = XSetErrorHandler(&IgnoreErrors);
    const Window root = DefaultRootWindow(x);
    // With redirection the server sends MapRequest and ConfigureRequest here instead of carrying
    // them out, and a window stays unmapped until Run maps it. The notify mask brings
    // DestroyNotify, on which Run forgets a window. X lets only one client at a time hold the
    // redirection of a window.
    XSelectInput(x, root, SubstructureRedirectMask | SubstructureNotifyMask);
    // These kinds leave before the check window is made, so m_uCheckWindow stays 0 and Stop
    // deletes no property.
    if (m_Kind == Kind::Reparents || m_Kind == Kind::Borders) {
        // No word of EWMH.
        XSync(x, False);
        m_Thread = std::thread([this] { Run(); });
        return true;
    }
    // The window that says a window manager runs, and what it supports.
    m_uCheckWindow = XCreateSimpleWindow(x, root, -10, -10, 1, 1, 0, 0, 0);
    const Window check = m_uCheckWindow;
    const Atom checkAtom = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    // Xlib takes items of format 32 as C longs, whatever their size in memory; a Window is an
    // unsigned long, so its address serves as it is.
    XChangeProperty(x, root, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check),
                    1);
    // The check window names itself too: by EWMH a client follows the root's property and looks
    // for the same one there, which tells a running manager from a property left behind.
    XChangeProperty(x, check, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check),
                    1);
    const char* name = "frame-wm";
    XChangeProperty(x, check, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(name), 8);
    std::vector<Atom> supported = {XInternAtom(x, "_NET_SUPPORTED", False), checkAtom,
                                   XInternAtom(x, "_NET_FRAME_EXTENTS", False)};
    // This entry is the whole difference between TellsOnceMapped and NeverAnswers: Run treats the
    // two alike and tells the extents only when it shows the window.
    if (m_Kind != Kind::TellsOnceMapped) supported.push_back(XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False));
    if (m_bKeepsMapped)
        for (const char* hint : {"_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_ACTIVE_WINDOW"})
            supported.push_back(XInternAtom(x, hint, False));
    // The first entry doubles as the name of the property, so _NET_SUPPORTED has to stay at the
    // front of the list.
    XChangeProperty(x, root, supported[0], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported.data()), static_cast<int>(supported.size()));
    // Waits until the server has carried out all of the above, so that a client connecting after
    // Start returns finds both the redirection and the properties.
    XSync(x, False);
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void FrameWindowManager::Stop() {
    // The flag comes before the join, or Run would never leave its loop. It is not set back, so an
    // object serves for one run.
    m_bStop = true;
    if (m_Thread.joinable()) m_Thread.join();
    if (m_pServer) {
        // A server that outlives the window manager is left without its word.
        if (m_uCheckWindow) {
            Display* x = Server(m_pServer);
            const Window root = DefaultRootWindow(x);
            // The root window does not belong to this connection, so its properties would survive
            // the close and name a check window that is gone.
            XDeleteProperty(x, root, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False));
            XDeleteProperty(x, root, XInternAtom(x, "_NET_SUPPORTED", False));
            XSync(x, False);
        }
        // The close destroys the windows made here, frames included; client windows in the save
        // set go back to the root instead. The error handler is put back only afterwards.
        XCloseDisplay(Server(m_pServer));
        m_pServer = nullptr;
        XSetErrorHandler(g_previousHandler);
    }
}

long long FrameWindowManager::RequestToShowMs() const {
    const long long asked = m_FrameAskedAt, shown = m_ShowAskedAt;
    if (asked == 0 || shown == 0 || shown < asked) return -1;
    // Whole milliseconds, cut off: 151,900,000 ns gives 151, and less than a millisecond gives 0,
    // which is distinct from the -1 above.
    return (shown - asked) / 1000000;
}

void FrameWindowManager::Run() {
    Display* x = Server(m_pServer);
    const Window root = DefaultRootWindow(x);
    const Atom extentsAtom = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    const Atom requestAtom = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom changeStateAtom = XInternAtom(x, "WM_CHANGE_STATE", False);
    const Atom stateAtom = XInternAtom(x, "WM_STATE", False);
    const Atom netStateAtom = XInternAtom(x, "_NET_WM_STATE", False);
    const Atom hiddenAtom = XInternAtom(x, "_NET_WM_STATE_HIDDEN", False);
    const Atom activeAtom = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    // Minimised or shown again, the window kept mapped.
    auto setHidden = [&](Window w, bool hidden) {
        // The property is replaced or deleted as a whole, so other states listed on the window go
        // with it.
        if (hidden)
            XChangeProperty(x, w, netStateAtom, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&hiddenAtom), 1);
        else
            XDeleteProperty(x, w, netStateAtom);
    };
    // The state the window manager gives a window (ICCCM): shown, or minimised.
    auto setState = [&](Window w, long state) {
        // The second item is the icon window of ICCCM, of which there is none here.
        const long value[2] = {state, static_cast<long>(None)};
        XChangeProperty(x, w, stateAtom, stateAtom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(value),
                        2);
    };
    // The order left, right, top, bottom is the one EWMH lays down for _NET_FRAME_EXTENTS.
    const long extents[4] = {m_Extents.left, m_Extents.right, m_Extents.top, m_Extents.bottom};
    const bool reparents = m_Kind == Kind::Reparents || m_Kind == Kind::Borders;
    // The frame window's border: a place asked is the frame's corner inside it.
    const int border = m_Kind == Kind::Borders ? m_Extents.border : 0;
    auto tell = [&](Window w) {
        if (reparents) return;
        XChangeProperty(x, w, extentsAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(extents), 4);
    };
    // The windows already placed with their frame.
    std::set<Window> placed;
    // The frame window of each window put in one.
    std::map<Window, Window> frames;
    auto frameOf = [&](Window w) {
        // Looked up with find, since the index operator would add an empty entry for a window
        // without a frame.
        const auto it = frames.find(w);
        return it == frames.end() ? Window(None) : it->second;
    };
    auto show = [&](Window w) {
        tell(w);
        // Only a window not yet placed is shifted: with left 4 and top 20, one lying at (100, 50)
        // goes to (104, 70). Without the set it would creep by the extents at each new show.
        if (!placed.count(w)) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(x, w, &a)) XMoveWindow(x, w, a.x + m_Extents.left, a.y + m_Extents.top);
            placed.insert(w);
        }
        XMapWindow(x, w);
    };
    // The windows that asked to show and wait for it, with the moment they show anyway.
    std::map<Window, std::chrono::steady_clock::time_point> waiting;
    while (!m_bStop) {
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->second > std::chrono::steady_clock::now()) {
                ++it;
                continue;
            }
            show(it->first);
            it = waiting.erase(it);
        }
        // Empties Xlib's queue before the poll below, which sees only the socket and would miss
        // events already read into memory.
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            switch (e.type) {
            case ClientMessage:
                // Minimised, as a window manager does: the window (its frame) leaves the screen,
                // the window kept; a request to show it brings it back.
                if (m_bKeepsMapped && e.xclient.message_type == changeStateAtom &&
                    e.xclient.data.l[0] == IconicState) {
                    setHidden(e.xclient.window, true);
                    setState(e.xclient.window, IconicState);
                    break;
                }
                if (m_bKeepsMapped && e.xclient.message_type == activeAtom) {
                    setHidden(e.xclient.window, false);
                    setState(e.xclient.window, NormalState);
                    break;
                }
                // Reached only when windows are not kept mapped. The frame is unmapped as well, or
                // it would stay on the screen empty.
                if (e.xclient.message_type == changeStateAtom && e.xclient.data.l[0] == IconicState) {
                    const Window w = e.xclient.window;
                    const Window frame = frameOf(w);
                    XUnmapWindow(x, w);
                    if (frame != None) XUnmapWindow(x, frame);
                    setState(w, IconicState);
                    break;
                }
                // Noted for each kind, also those that give no answer.
                if (e.xclient.message_type == requestAtom) NoteFirst(m_FrameAskedAt);
                if ((m_Kind == Kind::TellsOnRequest || m_Kind == Kind::ShowsLate || m_Kind == Kind::MapsLate) &&
                    e.xclient.message_type == requestAtom)
                    tell(e.xclient.window);
                break;
            case ConfigureRequest: {
                const XConfigureRequestEvent& r = e.xconfigurerequest;
                if (waiting.erase(r.window) && (r.value_mask & (CWX | CWY))) {
                    // Shown first where it lay; the place asked for a moment later, every request
                    // after it waiting meanwhile.
                    show(r.window);
                    // Without this the move and the map could sit in Xlib's buffer during the
                    // sleep, and the earlier place would never be seen.
                    XSync(x, False);
                    std::this_thread::sleep_for(kShowsLateMoment);
                }
                if (const Window frame = frameOf(r.window); frame != None) {
                    // The window's size makes the frame's; a place asked for is the window's own.
                    XWindowAttributes a{};
                    if (!XGetWindowAttributes(x, r.window, &a)) break;
                    const int width = (r.value_mask & CWWidth) ? r.width : a.width;
                    const int height = (r.value_mask & CWHeight) ? r.height : a.height;
                    XResizeWindow(x, r.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
                    XWindowChanges changes{};
                    // Asked for x = 100 with left 4, the frame of Reparents goes to 96 and the
                    // window lands on 100. With a border of 2, Borders puts the frame's outer
                    // corner at 98, so its inside begins at 100 and the window lies at 104.
                    changes.x = border > 0 ? r.x - border : r.x - m_Extents.left;
                    changes.y = border > 0 ? r.y - border : r.y - m_Extents.top;
                    changes.width = width + m_Extents.left + m_Extents.right;
                    changes.height = height + m_Extents.top + m_Extents.bottom;
                    // The place is passed on only if asked for, so a mere resize leaves the frame
                    // where it is; the size always follows the window's.
                    XConfigureWindow(x, frame, (r.value_mask & (CWX | CWY)) | CWWidth | CWHeight, &changes);
                    break;
                }
                // A place asked for is the frame's corner (a window not framed yet lies where it
                // asks, for its frame to be put there when it shows).
                XWindowChanges changes{};
                changes.x = r.x + (reparents ? 0 : m_Extents.left);
                changes.y = r.y + (reparents ? 0 : m_Extents.top);
                changes.width = r.width;
                changes.height = r.height;
                changes.border_width = r.border_width;
                changes.sibling = r.above;
                changes.stack_mode = r.detail;
                // The client's own mask is used, so fields it did not ask for are ignored.
                XConfigureWindow(x, r.window, static_cast<unsigned>(r.value_mask), &changes);
                // The extents are already added here, so show must not add them again.
                if (r.value_mask & (CWX | CWY)) placed.insert(r.window);
                break;
            }
            case MapRequest: {
                const Window w = e.xmaprequest.window;
                NoteFirst(m_ShowAskedAt);
                setState(w, NormalState);
                if (reparents) {
                    // A window shown again after being minimised keeps its first frame; both are
                    // just mapped anew below.
                    if (frameOf(w) == None) {
                        // The frame's corner where the window lies when it asks to show.
                        XWindowAttributes a{};
                        if (!XGetWindowAttributes(x, w, &a)) break;
                        const Window frame =
                            XCreateSimpleWindow(x, root, a.x - border, a.y - border,
                                                static_cast<unsigned>(a.width + m_Extents.left + m_Extents.right),
                                                static_cast<unsigned>(a.height + m_Extents.top + m_Extents.bottom),
                                                static_cast<unsigned>(border), 0, 0);
                        // Once reparented, the window's requests are redirected by its parent, no
                        // longer by the root. Without this mask its later moves and maps would
                        // bypass Run, and its end would go unnoticed.
                        XSelectInput(x, frame, SubstructureRedirectMask | SubstructureNotifyMask);
                        // Keeps the client's window from being destroyed along with the frame when
                        // this connection closes.
                        XAddToSaveSet(x, w);
                        XReparentWindow(x, w, frame, m_Extents.left, m_Extents.top);
                        frames[w] = frame;
                        XMapWindow(x, frame);
                    }
                    XMapWindow(x, frameOf(w));
                    XMapWindow(x, w);
                    break;
                }
                if (m_Kind == Kind::ShowsLate) {
                    // Shown by the loop's top once this moment has passed, or earlier by a request
                    // for a place.
                    waiting[w] = std::chrono::steady_clock::now() + kShowsLateMoment;
                    break;
                }
                // Sleeping here holds up the whole thread, so later requests, of other windows
                // too, queue behind this one.
                if (m_Kind == Kind::MapsLate) std::this_thread::sleep_for(kShowsLateMoment);
                show(w);
                break;
            }
            case DestroyNotify: {
                const Window w = e.xdestroywindow.window;
                // The server may give the same id to a later window, which must not pass for one
                // already placed or framed.
                placed.erase(w);
                waiting.erase(w);
                if (const Window frame = frameOf(w); frame != None) {
                    XDestroyWindow(x, frame);
                    frames.erase(w);
                }
                break;
            }
            default:
                break;
            }
        }
        XFlush(x);
        // The 20 ms limit lets the loop notice the stop flag and the windows whose wait is over
        // even when no event comes.
        pollfd p{ConnectionNumber(x), POLLIN, 0};
        ::poll(&p, 1, 20);
    }
}

} // namespace gtk_test
