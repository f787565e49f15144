/*
 * Stands in for a screen and a person, so that the program runs from a script. Drawing goes to a
 * list of items per window, which WindowTexts, TextsOffScreen and ScreenText read back; message
 * boxes, prints and HTML pages are recorded as well. The script is a queue of steps, taken from
 * the front when the program waits (WaitForInput) or goes on peeking at an empty queue
 * (TakePendingInput). Under a virtual clock, waiting moves the time to the next deadline instead
 * of sleeping. A hang, a failed check or a spent budget ends in Fail, which reports the state once
 * and stops the script.
 */
#include "display/headless/headless_display.h"
#include "display/headless/page_loads.h"

#include "runtime/clock.h"
#include "runtime/page_bound.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "win/menu.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Items are in drawing order, the newest last. The canvases of a window share its surface, so what
// one draws is still there for the next.
struct HeadlessDisplay::Surface {
    std::vector<DrawnItem> items;
    // The client size the items were drawn for (windows only; -1 before the first drawing).
    int width = -1;
    int height = -1;
};

namespace {

using Item = HeadlessDisplay::DrawnItem;

// Ten minutes of virtual time and a million messages; a limit of 0 switches that budget off.
constexpr uint64_t kDefaultBudgetMs = 10 * 60 * 1000;
constexpr uint64_t kDefaultBudgetMessages = 1000000;

// Rectangles that do not meet give an inverted one: 0 to 10 with 20 to 30 gives left 20 and right
// 10. The canvas tests Empty() before it records such a result.
rt::CanvasRect Intersect(const rt::CanvasRect& a, const rt::CanvasRect& b) {
    return rt::CanvasRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                          std::min(a.bottom, b.bottom)};
}

// Equal edges count as inside, so painting the same rectangle again replaces what was there.
bool Inside(const rt::CanvasRect& inner, const rt::CanvasRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Records what is drawn on one surface. What an opaque operation covers whole is forgotten.
class RecordingCanvas : public rt::Canvas {
public:
    // Shares the surface, which outlives the canvas when a window's display holds it too.
    explicit RecordingCanvas(std::shared_ptr<HeadlessDisplay::Surface> surface) : m_Surface(std::move(surface)) {}

    HeadlessDisplay::Surface& Surface() { return *m_Surface; }

    // The rectangle is copied, so the caller's may go away; null lifts the clip.
    void SetClip(const rt::CanvasRect* clip) override {
        m_bClip = clip != nullptr;
        if (clip) m_Clip = *clip;
    }

    void FillRect(const rt::CanvasRect& rect, uint32_t color) override {
        rt::CanvasRect r = Clipped(rect);
        if (r.Empty()) return;
        // Before the new item is added: afterwards, the item would lie inside its own rectangle
        // and be erased with the rest.
        Cover(r);
        m_Surface->items.push_back(Item{Item::Fill, r, color, "", 0, false});
    }

    // Recorded as the box around the line. The width is added to the far edges so that a straight
    // line is not empty: (0,5) to (10,5) with width 1 gives 0, 5, 11, 6. A slanted line does not
    // fill its box, so nothing below is forgotten.
    void Line(int x1, int y1, int x2, int y2, uint32_t color, int width) override {
        int w = std::max(1, width);
        rt::CanvasRect r =
            Clipped(rt::CanvasRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + w, std::max(y1, y2) + w});
        if (r.Empty()) return;
        m_Surface->items.push_back(Item{Item::Line, r, color, "", 0, false});
    }

    void Text(int x, int y, const std::string& text, const rt::CanvasFont& font, uint32_t color) override {
        if (text.empty()) return;
        int w = 0, h = 0;
        // The same metrics as MeasureText gives, so the boxes recorded agree with the sizes the
        // program laid its text out by.
        rt::FixedTextMetrics(text, font, w, h);
        // What lies outside the clip is not seen: the item keeps the part that is.
        rt::CanvasRect r = Clipped(rt::CanvasRect{x, y, x + w, y + h});
        if (r.Empty()) return;
        // The text is kept whole even when the clip cuts its box.
        m_Surface->items.push_back(Item{Item::Text, r, color, text, font.height, font.bold});
    }

    void DrawPicture(const rt::CanvasRect& dest, const rt::Picture& picture, const rt::CanvasRect&) override {
        rt::CanvasRect r = Clipped(dest);
        if (r.Empty()) return;
        Cover(r);
        // The item holds the picture's name and where it went; which part of the picture was taken
        // is not recorded.
        m_Surface->items.push_back(Item{Item::Picture, r, 0, picture.name, 0, false});
    }

    void Blit(const rt::CanvasRect& dest, rt::Canvas& from, const rt::CanvasRect& source) override {
        auto* other = dynamic_cast<RecordingCanvas*>(&from);
        rt::CanvasRect target = Clipped(dest);
        // An empty source would make Scale divide by zero.
        if (!other || target.Empty() || source.Empty()) return;
        // A copy, because both canvases may share one surface, which Cover and the additions below
        // change.
        std::vector<Item> copied = other->m_Surface->items;
        Cover(target);
        for (Item item : copied) {
            // Mapped by the whole destination, not by its clipped part, or the clip would change
            // the scale. Items from outside the source land outside the destination and drop out
            // at the intersection.
            item.rect = Map(item.rect, source, dest);
            item.rect = Intersect(item.rect, target);
            if (item.rect.Empty()) continue;
            m_Surface->items.push_back(item);
        }
    }

    void MeasureText(const std::string& text, const rt::CanvasFont& font, int& width, int& height) override {
        rt::FixedTextMetrics(text, font, width, height);
    }

    // Kept over what lies below, which stays visible through it.
    void Checkerboard(const rt::CanvasRect& rect) override {
        rt::CanvasRect r = Clipped(rect);
        if (r.Empty()) return;
        // A fill marked by its text, so that BackgroundAt can tell it from a plain one. Cover is
        // not called: the items below stay.
        m_Surface->items.push_back(Item{Item::Fill, r, 0x00FFFFFF, "checkerboard", 0, false});
    }

    // The last fill that covers the middle of the rectangle.
    bool BackgroundAt(const rt::CanvasRect& rect, uint32_t& color) override {
        const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        const auto& items = m_Surface->items;
        // From the newest item back, since the last one drawn is on top. Right and bottom edges do
        // not belong to a rectangle.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->kind == Item::Text || it->kind == Item::Line) continue;
            if (x < it->rect.left || x >= it->rect.right || y < it->rect.top || y >= it->rect.bottom) continue;
            // A picture or a checkerboard has no single colour: the answer is false and `color`
            // stays untouched.
            if (it->kind == Item::Picture || it->text == "checkerboard") return false;
            color = it->color;
            return true;
        }
        return false;
    }

