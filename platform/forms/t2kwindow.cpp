/*
 * Draws and runs the screen windows: a title band, a main zone, an optional help zone and a bar of
 * function keys with Enter. EvKeyDown puts a key shown on the bar into a one-key slot and then
 * calls the virtual event for it; WaitKey empties that slot from inside a modal wait. The zones
 * are computed from the client area and the help text, so a new help moves the edge of the main
 * zone. Said lines and work waits borrow the help zone or the bar and keep the former content
 * aside. A static set of live windows serves bar refreshes and the search for the top window.
 */
#include "forms/t2kwindow.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/children.h"
#include "win/key_rule.h"
#include "win/winsys.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace {

// One value for the whole program, not per window; it chooses the question asked by
// confirmGetBack.
int g_bPortail = 0;
int g_bExit = 0;

// The help zone: its least height, the room above and below its text, and the smallest font
// tried (from the small font of the screens down) for a help too long for the zone.
constexpr int kHelpHeight = 40;
constexpr int kHelpPadding = 4;
constexpr int kHelpSmallestFont = 10;

// Looked up by tag at each call, nothing is kept here. The window constructor already calls it, so
// the data server has to exist before the first window is built.
int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

// The screen windows alive, whose key bars follow a change of language.
std::set<TT2KWindow*>& Windows() {
    // Built on first use, so the set is ready even for a caller that runs during static
    // initialisation.
    static std::set<TT2KWindow*> windows;
    return windows;
}

// The labels of the bar: the dictionary phrase of each, and the text shown when the dictionary
// in use has none. Yes and No are the dictionary's own answers.
struct KeyLabel {
    eTouchId id;
    long phrase;
    const char* fallback;
};
// KeyLabelText searches this table from the top and stops at the first matching id.
constexpr KeyLabel kKeyLabels[] = {
    {0, 998000, "Configuration"},
    {kLabelPrevious, 998002, "Précédent"},
    {kLabelRestart, 998003, "Début"},
    {kLabelEnterKey, 998004, "Entrée"},
    {kLabelValidate, 91153, "Valider"},
    {7, 998007, "Aide"},
    {8, 998008, "Schéma"},
    {9, 998009, "Journal"},
    {10, 998010, "Premier"},
    {11, 998011, "Dernier"},
    {12, 998012, "Aide"},
    {14, 996200, "Mémoriser"},
    {15, 998015, "Enregistrer"},
    {16, 998016, "Compléments"},
    {17, 998017, "Aide suite"},
    {18, 998018, "Suivant"},
    {19, 14053, "Non"},
    {20, 998020, "Pause"},
    {22, 998022, "Lecture"},
    {kLabelPrint, 996203, "Imprimer"},
    {25, 996202, "Effacer"},
    {26, 996201, "Tout effacer"},
    {kLabelLeave, 998028, "Quitter"},
    {29, 998029, "Valeurs associées"},
    {30, 473, "Oui"},
    {36, 998036, "Langue"},
    {43, 998043, "Joindre mesure"},
    {44, 998044, "Joindre fichier"},
    {45, 998045, "Joindre trace"},
    {46, 998046, "Tout imprimer"},
    {48, 998048, "Exporter"},
    {51, 998051, "Enregistrer"},
    {52, 998052, "Arrêter"},
    {54, 998054, "Curseur min"},
    {55, 998055, "Curseur max"},
    {56, 998056, "Sans curseur"},
    {57, 998057, "Zoom initial"},
    {58, 998058, "Zoom +"},
    {60, 998060, "Lecture ZI"},
    {kLabelEnlarge, 998075, "Agrandir"},
    {kLabelFinish, 998076, "Terminer"},
    {kLabelTick, 998077, "Cocher"},
};

// The fonts tried for the labels, largest first, and the room around a label in its box.
constexpr int kKeyFontHeights[] = {14, 13, 12, 11, 10};
// Added on both sides of a label, so a text 50 wide asks for a box of 62.
constexpr int kKeyPadding = 6;
// Left between boxes and also before the first and after the last.
constexpr int kKeyGap = 3;

// Splits on spaces. A run of spaces yields no empty word, since a word is kept only when the next
// space lies beyond its start.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t sp = text.find(' ', i);
        if (sp == std::string::npos) sp = text.size();
        if (sp > i) words.push_back(text.substr(i, sp - i));
        i = sp + 1;
    }
    return words;
}

// Takes the words from the first index up to, but not including, the second, with one space
// between them.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i)
        out += (i > from ? " " : "") + words[i];
    return out;
}

// One key's text laid out at one font: on one line, and on the best two lines.
struct Fitted {
    std::vector<std::string> one, two;
    int oneWidth = 0, twoWidth = 0;
};

// Measures with the font already selected in the DC, so the caller selects it first. Each break
// between two words is tried, and the pair whose wider line is narrowest wins; for "F8 Tout
// imprimer" the breaks tried are after "F8" and after "Tout".
Fitted Fit(TDC& dc, const std::string& text) {
    Fitted f;
    f.one = {text};
    f.oneWidth = dc.GetTextExtent(text).cx + 2 * kKeyPadding;
    std::vector<std::string> words = Words(text);
    // Starting from the one-line layout means that a single word, or a text that no break makes
    // narrower, has twoWidth equal to oneWidth and so shows no gain to KeyBarLayout.
    f.two = f.one;
    f.twoWidth = f.oneWidth;
    for (size_t k = 1; k < words.size(); ++k) {
        std::string a = Join(words, 0, k), b = Join(words, k, words.size());
        int w = std::max(dc.GetTextExtent(a).cx, dc.GetTextExtent(b).cx) + 2 * kKeyPadding;
        if (w < f.twoWidth) {
            f.two = {a, b};
            f.twoWidth = w;
        }
    }
    return f;
}