private:
    rt::CanvasRect Clipped(const rt::CanvasRect& r) const { return m_bClip ? Intersect(r, m_Clip) : r; }

    // Forgets the items that lie wholly in r; one that sticks out by a pixel stays. For opaque
    // drawing, and before the new item is added.
    void Cover(const rt::CanvasRect& r) {
        auto& items = m_Surface->items;
        items.erase(std::remove_if(items.begin(), items.end(), [&](const Item& i) { return Inside(i.rect, r); }),
                    items.end());
    }

    // Moves v from one range to the other: 10 in a source of 0 to 100 becomes 50 + 10 * 200 / 100
    // = 70 in a destination of 50 to 250. The product is taken in long long so that it does not
    // overflow an int.
    static int Scale(int v, int from0, int fromSize, int to0, int toSize) {
        return to0 + static_cast<int>((static_cast<long long>(v - from0) * toSize) / fromSize);
    }

    static rt::CanvasRect Map(const rt::CanvasRect& r, const rt::CanvasRect& from, const rt::CanvasRect& to) {
        return rt::CanvasRect{Scale(r.left, from.left, from.Width(), to.left, to.Width()),
                              Scale(r.top, from.top, from.Height(), to.top, to.Height()),
                              Scale(r.right, from.left, from.Width(), to.left, to.Width()),
                              Scale(r.bottom, from.top, from.Height(), to.top, to.Height())};
    }

    std::shared_ptr<HeadlessDisplay::Surface> m_Surface;
    bool m_bClip = false;
    rt::CanvasRect m_Clip;
};

// The HTML view records what was asked of it; a page opens when its file exists, and loads the
// next time the program waits (HeadlessDisplay::FinishLoads).
class RecordingHtmlView : public rt::HtmlView {
public:
    using PageLoad = HeadlessDisplay::PageLoad;
    // The lists are held weakly: once their owner has dropped them, the view goes on without
    // recording. The view is the lasting owner of its page, while the lists hold weak references
    // to it.
    RecordingHtmlView(HWND host, std::weak_ptr<std::vector<HeadlessDisplay::HtmlEvent>> log,
                      std::weak_ptr<std::vector<std::weak_ptr<PageLoad>>> loads,
                      std::weak_ptr<std::vector<std::weak_ptr<PageLoad>>> pages, std::shared_ptr<const bool> hold)
        : m_Host(host), m_Log(std::move(log)), m_Loads(std::move(loads)), m_Pages(std::move(pages)),
          m_pHold(std::move(hold)) {}
    ~RecordingHtmlView() override {
        // Otherwise the host window would go on counting as one whose page is still loading.
        if (m_pPage && m_pPage->state == rt::HtmlLoad::Loading) rt::win::SetPageLoading(m_Host, false);
    }
    RecordingHtmlView(const RecordingHtmlView&) = delete;
    RecordingHtmlView& operator=(const RecordingHtmlView&) = delete;

    bool Open(const std::string& winPath) override {
        bool ok = winPath == "about:blank" || rt::FileExists(winPath);
        Record(ok ? "open" : "open failed", winPath);
        // A failed open leaves the page shown before as it is.
        if (!ok) return false;
        // The earlier page must not finish any more: FinishLoads passes over what is not Loading.
        // The host's loading mark needs no reset, as Ask sets it again for the new page.
        if (m_pPage && m_pPage->state == rt::HtmlLoad::Loading) m_pPage->state = rt::HtmlLoad::Failed;
        m_pPage = std::make_shared<PageLoad>();
        m_pPage->host = m_Host;
        m_pPage->path = winPath;
        // The page lives with its view: it tells the view only while both are.
        m_pPage->told = [this](rt::HtmlShown shown) { SetShown(shown); };
        if (auto pages = m_Pages.lock()) {
            // Pages of views that are gone, or that were replaced, are dropped here so that the
            // list does not grow without end.
            pages->erase(std::remove_if(pages->begin(), pages->end(), [](const auto& p) { return p.expired(); }),
                         pages->end());
            pages->push_back(m_pPage);
        }
        Ask();
        return true;
    }
    // The page shown is asked for again: its window waits for it as for a new one.
    void Reload() override {
        Record("reload", "");
        // A page still on its way is already in the list of loads; asking again would put it there
        // twice and push back its bound.
        if (!m_pPage || m_pPage->state == rt::HtmlLoad::Loading) return;
        Ask();
    }
    void RunScript(const std::string& script, const std::string& language) override {
        Record("script", language + ": " + script);
    }
    bool Print() override {
        // The event carries the page's text if it has loaded, else nothing.
        Record("print", "", m_pPage && m_pPage->state == rt::HtmlLoad::Loaded ? m_pPage->text : std::string());
        return true;
    }
    rt::HtmlLoad LoadState() const override { return m_pPage ? m_pPage->state : rt::HtmlLoad::Failed; }
    // As WebKit, a view without a page has nothing to move.
    void Scroll(rt::HtmlScroll step) override {
        // Indexed by the step's value, so the order has to stay that of rt::HtmlScroll.
        static const char* const names[] = {"line up", "line down", "line left", "line right", "page up", "page down"};
        if (m_pPage && m_pPage->state == rt::HtmlLoad::Loaded) Record("scroll", names[static_cast<int>(step)]);
    }
    void Place(const rt::CanvasRect&) override {}

private:
    // Common to Open and Reload; m_pPage must be set.
    void Ask() {
        m_pPage->state = rt::HtmlLoad::Loading;
        // The hold is read at the moment of asking: changing it later does not touch a page
        // already on its way.
        m_pPage->held = *m_pHold;
        m_pPage->givenUpAt = rt::NowMs() + rt::PageBoundMs();
        if (auto loads = m_Loads.lock()) loads->push_back(m_pPage);
        // Its window is not wholly drawn before its page loads.
        rt::win::SetPageLoading(m_Host, true);
        SetShown(rt::HtmlShown::OnItsWay);
    }
    void Record(const std::string& what, const std::string& text, const std::string& page = {}) {
        if (auto log = m_Log.lock()) log->push_back(HeadlessDisplay::HtmlEvent{m_Host, what, text, page});
    }
    HWND m_Host;
    std::weak_ptr<std::vector<HeadlessDisplay::HtmlEvent>> m_Log;
    std::weak_ptr<std::vector<std::weak_ptr<PageLoad>>> m_Loads;
    std::weak_ptr<std::vector<std::weak_ptr<PageLoad>>> m_Pages;
    std::shared_ptr<PageLoad> m_pPage;
    std::shared_ptr<const bool> m_pHold;
};

} // namespace

namespace {
// Held for the whole process: while set, WaitForInput finishes no load. The display's own hold is
// taken page by page and ends at the page's bound.
bool g_bHoldPageLoads = false;
} // namespace

void headless::HoldPageLoads(bool hold) { g_bHoldPageLoads = hold; }

HeadlessDisplay::HeadlessDisplay() { SetBudget(kDefaultBudgetMs, kDefaultBudgetMessages); }

// Empties the script, the answers and the boxes, and lifts a failure. The budget keeps its limits
// but counts afresh; drawings, prints and the HTML log stay.
void HeadlessDisplay::Clear() {
    m_Answers.clear();
    m_Boxes.clear();
    m_iBeeps = 0;
    m_Steps.clear();
    m_bStepTaken = false;
    m_sLastStep.clear();
    m_uPeeksWithoutWait = 0;
    m_bFailed = false;
    m_sFailure.clear();
    SetBudget(m_uBudgetMs, m_uBudgetMessages);
}