TFont KeyFont(int height) { return TFont(FontManager::GetSmall().GetFaceName().c_str(), height); }

// The small font of the screens, or a smaller one of its face.
TFont HelpFont(int height) {
    const TFont& small = FontManager::GetSmall();
    return height == small.GetHeight() ? small : TFont(small.GetFaceName().c_str(), height);
}

// The failure of the desktop's opener that comes late is said on the screen on top, on a line.
void SayOpenerFailure(const std::string& text) {
    // When the top window is not one of these screens, the text is not shown by this function.
    if (TT2KWindow* top = TT2KWindow::OnTop()) top->SayLine(text);
}

// The comma expression registers the callback during static initialisation; the constant exists
// only to make that call happen.
[[maybe_unused]] const bool g_saysOpenerFailures = (rt::win::SetOpenerFailureLine(&SayOpenerFailure), true);

} // namespace

// The dictionary is asked at each call and no text is kept, so a repaint is enough to show the bar
// in a new language. An id that is not in the table gives an empty text.
std::string KeyLabelText(eTouchId label) {
    for (const KeyLabel& k : kKeyLabels) {
        if (k.id != label) continue;
        std::string text = GetDicoPhrase(k.phrase);
        return text.empty() ? k.fallback : text;
    }
    return "";
}

// Without a parent, the main window becomes the owner, but only while its handle names a live
// window; otherwise the result stays null.
TWindow* TT2KWindow::OwnerOf(TWindow* parent) {
    if (parent) return parent;
    TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    return main && main->GetHandle() && ::IsWindow(main->GetHandle()) ? main : parent;
}

TT2KWindow::TT2KWindow(TWindow* parent, const std::string& title, const std::string& subtitle, TModule* module)
    : TWindow(OwnerOf(parent), title.c_str(), module), m_sTitle(title), m_sSubtitle(subtitle) {
    // Resolved again because the base class initialiser only used the result for itself; the area
    // below must come from the same owner.
    parent = OwnerOf(parent);
    Attr.Style = WS_POPUP;
    TRect area(0, 0, Size(7), Size(8));
    // The screen covers its owner exactly. The sizes from the data server serve only when there is
    // no owner with a handle.
    if (parent && parent->GetHandle()) area = parent->GetWindowRect();
    Attr.X = area.left;
    Attr.Y = area.top;
    Attr.W = area.Width();
    Attr.H = area.Height();
    EnableAutoCreate(false);
    SetBkgndColor(Color(7));
    // The set holds plain pointers, so the destructor has to take this one out again.
    Windows().insert(this);
}

TT2KWindow::~TT2KWindow() {
    Windows().erase(this);
    // A key a screen that reads its keys took and never read went nowhere: said, as every key that
    // does.
    if (m_bReadsItsKeys && m_iKey != T2K_NO_KEY && DebugStream::IsActive())
        DebugStream::acqFlux("keys") << "key " << m_iKey << " reached the screen \"" << m_sTitle
                                     << "\" and goes nowhere: the screen closed without reading it\n";
}

// The slot holds one key, not a queue: an unread key is overwritten. The loss is logged only for a
// window that has entered WaitKey, which sets m_bReadsItsKeys, and only while the debug stream is
// active.
void TT2KWindow::TakeKey(int key) {
    if (m_bReadsItsKeys && m_iKey != T2K_NO_KEY && DebugStream::IsActive())
        DebugStream::acqFlux("keys") << "key " << m_iKey << " reached the screen \"" << m_sTitle
                                     << "\" and goes nowhere: the screen read no key before key " << key << "\n";
    m_iKey = key;
}

void TT2KWindow::RefreshAllKeyBars() {
    for (TT2KWindow* w : Windows())
        w->refreshKeys();
}

// Reading empties the slot, so a key is handed out once; T2K_NO_KEY means that none was waiting.
int TT2KWindow::getKey() {
    int key = m_iKey;
    m_iKey = T2K_NO_KEY;
    return key;
}

// Positions count from 0, so 0 is F1 and 6 is F7; one outside the bar is ignored. Nothing is
// repainted here: after a series of changes the caller asks for it with refreshKeys.
void TT2KWindow::setFKey(int position, eTouchId label, int visible) {
    if (position < 0 || position >= kKeyCount) return;
    m_Keys[position].id = label;
    m_Keys[position].label.clear();
    m_Keys[position].visible = visible != 0;
}

void TT2KWindow::setFTextKey(int position, const std::string& label, int visible) {
    if (position < 0 || position >= kKeyCount) return;
    // A negative id tells GetKeyText to use the stored text instead of the label table.
    m_Keys[position].id = -1;
    m_Keys[position].label = label;
    m_Keys[position].visible = visible != 0;
}

void TT2KWindow::setKeyVisible(int position, int visible) {
    if (position >= 0 && position < kKeyCount) m_Keys[position].visible = visible != 0;
}