void HeadlessDisplay::SetFailureHandler(std::function<void(const std::string&)> handler) {
    // An empty handler brings back the default of Fail, which prints the report and aborts.
    // Wrapped like the others, it would look set and throw when called.
    if (!handler) {
        m_Failure = nullptr;
        return;
    }
    m_Failure = [handler = std::move(handler)](const std::string& text, const char*, int) { handler(text); };
}

int HeadlessDisplay::SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    // Called before the answer is chosen, so it can still queue the answer for this very box.
    if (m_OnBox) m_OnBox();
    int answer = rt::FirstButtonAnswer(type);
    // Scripted answers go in order, one a box; with none left, the box gets the answer of its
    // first button.
    if (!m_Answers.empty()) {
        answer = m_Answers.front();
        m_Answers.pop_front();
    }
    m_Boxes.push_back(MessageBoxShown{owner, text, caption, type, answer});
    return answer;
}

// Each entry is a virtual key, the character it types and whether it goes down. The entries of one
// step are posted together.
void HeadlessDisplay::AddKeys(std::vector<std::pair<UINT, std::pair<unsigned char, bool>>> keys,
                              const std::string& label, Place where) {
    Step s{Step::Keys, label, std::move(keys), {}, {}};
    s.where = where;
    m_Steps.push_back(std::move(s));
}

void HeadlessDisplay::PressKey(UINT vk, Place where) {
    AddKeys({{vk, {rt::win::DefaultCharOfKey(vk), true}}, {vk, {0, false}}}, "key " + std::to_string(vk), where);
}

void HeadlessDisplay::KeyDown(UINT vk, Place where) {
    AddKeys({{vk, {rt::win::DefaultCharOfKey(vk), true}}}, "key down " + std::to_string(vk), where);
}

void HeadlessDisplay::KeyUp(UINT vk, Place where) {
    AddKeys({{vk, {0, false}}}, "key up " + std::to_string(vk), where);
}

void HeadlessDisplay::TypeText(const std::string& text, Place where) {
    std::vector<std::pair<UINT, std::pair<unsigned char, bool>>> keys;
    for (char c : text) {
        // The cast keeps characters above 127 from turning negative. A newline is typed as the
        // Enter key's carriage return.
        auto ch = static_cast<unsigned char>(c == '\n' ? '\r' : c);
        UINT vk = rt::win::KeyOfChar(ch);
        keys.push_back({vk, {ch, true}});
        keys.push_back({vk, {0, false}});
    }
    AddKeys(std::move(keys), "text \"" + text + "\"", where);
}

// The value is 0 until the script reaches this step, so it has to come before the LateKeys that
// use it.
std::shared_ptr<const uint64_t> HeadlessDisplay::NoteTime(Place where) {
    auto moment = std::make_shared<uint64_t>(0);
    Do(
        "note the time", [moment] { *moment = rt::NowMs(); }, where);
    return moment;
}

// Posts keys with an earlier typing time: a moment noted at 1000 and an afterMs of 300 give 1300.
// Setting typedFrom also exempts them from waiting until a question has been read.
void HeadlessDisplay::LateKeys(std::vector<TypedKey> keys, std::shared_ptr<const uint64_t> from, Place where) {
    Step s{Step::Keys, "keys typed earlier", {}, {}, {}};
    s.where = where;
    s.typedFrom = std::move(from);
    for (const TypedKey& k : keys) {
        s.keys.push_back({k.vk, {rt::win::DefaultCharOfKey(k.vk), true}});
        s.keys.push_back({k.vk, {0, false}});
        // Twice, for the key going down and up: typedAfter must stay level with `keys`, as
        // PostKeys reads both by one index.
        s.typedAfter.push_back(k.afterMs);
        s.typedAfter.push_back(k.afterMs);
    }
    m_Steps.push_back(std::move(s));
}

void HeadlessDisplay::Do(const std::string& label, std::function<void()> action, Place where) {
    Step s{Step::Action, label, {}, std::move(action), {}};
    s.where = where;
    m_Steps.push_back(std::move(s));
}

// A false condition lets the program go on and is tried again later, whereas Check fails at once.
void HeadlessDisplay::WaitFor(const std::string& label, std::function<bool()> condition, Place where) {
    Step s{Step::WaitFor, label, {}, {}, std::move(condition)};
    s.where = where;
    m_Steps.push_back(std::move(s));
}

void HeadlessDisplay::Check(const std::string& label, std::function<bool()> condition, Place where) {
    Step s{Step::Check, label, {}, {}, std::move(condition)};
    s.where = where;
    m_Steps.push_back(std::move(s));
}

// The time runs from the moment the script reaches the step, not from this call.
void HeadlessDisplay::Idle(uint64_t ms, Place where) {
    Step s{Step::Idle, "idle " + std::to_string(ms) + " ms", {}, {}, {}};
    s.ms = ms;
    s.where = where;
    m_Steps.push_back(std::move(s));
}

// Destroys the front step, so a caller holding a reference to it must first move or copy out what
// it still needs. The label and place are kept for ScriptPosition and Fail.
void HeadlessDisplay::PopStep() {
    m_sLastStep = m_Steps.front().label;
    m_LastPlace = m_Steps.front().where;
    m_bStepTaken = true;
    m_Steps.pop_front();
}

std::string HeadlessDisplay::ScriptPosition() const {
    if (!m_Steps.empty()) return ", waiting for " + m_Steps.front().label;
    if (m_bStepTaken) return ", with no step left after " + m_sLastStep;
    return ", with no step scripted";
}

void HeadlessDisplay::SetBudget(uint64_t virtualMs, uint64_t messages) {
    // Virtual time counts from the next Advance, messages from this call.
    m_bBudgetStarted = false;
    m_uBudgetMs = virtualMs;
    m_uMessagesAtStart = m_uMessages;
    m_uBudgetMessages = messages;
}

bool HeadlessDisplay::Fail(const std::string& reason) {
    // The first failure is the one reported. The result is always false, so that callers can
    // return it directly.
    if (m_bFailed) return false;
    m_bFailed = true;
    // The place of the step the script was at: the one it waits for, else the last one taken.
    const char* file = nullptr;
    int line = 0;
    std::string step;
    if (!m_Steps.empty() || m_bStepTaken) {
        // A reference into the front step: the file, line and label are read before the steps are
        // cleared below.
        const Place& where = m_Steps.empty() ? m_LastPlace : m_Steps.front().where;
        file = where.file_name();
        line = where.line_number();
        step = std::string("the step \"") + (m_Steps.empty() ? m_sLastStep : m_Steps.front().label) +
               "\" scripted at " + file + ":" + std::to_string(line) + "\n";
    }
    // No step runs after a failure. `reason` survives this because the callers build it as a
    // string of their own.
    m_Steps.clear();
    std::ostringstream o;
    o << "The headless display cannot go on: " << reason << "\n"
      << step << rt::win::DescribeLoops() << rt::win::DescribeWindows() << "screen:\n"
      << ScreenText();
    // The program's texts are in Windows-1252; the report is for the developer's terminal.
    m_sFailure = rt::Cp1252ToUtf8(o.str());
    if (m_Failure) {
        m_Failure(m_sFailure, file, line);
    } else {
        std::fputs(m_sFailure.c_str(), stderr);
        std::abort();
    }
    return false;
}

bool HeadlessDisplay::Advance(uint64_t deadlineMs) {
    // With the real clock the wait is a real one, and the budget of time does not apply.
    if (!rt::IsVirtualClock()) return rt::WaitUntilDeadline(deadlineMs);
    if (!m_bBudgetStarted) {
        m_bBudgetStarted = true;
        m_uBudgetStart = rt::NowMs();
    }
    // The deadline is tested before the clock moves: with a start of 1000 and a budget of 600000,
    // a deadline of 601001 fails. Comparing it with the start first keeps the unsigned subtraction
    // from wrapping.
    if (m_uBudgetMs && deadlineMs > m_uBudgetStart && deadlineMs - m_uBudgetStart > m_uBudgetMs)
        return Fail("the budget of " + std::to_string(m_uBudgetMs) + " ms of virtual time is spent" + ScriptPosition());
    uint64_t now = rt::NowMs();
    if (deadlineMs > now) rt::AdvanceClock(deadlineMs - now);
    return true;
}