int TT2KWindow::IsKeyVisible(int position) const {
    return position >= 0 && position < kKeyCount && m_Keys[position].visible ? 1 : 0;
}

// This and affichagePrevOut both write position 0, so F1 carries the label of whichever was called
// last.
void TT2KWindow::affichagePrev(int visible) { setFKey(0, kLabelPrevious, visible); }
void TT2KWindow::affichagePrevOut(int visible) { setFKey(0, kLabelLeave, visible); }
void TT2KWindow::affichageValid(int visible) { m_bValidVisible = visible != 0; }
void TT2KWindow::setValidLabel(eTouchId label) { m_iValidLabel = label; }
void TT2KWindow::affichagePrint(int visible) { setFKey(7, kLabelPrint, visible); }

// Puts the restart label on F7, one of the two keys that KeyWhileBusy can act on at once. The file
// and line given by the caller only go to the debug stream.
void TT2KWindow::affichageRestart(const char* sourceFile, int line, int visible, int) {
    DebugStream::acqFlux("TT2KWindow") << "affichageRestart " << (sourceFile ? sourceFile : "") << " " << line << "\n";
    setFKey(6, kLabelRestart, visible);
}

// Hides each key and Enter and sets the Enter label back to its default. As with setFKey, the
// screen changes only at the next paint.
void TT2KWindow::resetKeys() {
    for (BarKey& k : m_Keys)
        k = BarKey();
    m_bValidVisible = false;
    m_iValidLabel = kLabelValidate;
}

void TT2KWindow::refreshKeys() {
    if (GetHandle()) InvalidateRect(KeyBarArea(), true);
}

// A copy by value of the whole bar, so later calls of setFKey do not touch it; SetKeyBar puts it
// back and asks for a repaint.
TT2KWindow::KeyBarState TT2KWindow::GetKeyBar() const {
    KeyBarState state;
    std::copy(std::begin(m_Keys), std::end(m_Keys), std::begin(state.keys));
    state.validVisible = m_bValidVisible;
    state.validLabel = m_iValidLabel;
    return state;
}

void TT2KWindow::SetKeyBar(const KeyBarState& state) {
    std::copy(std::begin(state.keys), std::end(state.keys), std::begin(m_Keys));
    m_bValidVisible = state.validVisible;
    m_iValidLabel = state.validLabel;
    refreshKeys();
}

// An empty result means that the key is not shown, and KeyBarLayout skips it. With the fallback
// labels, position 0 set to kLabelPrevious gives "F1 Précédent", and a visible Enter with its
// default label gives "Entrée Valider". A visible key without a label still gives its bare name,
// such as "F3", and so keeps a box.
std::string TT2KWindow::GetKeyText(int position) const {
    if (position == kEnterPosition)
        return m_bValidVisible ? KeyLabelText(kLabelEnterKey) + " " + KeyLabelText(m_iValidLabel) : "";
    if (!IsKeyVisible(position)) return "";
    std::string text = "F" + std::to_string(position + 1);
    const BarKey& key = m_Keys[position];
    const std::string label = key.id >= 0 ? KeyLabelText(key.id) : key.label;
    if (!label.empty()) text += " " + label;
    return text;
}

// Looks for the largest font at which the visible keys fit, splitting labels over two lines where
// that helps, then turns the widths into boxes from left to right. The cells come out in order of
// position.
std::vector<TT2KWindow::KeyCell> TT2KWindow::KeyBarLayout(TDC& dc) const {
    const TRect bar = KeyBarArea();
    std::vector<KeyCell> cells;
    std::vector<std::string> texts;
    for (int i = 0; i <= kEnterPosition; ++i) {
        std::string text = GetKeyText(i);
        if (text.empty()) continue;
        cells.push_back(KeyCell{i, TRect(), {}, 0});
        texts.push_back(text);
    }
    if (cells.empty()) return cells;
    const int n = static_cast<int>(cells.size());
    // A bar of n keys has n + 1 gaps: with three keys in a width of 800, 4 gaps of 3 leave 788 for
    // the boxes.
    const int room = bar.Width() - kKeyGap * (n + 1);
    const int saved = dc.SaveDC();
    std::vector<int> widths(n);
    bool fitted = false;
    for (int height : kKeyFontHeights) {
        dc.SelectObject(KeyFont(height));
        const int lineHeight = dc.GetTextExtent("Fg").cy;
        const bool twoLinesFit = 2 * lineHeight <= bar.Height() - 2;
        std::vector<Fitted> fits;
        int total = 0;
        for (const std::string& t : texts) {
            fits.push_back(Fit(dc, t));
            total += fits.back().oneWidth;
        }
        // Say room is 300 and the keys need 150, 100 and 90, with gains of 50, 30 and 20. The
        // first key is split, the total falls from 340 to 290, and the loop stops with the other
        // two still on one line.
        std::vector<bool> two(n, false);
        // Two lines for the keys that gain most from them, until the bar holds every key.
        while (total > room && twoLinesFit) {
            int best = -1, gain = 0;
            for (int i = 0; i < n; ++i)
                if (!two[i] && fits[i].oneWidth - fits[i].twoWidth > gain)
                    best = i, gain = fits[i].oneWidth - fits[i].twoWidth;
            // No key left gets narrower by a second line, so only a smaller font can help.
            if (best < 0) break;
            two[best] = true;
            total -= gain;
        }
        // The smallest font is accepted even when the keys are still too wide, so the cells get
        // their lines and a font height in each case.
        const bool last = height == kKeyFontHeights[std::size(kKeyFontHeights) - 1];
        if (total > room && !last) continue;
        for (int i = 0; i < n; ++i) {
            cells[i].lines = two[i] ? fits[i].two : fits[i].one;
            cells[i].fontHeight = height;
            widths[i] = two[i] ? fits[i].twoWidth : fits[i].oneWidth;
        }
        fitted = total <= room;
        break;
    }
    dc.RestoreDC(saved);
    // The room left is shared out evenly; a bar that cannot hold its keys even then shares what
    // it has.
    int used = 0;
    for (int w : widths)
        used += w;
    int x = bar.left + kKeyGap;
    // With 700 of room, three keys of 80 could each grow by 153 but stop at 700 / 7 = 100; a label
    // that needs more than a seventh keeps its own width. When the keys do not fit, each gets its
    // proportion: 300 of room for 400 needed gives a key of 100 a box of 75.
    for (int i = 0; i < n; ++i) {
        // A box grows with the room left, up to a seventh of the bar: a few keys stay key-sized.
        int w = fitted ? std::max(widths[i], std::min(widths[i] + (room - used) / n, room / 7))
                       : room * widths[i] / std::max(1, used);
        cells[i].rect = TRect(x, bar.top + 2, x + w, bar.bottom - 2);
        x += w + kKeyGap;
    }
    return cells;
}