bool HeadlessDisplay::PostKeys(Step& s) {
    // Keys reach only what a person sees: a modal wait on a window that is not shown, or a key
    // for a window that is not shown, is a hang on the screen.
    if (HWND modal = rt::win::ModalWindow(); modal && !rt::win::IsShownOnScreen(modal))
        return Fail(s.label + " while the modal window " + rt::win::DescribeWindow(modal) +
                    " waits, which the display does not show");
    // The window of the keys: its top-level window (a box, a screen) must show.
    HWND target = rt::win::KeyTarget();
    // Climbs from a child, such as a field, to the window that holds it.
    while (target && (GetWindowLongA(target, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) && GetParent(target))
        target = GetParent(target);
    if (target && !rt::win::IsShownOnScreen(target))
        return Fail(s.label + " for " + rt::win::DescribeWindow(target) + ", which the display does not show");
    for (size_t i = 0; i < s.keys.size(); ++i) {
        const auto& [vk, k] = s.keys[i];
        if (s.typedFrom)
            rt::win::PostKeyInput(vk, k.first, k.second, *s.typedFrom + s.typedAfter[i]);
        else
            rt::win::PostKeyInput(vk, k.first, k.second);
    }
    // After the loop, since `s` is the front step and goes away here.
    PopStep();
    return true;
}

namespace {
// Peeks of an empty queue, without a wait between them, after which a peek runs the script.
constexpr unsigned kPeeksBeforeTheScript = 8;
} // namespace

// For a program that peeks instead of waiting. True lets it go on, whether or not something was
// posted; false means that the script has failed.
bool HeadlessDisplay::TakePendingInput() {
    if (m_bFailed) return false;
    // The first peeks after a wait are the program showing what it just drew and setting up before
    // it goes on or waits: nobody has seen it yet. Only a loop that goes on peeking meets the
    // script.
    if (++m_uPeeksWithoutWait < kPeeksBeforeTheScript) return true;
    while (!m_Steps.empty()) {
        Step& s = m_Steps.front();
        switch (s.kind) {
        case Step::Keys:
            // A question that drops the keys of its first moments is read before it is answered:
            // the keys wait for the program to wait, when the time to read it passes.
            if (!s.typedFrom && rt::win::KeysDroppedUntil() > rt::NowMs()) return true;
            m_uPeeksWithoutWait = 0;
            return PostKeys(s);
        case Step::Action: {
            m_uPeeksWithoutWait = 0;
            auto action = std::move(s.action);
            // Taken off before it runs: an action may wait or add steps itself, and would
            // otherwise meet its own step at the front.
            PopStep();
            action();
            return !m_bFailed;
        }
        case Step::Check: {
            if (!s.condition()) return Fail("check failed: " + s.label);
            PopStep();
            // Steps that need nothing from the program follow on within the same peek.
            continue;
        }
        case Step::WaitFor:
            if (!s.condition()) return true;
            PopStep();
            continue;
        case Step::Idle:
            // Only the program's own pauses move the clock here.
            if (!s.started) {
                s.started = true;
                s.until = rt::NowMs() + s.ms;
            }
            if (rt::NowMs() < s.until) return true;
            PopStep();
            continue;
        }
    }
    return true;
}

bool HeadlessDisplay::FinishLoads() {
    std::vector<std::weak_ptr<PageLoad>> loads;
    // The list is emptied first: a page asked for by one of the calls below goes to the next round
    // and does not disturb this loop.
    loads.swap(*m_Loads);
    bool any = false;
    for (const auto& weak : loads) {
        auto page = weak.lock();
        // Its view is gone, or the page was replaced or ended meanwhile.
        if (!page || page->state != rt::HtmlLoad::Loading) continue;
        // A page held loads never; it is given up at its bound.
        if (page->held && rt::NowMs() < page->givenUpAt) {
            m_Loads->push_back(page);
            continue;
        }
        // A page whose file went away before it loaded shows nothing.
        std::string text;
        // A held page that gets here has reached its bound: it is not read, and so ends as Failed.
        bool read = page->path == "about:blank" && !page->held;
        if (!read && !page->held) {
            std::ifstream in(rt::RealPath(page->path), std::ios::binary);
            std::ostringstream whole;
            whole << in.rdbuf();
            read = in.is_open();
            text = whole.str();
        }
        page->state = read ? rt::HtmlLoad::Loaded : rt::HtmlLoad::Failed;
        page->text = read ? text : std::string();
        rt::win::SetPageLoading(page->host, false);
        // Its window shows a line in place of a page that could not be shown: a new picture.
        if (!read) rt::win::NewScreen(page->host);
        if (page->told) page->told(read ? rt::HtmlShown::Shown : rt::HtmlShown::GivenUp);
        // An empty message, so that the window's thread has something to take from its queue and
        // looks at its state again.
        if (page->host && ::IsWindow(page->host)) ::PostMessageA(page->host, WM_NULL, 0, 0);
        any = true;
    }
    return any;
}

// Gives up the pages loading or already shown, as if their web processes had ended.
void HeadlessDisplay::EndPageProcesses() {
    // A copy, as a view told of the end may open another page and so change the list.
    const std::vector<std::weak_ptr<PageLoad>> pages = *m_Pages;
    for (const auto& weak : pages) {
        auto page = weak.lock();
        if (!page || page->state == rt::HtmlLoad::Failed) continue;
        const bool loading = page->state == rt::HtmlLoad::Loading;
        page->state = rt::HtmlLoad::Failed;
        page->text.clear();
        // A loaded page had its mark taken away by FinishLoads.
        if (loading) rt::win::SetPageLoading(page->host, false);
        rt::win::NewScreen(page->host);
        if (page->told) page->told(rt::HtmlShown::GivenUp);
        if (page->host && ::IsWindow(page->host)) ::PostMessageA(page->host, WM_NULL, 0, 0);
    }
}

// The earliest bound of the held pages, or kNoDeadline when none is held, so that the caller can
// take the smaller of the two deadlines.
uint64_t HeadlessDisplay::NextPageGivenUp() const {
    uint64_t next = rt::kNoDeadline;
    for (const auto& weak : *m_Loads)
        if (auto page = weak.lock(); page && page->held && page->state == rt::HtmlLoad::Loading)
            next = std::min(next, page->givenUpAt);
    return next;
}

// Called when the program has nothing to do until `deadlineMs`. True means that it should look at
// its queue and timers again, false that the script has failed. At most one step that gives input
// or moves the clock is taken in a call.
bool HeadlessDisplay::WaitForInput(uint64_t deadlineMs) {
    if (m_bFailed) return false;
    // The pages asked for load while the program waits, before the script goes on: a program that
    // waits for its page meets no key of the script meanwhile.
    if (!g_bHoldPageLoads && FinishLoads()) return true;
    // A page that never loads (the display's HoldPageLoads) is given up at its bound, as a timer would.
    deadlineMs = std::min(deadlineMs, NextPageGivenUp());
    // A wait ends the run of peeks that TakePendingInput counts.
    m_uPeeksWithoutWait = 0;
    while (!m_Steps.empty()) {
        Step& s = m_Steps.front();
        switch (s.kind) {
        case Step::Keys:
            // Moves the clock to the end of the reading time, or to an earlier timer, and leaves
            // the keys at the front for the next wait.
            if (const uint64_t readUntil = rt::win::KeysDroppedUntil(); !s.typedFrom && readUntil > rt::NowMs())
                return Advance(std::min(readUntil, deadlineMs));
            return PostKeys(s);
        case Step::Action: {
            auto action = std::move(s.action);
            PopStep();
            action();
            return !m_bFailed;
        }
        case Step::Check: {
            if (!s.condition()) return Fail("check failed: " + s.label);
            PopStep();
            continue;
        }
        case Step::WaitFor: {
            if (s.condition()) {
                PopStep();
                // Back to the program before the next step, unlike Check, which goes straight on.
                return true;
            }
            // With no timer to come, nothing would change the condition: waiting on would be a
            // hang.
            if (deadlineMs == rt::kNoDeadline)
                return Fail("waiting for " + s.label + ", but no input is scripted before it and no timer runs");
            return Advance(deadlineMs);
        }
        case Step::Idle: {
            if (!s.started) {
                s.started = true;
                s.until = rt::NowMs() + s.ms;
            }
            // A timer due sooner runs first and the step stays. An idle of 500 from 1000 stops at
            // a timer of 1200; with the next one at 1700 it goes to 1500 and is done.
            if (deadlineMs < s.until) return Advance(deadlineMs);
            // Copied because PopStep destroys `s`.
            uint64_t until = s.until;
            PopStep();
            return Advance(until);
        }
        }
    }
    if (deadlineMs == rt::kNoDeadline)
        return Fail("the program waits for input, the script has none left and no timer runs");
    return Advance(deadlineMs);
}

// Catches a program that keeps itself busy with messages while the clock stands still. With a
// limit of 1000000, message 1000001 fails.
bool HeadlessDisplay::MessageTaken() {
    ++m_uMessages;
    if (m_bFailed) return false;
    if (m_uBudgetMessages && m_uMessages - m_uMessagesAtStart > m_uBudgetMessages)
        return Fail("the budget of " + std::to_string(m_uBudgetMessages) + " messages is spent" + ScriptPosition());
    return true;
}

// Makes the surface when a window is first drawn on; WindowItems looks it up without making one.
std::shared_ptr<HeadlessDisplay::Surface> HeadlessDisplay::SurfaceOf(HWND hwnd) const {
    auto& s = m_Surfaces[reinterpret_cast<uintptr_t>(hwnd)];
    if (!s) s = std::make_shared<Surface>();
    return s;
}

std::unique_ptr<rt::Canvas> HeadlessDisplay::CreateWindowCanvas(HWND hwnd) {
    auto surface = SurfaceOf(hwnd);
    // A window given a new size starts blank, as a screen's surface made anew for it: what was
    // drawn for the old size is no longer shown.
    RECT client{};
    GetClientRect(hwnd, &client);
    if (surface->width != client.right || surface->height != client.bottom) {
        if (surface->width >= 0) surface->items.clear();
        surface->width = client.right;
        surface->height = client.bottom;
    }
    return std::make_unique<RecordingCanvas>(surface);
}

// A bitmap starts with an empty surface of its own, which reaches a window's items through Blit.
std::unique_ptr<rt::Canvas> HeadlessDisplay::CreateBitmapCanvas(int, int) {
    return std::make_unique<RecordingCanvas>(std::make_shared<Surface>());
}

std::unique_ptr<rt::HtmlView> HeadlessDisplay::CreateHtmlView(HWND host) {
    return std::make_unique<RecordingHtmlView>(host, m_Html, m_Loads, m_Pages, m_pHoldPages);
}

// Keeps a copy of the job and reports success; nothing is written or printed.
int HeadlessDisplay::PrintDocument(const rt::PrintJob& job) {
    m_Prints.push_back(job);
    return 1;
}

std::vector<HeadlessDisplay::DrawnItem> HeadlessDisplay::WindowItems(HWND hwnd) const {
    auto it = m_Surfaces.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == m_Surfaces.end()) return {};
    return it->second->items;
}