// Two lines one above the other: Paint puts the title in the first Size(0) pixels and the subtitle
// in the rest.
TRect TT2KWindow::TitleArea() const {
    TRect c = GetClientRect();
    return TRect(0, 0, c.right, Size(0) + Size(1));
}

TRect TT2KWindow::KeyBarArea() const {
    TRect c = GetClientRect();
    return TRect(0, c.bottom - Size(4), c.right, c.bottom);
}

// Wraps the help to the width between the margins and lowers the font until the text fits the
// height allowed. An empty help gives a cell as constructed, without measuring.
TT2KWindow::HelpCell TT2KWindow::HelpLayout(TDC& dc) const {
    HelpCell cell;
    if (m_sHelp.empty()) return cell;
    const TRect bar = KeyBarArea();
    const int top = TitleArea().bottom;
    const int margin = Size(11);
    const int width = std::max(1, bar.Width() - 2 * margin);
    // The zone never takes more than a third of the room between the title and the key bar.
    const int most = std::max(std::min(kHelpHeight, bar.top - top), (bar.top - top) / 3);
    const int saved = dc.SaveDC();
    const TFont& small = FontManager::GetSmall();
    int needed = 0;
    // The lower bound is never above the starting height, so at least one font is measured even
    // when the small font is already under kHelpSmallestFont.
    for (int height = small.GetHeight(); height >= std::min(kHelpSmallestFont, small.GetHeight()); --height) {
        dc.SelectObject(HelpFont(height));
        TRect text(0, 0, width, 0);
        // DT_CALCRECT makes DrawText measure without drawing; its result is the height of the
        // wrapped text.
        needed = dc.DrawText(m_sHelp, -1, text, DT_WORDBREAK | DT_CALCRECT) + 2 * kHelpPadding;
        cell.fontHeight = height;
        if (needed <= most) break;
    }
    dc.RestoreDC(saved);
    // With 480 between title and key bar, most is 160: a text that needs 70 gets 70, one that
    // needs 25 gets the least height of 40, and one that needs 200 even at the smallest font is
    // held to 160.
    const int height = std::min(most, std::max(kHelpHeight, needed));
    cell.rect = TRect(0, std::max(top, bar.top - height), bar.right, bar.top);
    cell.textRect = TRect(cell.rect.left + margin, cell.rect.top + kHelpPadding, cell.rect.left + margin + width,
                          cell.rect.bottom - kHelpPadding);
    return cell;
}

// Keeps the last layout, because the areas are asked for several times during one paint and
// measuring may try several fonts.
const TT2KWindow::HelpCell& TT2KWindow::MeasuredHelp() const {
    const TRect client = GetClientRect();
    const bool onScreen = GetHandle() != nullptr;
    // The text, the client area and the existence of a handle are the key of the kept layout. The
    // last one counts because a layout measured on a memory DC before creation is done again on
    // the window's own DC.
    if (m_sMeasuredHelp != m_sHelp || !(m_MeasuredClient == client) || m_bMeasuredOnScreen != onScreen) {
        if (onScreen) {
            TClientDC dc(GetHandle());
            m_HelpCell = HelpLayout(dc);
        } else {
            TMemoryDC dc;
            m_HelpCell = HelpLayout(dc);
        }
        m_sMeasuredHelp = m_sHelp;
        m_MeasuredClient = client;
        m_bMeasuredOnScreen = onScreen;
    }
    return m_HelpCell;
}

TRect TT2KWindow::HelpArea() const {
    if (m_sHelp.empty()) return TRect();
    return MeasuredHelp().rect;
}

// The main zone ends where the help zone starts, or at the key bar without help. The lower edge is
// never set above the title, so a very low window gives an empty zone, not a negative height.
TRect TT2KWindow::getClientArea() const {
    TRect c = GetClientRect();
    int bottom = m_sHelp.empty() ? KeyBarArea().top : HelpArea().top;
    return TRect(0, TitleArea().bottom, c.right, std::max<int>(TitleArea().bottom, bottom));
}

void TT2KWindow::updateRightHeader(const std::string& text) {
    m_sRightHeader = text;
    if (GetHandle()) InvalidateRect(TitleArea(), true);
}

// Repaints the title band only; the window caption set in SetupWindow is left as it is.
void TT2KWindow::SetTitles(const std::string& title, const std::string& subtitle) {
    m_sTitle = title;
    m_sSubtitle = subtitle;
    if (GetHandle()) InvalidateRect(TitleArea(), true);
}

void TT2KWindow::SetHelpText(const std::string& text) {
    // A line said keeps its place; the help comes back after it.
    if (m_bSaidLine) {
        m_sHelpUnderLine = text;
        return;
    }
    m_sHelp = text;
    // The whole window is repainted, since a longer or shorter help also moves the edge of the
    // main zone.
    if (GetHandle()) Invalidate(true);
}

void TT2KWindow::SayLine(const std::string& line) {
    // A work said on the window has its help zone meanwhile: the line comes once it ended.
    if (m_bWorkWait) {
        // There is one place for a waiting line, so a later line during the same work replaces the
        // earlier one.
        m_sLineAfterWork = line;
        return;
    }
    // Only the first of several lines saves the help; a second one would otherwise save the line
    // before it as if it were the help.
    if (!m_bSaidLine) m_sHelpUnderLine = m_sHelp;
    m_bSaidLine = true;
    m_sHelp = line;
    SaidLineChanged();
    if (GetHandle()) {
        Invalidate(true);
        // Paints at once, so the line is visible even if the caller goes on without returning to
        // the message loop.
        UpdateWindow();
    }
}

bool TT2KWindow::EndSaidLine() {
    if (!m_bSaidLine) return false;
    // Cleared before SetHelpText, which would otherwise only store the text under the line and
    // leave the line on the screen.
    m_bSaidLine = false;
    SetHelpText(m_sHelpUnderLine);
    SaidLineChanged();
    return true;
}

// Gives null when the window on top is not one of these screens.
TT2KWindow* TT2KWindow::OnTop() {
    const HWND top = rt::win::TopWindow();
    for (TT2KWindow* w : Windows())
        if (top && w->GetHandle() == top) return w;
    return nullptr;
}

std::string TT2KWindow::TypingDroppedLine(const std::string& field) {
    return OurPhrase(999770,
                     "Frappe non prise dans « * » : elle a commencé avant que le champ soit affiché. Tapez-la à "
                     "nouveau.",
                     field);
}

// Here the field itself is not looked at: the screen is named by its subtitle or, failing that, by
// its title.
std::string TT2KWindow::TypingFieldName(HWND) const {
    const std::string subtitle = GetShownSubtitle();
    return subtitle.empty() ? GetShownTitle() : subtitle;
}

void TT2KWindow::TypingDropped(HWND field) { SayLine(TypingDroppedLine(TypingFieldName(field))); }

LRESULT TT2KWindow::EvTypingDropped(WPARAM field, LPARAM) {
    // From the queue, to the window that is its own field; from a field inside it, naming it.
    TypingDropped(field ? reinterpret_cast<HWND>(field) : GetHandle());
    return 1;
}

void TT2KWindow::ShowWorkWait(const std::string& leave, const std::string& help) {
    // A line still showing is ended first, so that the help saved below is the real one and not
    // that line.
    EndSaidLine();
    // A second call during the same wait changes the text and the way out but keeps what the first
    // call saved; otherwise the wait's own bar would be restored at the end.
    if (!m_bWorkWait) {
        // When a bar has been put aside, that is the one to bring back, not the one now showing.
        m_oBarBeforeWork = m_oOwnBarAside ? *m_oOwnBarAside : GetKeyBar();
        m_sHelpBeforeWork = m_sHelp;
    }
    m_bWorkWait = true;
    m_bWorkWaitLeaves = !leave.empty();
    // A wait begun by ShowWorkWaitKeepingKeys turns here into one without the screen's keys, and
    // EndWorkWait then restores the saved bar.
    m_bWorkWaitKeepsKeys = false;
    resetKeys();
    if (m_bWorkWaitLeaves) setFTextKey(0, leave, 1);
    SetHelpText(help);
    refreshKeys();
    if (GetHandle()) UpdateWindow();
}

void TT2KWindow::ShowWorkWaitKeepingKeys(const std::string& help) {
    if (m_bWorkWait) return;
    // Saved although this wait leaves the bar alone, because a ShowWorkWait during the same wait
    // clears the keys and relies on this copy.
    m_oBarBeforeWork = m_oOwnBarAside ? *m_oOwnBarAside : GetKeyBar();
    m_sHelpBeforeWork = m_sHelp;
    m_bWorkWait = true;
    m_bWorkWaitLeaves = false;
    m_bWorkWaitKeepsKeys = true;
    SetHelpText(help);
    if (GetHandle()) UpdateWindow();
}