// In reading order, by top and then left, with texts at the same place in the order they were
// drawn. A text one pixel higher comes first, even if it stands further right.
std::vector<std::string> HeadlessDisplay::WindowTexts(HWND hwnd) const {
    std::vector<DrawnItem> texts;
    for (auto& i : WindowItems(hwnd))
        if (i.kind == DrawnItem::Text) texts.push_back(i);
    std::stable_sort(texts.begin(), texts.end(), [](const DrawnItem& a, const DrawnItem& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    std::vector<std::string> out;
    for (auto& t : texts)
        out.push_back(t.text);
    return out;
}

// Gives the texts that stick out, even partly, of what can be seen of their window. A text cut by
// the canvas's clip was recorded with its visible box, so that cut alone does not list it.
std::vector<std::string> HeadlessDisplay::TextsOffScreen() const {
    std::vector<std::string> out;
    const rt::CanvasRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (HWND hwnd : rt::win::VisibleWindowsInOrder()) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        RECT client{};
        GetClientRect(hwnd, &client);
        rt::CanvasRect shown{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        // Narrows the visible part by the client area of each parent, up to the top-level window.
        // Everything is in screen coordinates here.
        for (HWND w = hwnd; GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_CHILD);) {
            HWND parent = GetParent(w);
            if (!parent) break;
            POINT po{0, 0};
            ClientToScreen(parent, &po);
            RECT pc{};
            GetClientRect(parent, &pc);
            shown = Intersect(shown, rt::CanvasRect{po.x, po.y, po.x + pc.right, po.y + pc.bottom});
            w = parent;
        }
        shown = Intersect(shown, screen);
        for (const DrawnItem& i : WindowItems(hwnd)) {
            if (i.kind != DrawnItem::Text || i.text.empty()) continue;
            // Items are recorded in client coordinates; the window's origin moves them to the
            // screen.
            const rt::CanvasRect at{origin.x + i.rect.left, origin.y + i.rect.top, origin.x + i.rect.right,
                                    origin.y + i.rect.bottom};
            // When the window has no visible part, `shown` is inverted, no box fits in it and its
            // texts are listed.
            if (!Inside(at, shown)) out.push_back(i.text);
        }
    }
    return out;
}

// The screen as text, for the report of Fail: the visible windows with their menu bars and texts,
// then the open menus.
std::string HeadlessDisplay::ScreenText() const {
    std::ostringstream o;
    for (HWND hwnd : rt::win::VisibleWindowsInOrder()) {
        bool child = GetWindowLongA(hwnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD);
        auto texts = WindowTexts(hwnd);
        // A child without text would add just its class name; a top-level window is listed even
        // when blank.
        if (child && texts.empty()) continue;
        char caption[256];
        GetWindowTextA(hwnd, caption, sizeof caption);
        std::string indent = child ? "  " : "";
        o << indent << "[" << rt::win::GetClassName(hwnd);
        if (caption[0]) o << " \"" << caption << "\"";
        o << "]\n";
        if (!child && GetMenu(hwnd)) {
            std::string bar;
            for (auto& c : rt::win::MenuBarCells(hwnd))
                bar += (bar.empty() ? "" : " | ") + rt::win::MenuTextShown(c.text);
            o << "  menu: " << bar << "\n";
        }
        for (auto& t : texts)
            o << indent << "  " << t << "\n";
    }
    // A dash stands for a separator, and " >" follows an entry that opens a further list.
    for (auto& list : rt::win::OpenMenuLists()) {
        o << "[menu]\n";
        for (auto& c : list.cells)
            o << "  " << (c.separator ? "-" : rt::win::MenuTextShown(c.text)) << (c.popup ? " >" : "") << "\n";
    }
    return o.str();
}