void TT2KWindow::EndWorkWait() {
    if (!m_bWorkWait) return;
    // Cleared before SayLine is called below, which would otherwise put the line aside again
    // instead of showing it.
    m_bWorkWait = false;
    if (m_bWorkWaitKeepsKeys) {
        m_bWorkWaitKeepsKeys = false;
        SetHelpText(m_sHelpBeforeWork);
        return;
    }
    SetKeyBar(m_oBarBeforeWork);
    SetHelpText(m_sHelpBeforeWork);
    // The exchange empties the place before the line is said, so the same line does not come back
    // after the next work.
    if (!m_sLineAfterWork.empty()) SayLine(std::exchange(m_sLineAfterWork, std::string()));
}

void TT2KWindow::initChildWindows(const std::string& title) {
    m_sTitle = title;
    initFonts();
}

void TT2KWindow::initFonts() {
    if (GetHandle()) Invalidate(true);
    // Fonts are made again after a change of language: every bar shows its labels in it.
    RefreshAllKeyBars();
}

void TT2KWindow::SetIsPortail(int on) { g_bPortail = on; }
int TT2KWindow::GetIsPortail() { return g_bPortail; }
void TT2KWindow::SetExit(int on) { g_bExit = on; }
int TT2KWindow::GetExit() { return g_bExit; }

// The table of this class is searched first; a message it does not hold goes on to TWindow.
bool TT2KWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnKeyDown<&TT2KWindow::EvKeyDown>(),
        OnKeyUp<&TT2KWindow::EvKeyUp>(),
        OnClose<&TT2KWindow::EvClose>(),
        OnMessage<rt::win::WM_KEYWHILEBUSY, &TT2KWindow::EvKeyWhileBusy>(),
        OnMessage<rt::win::WM_TYPINGDROPPED, &TT2KWindow::EvTypingDropped>(),
    };
    return SearchTable(table, info) || TWindow::Find(info);
}

LRESULT TT2KWindow::EvKeyWhileBusy(WPARAM key, LPARAM) { return KeyWhileBusy(static_cast<UINT>(key)); }

// Answers what becomes of a key pressed while the program is busy: kept until the work ends, used
// as a way out, or dropped.
LRESULT TT2KWindow::KeyWhileBusy(UINT key) {
    // A screen that keeps its bar during the work takes the keys it shows once the work ends.
    if (m_bWorkWait && m_bWorkWaitKeepsKeys) {
        // Enter has its own visibility flag, so it is tested apart from the function keys. Other
        // keys, such as the arrows, count as not shown and are dropped.
        const bool shown = key == VK_RETURN
                               ? m_bValidVisible
                               : key >= VK_F1 && key < VK_F1 + kKeyCount && IsKeyVisible(static_cast<int>(key - VK_F1));
        return shown ? rt::win::KeyWaitsForTheWork : rt::win::KeyDroppedWhileBusy;
    }
    // The work said on the window takes F1 alone, as its way out, and acts on nothing.
    if (m_bWorkWait)
        return key == VK_F1 && m_bWorkWaitLeaves ? rt::win::KeyLeavesWhileBusy : rt::win::KeyDroppedWhileBusy;
    // Without a work said on the window, only F1 and F7 can act, at positions 0 and 6, and only
    // while the bar shows them.
    if ((key != VK_F1 && key != VK_F7) || !IsKeyVisible(static_cast<int>(key - VK_F1)))
        return rt::win::KeyDroppedWhileBusy;
    // Goes through the ordinary key path, so the slot is filled and the event called before the
    // answer is returned.
    EvKeyDown(key, 1, 0);
    return rt::win::KeyLeavesWhileBusy;
}

void TT2KWindow::EvClose() { TWindow::EvClose(); }

void TT2KWindow::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    // A repeat count of 0 is passed to the arrow events as 1.
    int r = static_cast<int>(repeat ? repeat : 1);
    // A line said stands until the next key: it has been read.
    EndSaidLine();
    if (key >= VK_F1 && key <= VK_F12) {
        // The slot is filled before the event runs, so an override that calls getKey already finds
        // the key. The event is called for hidden keys too; the base version then reports them as
        // unused.
        if (IsKeyVisible(static_cast<int>(key - VK_F1))) TakeKey(static_cast<int>(key));
        ToucheFonctionEvent(static_cast<int>(key));
        return;
    }
    switch (key) {
    case VK_RETURN:
        // Enter is stored as T2K_KEY_ENTER while function keys keep their virtual key code, so the
        // lists given to WaitKey must use the same values.
        if (m_bValidVisible) TakeKey(T2K_KEY_ENTER);
        ValidEvent();
        return;
    case VK_UP:
        FlecheHauteDownEvent(r);
        return;
    case VK_DOWN:
        FlecheBasseDownEvent(r);
        return;
    case VK_RIGHT:
        FlecheDroiteDownEvent(r);
        return;
    case VK_LEFT:
        FlecheGaucheDownEvent(r);
        return;
    default:
        OtherKeyDownEvent(key, repeat, flags);
        return;
    }
}

void TT2KWindow::EvKeyUp(UINT key, UINT repeat, UINT flags) {
    // Function keys and Enter act when pressed, so their release raises no event, not even
    // OtherKeyUpEvent.
    if ((key >= VK_F1 && key <= VK_F12) || key == VK_RETURN) return;
    switch (key) {
    case VK_UP:
        FlecheHauteUpEvent();
        return;
    case VK_DOWN:
        FlecheBasseUpEvent();
        return;
    case VK_RIGHT:
        FlecheDroiteUpEvent();
        return;
    case VK_LEFT:
        FlecheGaucheUpEvent();
        return;
    default:
        OtherKeyUpEvent(key, repeat, flags);
        return;
    }
}

// The window's own events do nothing: a key they get is said, with why (a key of its bar was
// taken for the wait that reads it).
void TT2KWindow::ToucheFonctionEvent(int key) {
    if (key >= static_cast<int>(VK_F1) && key <= static_cast<int>(VK_F12) && !IsKeyVisible(key - static_cast<int>(VK_F1)))
        rt::win::SayKeyUnused(GetHandle(), static_cast<UINT>(key), "not on its key bar");
}
void TT2KWindow::ValidEvent() {
    if (!m_bValidVisible) rt::win::SayKeyUnused(GetHandle(), VK_RETURN, "Enter is not on its key bar");
}
void TT2KWindow::OtherKeyDownEvent(UINT key, UINT, UINT) {
    rt::win::SayKeyUnused(GetHandle(), key, "the window takes no such key");
}
void TT2KWindow::OtherKeyUpEvent(UINT, UINT, UINT) {}
void TT2KWindow::FlecheHauteDownEvent(int) { rt::win::SayKeyUnused(GetHandle(), VK_UP, "nothing to move in"); }
void TT2KWindow::FlecheHauteUpEvent() {}
void TT2KWindow::FlecheBasseDownEvent(int) { rt::win::SayKeyUnused(GetHandle(), VK_DOWN, "nothing to move in"); }
void TT2KWindow::FlecheBasseUpEvent() {}
void TT2KWindow::FlecheDroiteDownEvent(int) { rt::win::SayKeyUnused(GetHandle(), VK_RIGHT, "nothing to move in"); }
void TT2KWindow::FlecheDroiteUpEvent() {}
void TT2KWindow::FlecheGaucheDownEvent(int) { rt::win::SayKeyUnused(GetHandle(), VK_LEFT, "nothing to move in"); }
void TT2KWindow::FlecheGaucheUpEvent() {}

int TT2KWindow::confirmGetBack() {
    // Started from the diagnostic desktop, going back to the start ends the diagnosis and the
    // program hands over to the desktop: the question says so.
    std::string question = GetDicoPhrase(g_bPortail ? 998091 : 998090);
    if (question.empty())
        question = g_bPortail ? "Terminer le diagnostic et revenir au bureau de diagnostic ?"
                              : "Revenir au début du diagnostic ?";
    return OuvreDialogue7("", question.c_str(), nullptr, nullptr, this);
}

void TT2KWindow::SetupWindow() {
    TWindow::SetupWindow();
    // Before anything can show the window, and so before any key can reach it.
    rt::win::SetKeysAct(GetHandle(), m_bKeysAct);
    SetCaption(m_sTitle);
}

// The base version only fills the zone; derived screens draw their content here, within the clip
// set by Paint.
void TT2KWindow::PaintZonePrincipale(TDC& dc) { dc.FillRect(getClientArea(), TBrush(Color(3))); }

void TT2KWindow::PaintHelpZone(TDC& dc, const std::string& text, int) {
    TRect area = HelpArea();
    if (area.IsEmpty()) return;
    dc.FillRect(area, TBrush(Color(32)));
    // The zone was laid out for the window's own help; another text is drawn at the same font.
    const HelpCell& cell = MeasuredHelp();
    // The font must be the one the layout was measured with, or the lines would wrap differently
    // from the height reckoned for them.
    dc.SelectObject(HelpFont(cell.fontHeight));
    dc.SetTextColor(Color(30));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, -1, cell.textRect, DT_WORDBREAK);
    dc.RestoreFont();
}

namespace {
// The main window whose heading a screen without its own shows; null for the main window itself.
const TT2KWindow* HeadingOf(const TT2KWindow& window) {
    // The cast gives null when there is no main window or when it is of another kind; the caller
    // then keeps its own heading.
    const auto* main = dynamic_cast<const TT2KWindow*>(ZORVANE_GlobalExternalData::gObj()->getMainWindow());
    return main && main != &window ? main : nullptr;
}
} // namespace

std::string TT2KWindow::GetShownTitle() const {
    if (!m_sTitle.empty() || !TakesProgramHeading()) return m_sTitle;
    const TT2KWindow* main = HeadingOf(*this);
    return main ? main->GetTitle() : m_sTitle;
}

std::string TT2KWindow::GetShownSubtitle() const {
    // The main window's subtitle is borrowed only when both own texts are empty, so it does not
    // appear under a title it does not belong to.
    if (!m_sTitle.empty() || !m_sSubtitle.empty() || !TakesProgramHeading()) return m_sSubtitle;
    const TT2KWindow* main = HeadingOf(*this);
    return main ? main->GetSubtitle() : m_sSubtitle;
}

void TT2KWindow::Paint(TDC& dc, bool, TRect&) {
    TRect title = TitleArea();
    int margin = Size(11);
    dc.FillRect(title, TBrush(Color(12)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    dc.SelectObject(FontManager::GetBig());
    TRect titleLine(margin, 0, title.right - margin, Size(0));
    dc.DrawText(GetShownTitle(), -1, titleLine, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(FontManager::GetNormal(0));
    // Shares the rectangle of the title, aligned to the other side.
    dc.DrawText(m_sRightHeader, -1, titleLine, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(GetShownSubtitle(), -1, TRect(margin, Size(0), title.right - margin, title.bottom),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreObjects();
    {
        int saved = dc.SaveDC();
        // Keeps a derived screen from drawing over the title, the help zone or the key bar;
        // RestoreDC lifts the clip before the latter two are painted.
        dc.IntersectClipRect(getClientArea());
        PaintZonePrincipale(dc);
        dc.RestoreDC(saved);
    }
    if (!m_sHelp.empty()) PaintHelpZone(dc, m_sHelp, 0);
    PaintKeyBar(dc);
}

void TT2KWindow::PaintKeyBar(TDC& dc) {
    TRect bar = KeyBarArea();
    dc.FillRect(bar, TBrush(Color(19)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    // The layout is made on the same DC that draws, so the measured widths match the painted text.
    for (const KeyCell& cell : KeyBarLayout(dc)) {
        dc.FrameRect(cell.rect, TBrush(TColor::Gray));
        dc.SelectObject(KeyFont(cell.fontHeight));
        const int lineHeight = dc.GetTextExtent("Fg").cy;
        // Centres the block of lines in the box: two lines of 14 in a height of 40 start 6 below
        // its top.
        int y = cell.rect.top + (cell.rect.Height() - lineHeight * static_cast<int>(cell.lines.size())) / 2;
        for (const std::string& line : cell.lines) {
            // DT_NOPREFIX draws an ampersand in a label as it stands instead of underlining the
            // next letter.
            dc.DrawText(line, -1, TRect(cell.rect.left, y, cell.rect.right, y + lineHeight),
                        DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            y += lineHeight;
        }
    }
    dc.RestoreObjects();
}

// Before creation the choice is only remembered; SetupWindow applies it once there is a handle.
void TT2KWindow::SetKeysAct(bool act) {
    m_bKeysAct = act;
    if (GetHandle()) rt::win::SetKeysAct(GetHandle(), act);
}

// Shows the screen as a modal box and returns the key that ended it, or T2K_NO_KEY if the window
// could not be created or the wait ended without a key.
int TT2KWindow::RunUntilKey(const std::vector<int>& keys) {
    // The object may be destroyed while messages run, so after the window is shown its members are
    // used only while *life is true.
    auto life = LifeToken();
    // The window that has the keys gets them back once the box is gone.
    const HWND focus = ::GetFocus();
    if (!Create()) return T2K_NO_KEY;
    HWND owner = GetParentH();
    // Remembered so that an owner already disabled, for instance by an outer box, is not enabled
    // when this one ends.
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    int key = T2K_NO_KEY;
    {
        // The inner block makes ModalScope end before the owner is enabled again.
        rt::win::WaitFor how;
        how.label = "modal " + GetClassName();
        rt::win::ModalScope modal(GetHandle());
        ShowWindow(SW_SHOW);
        UpdateWindow();
        if (*life) key = WaitKey(keys, std::move(how));
    }
    // The owner is enabled before this window is destroyed; with the owner still disabled, Windows
    // could activate some other program's window instead.
    if (ownerWasEnabled && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    if (*life) Destroy(0);
    if (::IsWindow(focus) && ::IsWindowVisible(focus) && ::IsWindowEnabled(focus)) ::SetFocus(focus);
    return key;
}

// Waits until the predicate accepts a key, or until the caller's own condition in how.done holds.
// Only the fields of how that the caller left empty are filled in here.
int TT2KWindow::WaitKey(const std::function<bool(int key)>& ends, rt::win::WaitFor how) {
    // A window never made reports no key: waiting for one would wait for the quit.
    if (!GetHandle()) return T2K_NO_KEY;
    // Stays set after the wait, so TakeKey and the destructor report later keys that nobody reads.
    m_bReadsItsKeys = true;
    if (how.label.empty()) how.label = "screen " + GetClassName();
    if (!how.window) how.window = GetHandle();
    if (!how.alive) how.alive = LifeToken();
    int key = T2K_NO_KEY;
    // The caller's condition is moved out before how.done is replaced by a test that looks at the
    // key first and then at that condition. If the latter ends the wait, the result is T2K_NO_KEY.
    auto also = std::move(how.done);
    how.done = [&] {
        // Each check takes the key out of the slot, so one that the predicate refuses is gone, not
        // kept for a later wait.
        const int k = getKey();
        if (k != T2K_NO_KEY && ends(k)) {
            key = k;
            return true;
        }
        if (k != T2K_NO_KEY && DebugStream::IsActive())
            DebugStream::acqFlux("keys") << "key " << k << " reached the screen \"" << m_sTitle
                                         << "\" and goes nowhere: the screen waits for other keys\n";
        return also && also();
    };
    rt::win::ModalWait(how);
    return key;
}

int TT2KWindow::WaitKey(const std::vector<int>& keys, rt::win::WaitFor how) {
    // An empty list accepts the first key that comes. Capturing the list by reference is enough
    // because the predicate is used only during this call.
    return WaitKey([&keys](int k) { return keys.empty() || std::find(keys.begin(), keys.end(), k) != keys.end(); },
                   std::move(how));
}
