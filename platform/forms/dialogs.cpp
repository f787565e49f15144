/*
 * Shows the program's message, question and entry boxes, in two ways. The boxes of OuvreDialogue2
 * and OuvreDialogue5 stay up while the caller goes on; each is held in one global pointer, is
 * reused by the next opening and ends with its Ferme function or with its owner. The others run
 * until one of their keys is pressed and turn that key into an answer. The keys shown on the bar
 * and the list given to RunUntilKey must agree, which is why ShowKeyLayout sets up the first and
 * returns the second. TT2KBoxWindow places the box and draws the text for them all.
 */
#include "forms/dialogs.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "win/key_rule.h"
#include "win/modal_wait.h"

#include <memory>

namespace {

// A flag, not a count: however often the wait cursor was asked for, a single SourisNormale or
// CacheSablier ends it.
bool g_bWaitCursor = false;

// The box of OuvreDialogue2. Its owner (the main window) may delete it first, at the program's
// end: the box then forgets itself, so that the next OuvreDialogue2 opens a new one.
class Dialogue2Window;
Dialogue2Window* g_pWaitBox = nullptr;

class Dialogue2Window : public TT2KBoxWindow {
public:
    using TT2KBoxWindow::TT2KBoxWindow;
    ~Dialogue2Window() override {
        if (g_pWaitBox == this) g_pWaitBox = nullptr;
    }
    // The size that holds its whole text: as tall as the text needs (never less than the usual
    // size), wider when the screen's height would not hold it. Whatever the text says (a cut
    // procedure, then what the end waits for), it is seen whole.
    TSize Fitting();
};

constexpr int kWaitBoxW = 480;
constexpr int kWaitBoxH = 200;

// The box of OuvreDialogue5: Enter sets the caller's answer variable.
class Dialogue5Window : public TT2KBoxWindow {
public:
    Dialogue5Window(const std::string& caption, std::vector<std::string> lines, const std::string& picture, int* answer)
        : TT2KBoxWindow(nullptr, caption, "", std::move(lines), picture), m_pAnswer(answer) {
        affichageValid(1);
    }
    ~Dialogue5Window() override;
    void SetAnswer(int* answer) { m_pAnswer = answer; }
    // Writes nothing but 1, so the caller clears the variable before waiting on it. The variable
    // must live as long as the box holds its address; null is accepted and then Enter records
    // nothing.
    void ValidEvent() override {
        if (m_pAnswer) *m_pAnswer = 1;
    }

private:
    int* m_pAnswer;
};

Dialogue5Window* g_pDialogue5 = nullptr;

// Deleted by its owner first, the box forgets itself too.
Dialogue5Window::~Dialogue5Window() {
    if (g_pDialogue5 == this) g_pDialogue5 = nullptr;
}

int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

std::string Text(const char* s) { return s ? s : ""; }

// Deletes the box that `global` holds; `global` is cleared first, for the box's end to see.
template <class Box> void Fermer(Box*& global) {
    // As the global is already null when the destructor compares it, the destructor leaves it
    // alone. With no box open, the delete of a null pointer does nothing.
    Box* box = global;
    global = nullptr;
    delete box;
}

} // namespace

void SourisAttente() { g_bWaitCursor = true; }
void SourisNormale() { g_bWaitCursor = false; }
void MontreSablier() { g_bWaitCursor = true; }
void CacheSablier() { g_bWaitCursor = false; }
bool IsWaitCursorShown() { return g_bWaitCursor; }

TSize Dialogue2Window::Fitting() {
    // Needs a created window: the frame and bar are measured on the real one rather than computed.
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    TClientDC dc(GetHandle());
    // What the window takes beside its main zone (frame, title band, key bar) does not depend on
    // its size.
    const int around = GetWindowRect().Height() - getClientArea().Height();
    const int beside = GetWindowRect().Width() - GetClientRect().Width();
    int w = std::min(kWaitBoxW, screenW);
    int h = std::max(kWaitBoxH, around + LinesHeight(dc, w - beside));
    // Widening by 120 pixels at a time lets the text wrap less and the height fall. On a 1024 by
    // 768 screen the widths tried are 480, 600, 720, 840, 960 and 1024, stopping at the first
    // whose height fits.
    while (h > screenH && w < screenW) {
        w = std::min(screenW, w + kWaitBoxW / 4);
        h = std::max(kWaitBoxH, around + LinesHeight(dc, w - beside));
    }
    // If even the full width is not enough, the height is limited to the screen's, though not
    // below the usual 200.
    return TSize(w, std::min(h, std::max(kWaitBoxH, screenH)));
}

namespace {
// Makes the box, centred on the screen, of that size; null when it cannot be made.
Dialogue2Window* MakeWaitBox(const std::string& caption, const std::vector<std::string>& lines, TSize size) {
    auto* box = new Dialogue2Window(nullptr, caption, "", lines, "");
    // These replace the size and place chosen by the box's constructor, and must be set before
    // Create, which uses them to make the window.
    box->Attr.W = size.cx;
    box->Attr.H = size.cy;
    box->Attr.X = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    box->Attr.Y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    if (box->Create()) return box;
    delete box;
    return nullptr;
}
} // namespace

void OuvreDialogue2(const char* caption, const char* text) {
    std::vector<std::string> lines{Text(text)};
    // The pointer alone is not enough: the object may remain after its window has gone, and then a
    // new box is needed.
    const bool shown = g_pWaitBox && g_pWaitBox->IsWindow();
    if (shown) {
        g_pWaitBox->SetTitles(Text(caption), "");
        g_pWaitBox->SetLines(lines);
    } else {
        // Drops an object left without its window; its destructor clears the global, which is then
        // set to the new box, or to null when none can be made.
        delete g_pWaitBox;
        g_pWaitBox = MakeWaitBox(Text(caption), lines, TSize(kWaitBoxW, kWaitBoxH));
        if (!g_pWaitBox) return;
    }
    // Measured as made, the box is made again when its text needs another size.
    const TRect now = g_pWaitBox->GetWindowRect();
    const TSize size = g_pWaitBox->Fitting();
    // A box already on screen with the right size has its new text and needs nothing more; a newly
    // made one still has to be shown below.
    if (size == TSize(now.Width(), now.Height())) {
        if (shown) return;
    } else {
        // The size was worked out before the old box is deleted, because Fitting measures that
        // box's window.
        FermeDialogue2();
        g_pWaitBox = MakeWaitBox(Text(caption), lines, size);
        if (!g_pWaitBox) return;
    }
    // Brings the box to the front without activating it, so the keyboard focus stays where it was.
    // UpdateWindow then paints at once, as the caller may work for a while without handling
    // messages.
    g_pWaitBox->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    g_pWaitBox->UpdateWindow();
}

void FermeDialogue2() { Fermer(g_pWaitBox); }

TWindow* GetDialogue2() { return g_pWaitBox; }

void OuvreDialogue5(int* answer, const char* caption, const char* text, const char* secondText, const char* picture) {
    std::vector<std::string> lines{Text(text)};
    if (secondText && *secondText) lines.push_back(secondText);
    if (g_pDialogue5 && g_pDialogue5->IsWindow()) {
        g_pDialogue5->SetTitles(Text(caption), "");
        g_pDialogue5->SetLines(lines);
        // From here on Enter writes to the new caller's variable; the former one is no longer
        // touched.
        g_pDialogue5->SetAnswer(answer);
        return;
    }
    delete g_pDialogue5;
    g_pDialogue5 = new Dialogue5Window(Text(caption), lines, Text(picture), answer);
    // On failure the box is deleted and the answer variable keeps its value, so a caller waiting
    // for 1 should first check GetDialogue5.
    if (!g_pDialogue5->Create()) {
        FermeDialogue5();
        return;
    }
    // Unlike the wait box, this one takes the activation and the focus, because it must receive
    // Enter.
    g_pDialogue5->ShowWindow(SW_SHOW);
    ::SetActiveWindow(g_pDialogue5->GetHandle());
    ::SetFocus(g_pDialogue5->GetHandle());
    g_pDialogue5->UpdateWindow();
}

void FermeDialogue5() { Fermer(g_pDialogue5); }

TWindow* GetDialogue5() { return g_pDialogue5; }

void ActiveMessage() { rt::win::RunWaitingMessages(); }

// Its condition holds from the start, so the wait does not depend on any event of the program.
// False means that the wait ended with a quit, at which a loop around this call should stop.
bool AttendMessage() {
    rt::win::WaitFor one;
    one.label = "one message";
    one.done = [] { return true; };
    return rt::win::ModalWait(one) != rt::win::WaitEnd::Quit;
}

// Positions on the bar count from 0, so position 2 is F3 and position 3 is F4. A key shown here
// but left out of the returned list would not end the box. Any layout without a case of its own,
// such as 2, gets Enter alone.
std::vector<int> ShowKeyLayout(TT2KWindow& w, eTouchesDispo layout) {
    switch (layout) {
    case 1:
        w.setFKey(2, 30, 1);
        w.setFKey(3, 19, 1);
        return {VK_F3, VK_F4};
    case 3:
        w.affichagePrev(1);
        w.setFKey(2, 30, 1);
        w.setFKey(3, 19, 1);
        return {VK_F1, VK_F3, VK_F4};
    case 6:
        w.affichagePrev(1);
        w.affichageValid(1);
        return {VK_F1, T2K_KEY_ENTER};
    case 7:
        w.affichagePrev(1);
        // Positions 1 and 4 are F2 and F5, as in the list returned.
        w.setFTextKey(1, "Mémoriser", 1);
        w.setFTextKey(4, "Imprimer", 1);
        return {VK_F1, VK_F2, VK_F5};
    default:
        w.affichageValid(1);
        return {T2K_KEY_ENTER};
    }
}

void OuvreDialogue1(const char* caption, const char* text) {
    TWindow* parent = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    auto box = std::make_unique<TT2KBoxWindow>(parent, Text(caption), "", std::vector<std::string>{Text(text)}, "");
    box->RunUntilKey(ShowKeyLayout(*box, 2));
}

int OuvreDialogue7(const char* caption, const char* text, const char* secondText, const char* picture,
                   TWindow* parent) {
    std::vector<std::string> lines{Text(text)};
    // A null or empty second text adds no line, which avoids a blank gap in the box.
    if (secondText && *secondText) lines.push_back(secondText);
    auto box = std::make_unique<TT2KBoxWindow>(parent, Text(caption), "", lines, Text(picture));
    // F1 steps back from the question as from every screen: it answers no.
    std::vector<int> keys = ShowKeyLayout(*box, 3);
    box->SetKeysAct();
    // F3 alone means yes; F4, F1 or any other end of the run answers 0.
    return box->RunUntilKey(keys) == VK_F3 ? 1 : 0;
}

// True only for F3, so a box that ends in any other way counts as a refusal and the caller must
// not act. The question comes first because the first line is drawn in a font of its own.
bool AskBeforeActing(const std::string& question, TWindow* parent, const std::string& what) {
    std::vector<std::string> lines{question};
    if (!what.empty()) lines.push_back(what);
    auto box = std::make_unique<TT2KBoxWindow>(parent, "", "", std::move(lines), "danger.bmp");
    const std::vector<int> keys = ShowKeyLayout(*box, 3);
    box->SetKeysAct();
    return box->RunUntilKey(keys) == VK_F3;
}

// The whole list is compared: {Enter} gives false, while {F1, Enter} or {F3, F4} gives true.
bool BoxAsks(const std::vector<int>& keys) { return keys != std::vector<int>{T2K_KEY_ENTER}; }

namespace {

TWindow* MainWindow() { return ZORVANE_GlobalExternalData::gObj()->getMainWindow(); }

// A box over the main window; answers the key that ended it. A box that Enter alone closes only
// tells something; one that asks is guarded.
int RunBox(const std::string& caption, std::vector<std::string> lines, const std::string& picture,
           eTouchesDispo layout) {
    auto box = std::make_unique<TT2KBoxWindow>(MainWindow(), caption, "", std::move(lines), picture);
    const std::vector<int> keys = ShowKeyLayout(*box, layout);
    box->SetKeysAct(BoxAsks(keys));
    return box->RunUntilKey(keys);
}

// The entry of OuvreSaisieDigit: digits typed in, Backspace, Enter and F1.
class SaisieDigitWindow : public TT2KBoxWindow {
public:
    // The base class is initialised before the members, so it copies the value into its line
    // before m_sValue takes the string by move.
    SaisieDigitWindow(TWindow* parent, const std::string& title, std::string value, size_t maxDigits)
        : TT2KBoxWindow(parent, title, "", {value}, ""), m_sValue(std::move(value)), m_uMax(maxDigits) {}
    const std::string& Value() const { return m_sValue; }
    // The box is its own field.
    void SetupWindow() override {
        TT2KBoxWindow::SetupWindow();
        rt::win::SetTakesTyping(GetHandle());
    }
    void OtherKeyDownEvent(UINT key, UINT, UINT) override {
        int digit = -1;
        // The key codes of the digit row equal the ASCII codes, so key 0x37 gives 7.
        if (key >= '0' && key <= '9') digit = static_cast<int>(key - '0');
        // A digit typed when the value is full fails this test and the Backspace test too, and so
        // ends in the return, without a redraw.
        if (digit >= 0 && m_sValue.size() < m_uMax) {
            m_sValue += static_cast<char>('0' + digit);
        } else if (key == VK_BACK && !m_sValue.empty()) {
            m_sValue.pop_back();
        } else {
            return;
        }
        SetLines({m_sValue});
    }

private:
    std::string m_sValue;
    size_t m_uMax;
};

} // namespace

int OuvreDialogue4(const char* caption, const char* text, const char* value, const char* secondText, const char* keys) {
    std::vector<std::string> lines{Text(text), Text(value)};
    if (secondText && *secondText) lines.push_back(secondText);
    // Exactly "O" gives a box closed by Enter; any other text, or null, gives the F3 and F4
    // choice.
    const bool enterOnly = Text(keys) == "O";
    const int key = RunBox(Text(caption), lines, "", enterOnly ? 2 : 1);
    // Enter counts as agreement because it is the sole key of the first layout; in the second, F3
    // answers 1 and F4 answers 0.
    return (key == T2K_KEY_ENTER || key == VK_F3) ? 1 : 0;
}

void OuvreDialogue6(const char* picture, const char* text, const char* secondText) {
    std::vector<std::string> lines{Text(text)};
    if (secondText && *secondText) lines.push_back(secondText);
    RunBox("", lines, Text(picture), 2);
}

void OuvreDialogue8(const char* caption, const char* text, const char* secondText, const char* thirdText) {
    std::vector<std::string> lines{Text(text)};
    for (const char* more : {secondText, thirdText})
        if (more && *more) lines.push_back(more);
    RunBox(Text(caption), lines, "", 2);
}

std::string OuvreSaisieDigit(const char* initial, int maxDigits, long titlePhrase) {
    // A negative maximum becomes 0 before the conversion to an unsigned type, which would
    // otherwise make it huge. With 0 the value stays empty.
    const size_t max = maxDigits > 0 ? static_cast<size_t>(maxDigits) : 0;
    std::string start;
    // Keeps the digits of the initial text up to the maximum: "12a345" with a maximum of 4 starts
    // as "1234".
    for (const char* c = initial ? initial : ""; *c && start.size() < max; ++c)
        if (*c >= '0' && *c <= '9') start += *c;
    auto entry = std::make_unique<SaisieDigitWindow>(MainWindow(), GetDicoPhrase(titlePhrase), start, max);
    entry->affichagePrev(1);
    entry->affichageValid(1);
    const int key = entry->RunUntilKey({VK_F1, T2K_KEY_ENTER});
    // Leaving by F1 gives back the starting value as filtered above, not what was typed since.
    return key == T2K_KEY_ENTER ? entry->Value() : start;
}

// Takes the button group of a Windows message box type and answers with the matching ID value. The
// other bits of the type, such as the icon or the default button, have no effect here.
int ShowSystemBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    struct Choice {
        int position; // on the bar (0 is F1), -1 for Enter
        const char* label;
        int answer;
    };
    std::vector<Choice> choices;
    // The answer when the box ends by none of its keys. Groups that offer no Cancel replace it
    // with an answer that they do offer.
    int unanswered = IDCANCEL;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{-1, "", IDOK}, {0, "Annuler", IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        choices = {{0, "Abandonner", IDABORT}, {2, "Réessayer", IDRETRY}, {3, "Ignorer", IDIGNORE}};
        unanswered = IDABORT;
        break;
    case MB_YESNOCANCEL:
        choices = {{2, "Oui", IDYES}, {3, "Non", IDNO}, {0, "Annuler", IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{2, "Oui", IDYES}, {3, "Non", IDNO}};
        unanswered = IDNO;
        break;
    case MB_RETRYCANCEL:
        choices = {{2, "Réessayer", IDRETRY}, {0, "Annuler", IDCANCEL}};
        break;
    // Covers MB_OK and any group not listed above.
    default:
        choices = {{-1, "", IDOK}};
        unanswered = IDOK;
        break;
    }
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The last line is added even when empty, so an empty text still gives one line. Carriage
    // returns were dropped, so "A\r\nB" gives the two lines "A" and "B".
    lines.push_back(line);
    // The box stands over the owner's top-level window, which it disables meanwhile.
    while (owner && (static_cast<DWORD>(GetWindowLongA(owner, GWL_STYLE)) & WS_CHILD) && GetParent(owner))
        owner = GetParent(owner);
    TWindow* parent = TWindow::FromHandle(owner);
    if (parent && !parent->GetHandle()) parent = nullptr;
    // The owner deletes the windows it owns: the box is on the heap and freed here only while it lives.
    auto* box = new TT2KBoxWindow(parent, caption, "", lines, "");
    // Taken before the run, because afterwards the box may already be deleted and only the token
    // can still be read.
    auto life = box->LifeToken();
    std::vector<int> keys;
    for (const Choice& c : choices) {
        if (c.position < 0) {
            box->affichageValid(1);
            keys.push_back(T2K_KEY_ENTER);
        } else {
            box->setFTextKey(c.position, c.label, 1);
            // Position 2 becomes VK_F1 + 2, which is F3. The search after the run uses the same
            // formula to go back from key to answer: for MB_YESNO, F4 is position 3 and answers
            // IDNO.
            keys.push_back(static_cast<int>(VK_F1) + c.position);
        }
    }
    box->SetKeysAct(BoxAsks(keys));
    int key = box->RunUntilKey(keys);
    if (*life) delete box;
    for (const Choice& c : choices)
        if (key == (c.position < 0 ? T2K_KEY_ENTER : static_cast<int>(VK_F1) + c.position)) return c.answer;
    return unanswered;
}

TT2KBoxWindow::TT2KBoxWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                             std::vector<std::string> lines, const std::string& picture)
    : TT2KWindow(parent, title, subtitle), m_Lines(std::move(lines)), m_sPicture(picture) {
    parent = OwnerOf(parent);
    if (parent && parent->GetHandle()) {
        TRect r = parent->GetWindowRect();
        // The box is at most 560 by 300, never larger than its owner, and centred on it: an owner
        // of 800 by 600 at (100, 50) puts it at (220, 200).
        int w = std::min(r.Width(), 560);
        int h = std::min(r.Height(), 300);
        Attr.X = r.left + (r.Width() - w) / 2;
        Attr.Y = r.top + (r.Height() - h) / 2;
        Attr.W = w;
        Attr.H = h;
    } else {
        // Without an owner that has a window, the box is centred on the screen at its full size.
        Attr.W = 560;
        Attr.H = 300;
        Attr.X = (GetSystemMetrics(SM_CXSCREEN) - Attr.W) / 2;
        Attr.Y = (GetSystemMetrics(SM_CYSCREEN) - Attr.H) / 2;
    }
}

void TT2KBoxWindow::SetLines(std::vector<std::string> lines) {
    m_Lines = std::move(lines);
    // Before the window exists, storing the lines is enough, as the first paint reads them. The
    // box keeps its size; OuvreDialogue2 measures it again after this call.
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

namespace {
// A long word (a file's path) is broken over the lines rather than cut at the edge.
constexpr UINT kBoxLineFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
} // namespace

// Must follow the same margins, fonts, wrapping and gaps as PaintZonePrincipale, since Fitting
// sizes the wait box with it. With a margin of 10, three lines of 20 pixels need 20 + 60 + 2 * 5 =
// 90.
int TT2KBoxWindow::LinesHeight(TDC& dc, int width) const {
    const int margin = Size(11);
    int textWidth = width - 2 * margin;
    // Keeps room for the 64-pixel picture and a margin: a width of 460 with margins of 10 leaves
    // 460 - 20 - 74 = 366 for the text.
    if (!m_sPicture.empty()) textWidth -= 64 + margin;
    int height = 2 * margin;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        dc.SelectObject(FontManager::GetNormal(i == 0 ? 1 : 0));
        // At least 1 pixel wide, so that a very narrow box still gives DrawText a valid width to
        // wrap in.
        TRect r(0, 0, std::max(textWidth, 1), 0);
        height += dc.DrawText(m_Lines[i], -1, r, kBoxLineFormat | DT_CALCRECT) + (i ? margin / 2 : 0);
    }
    dc.RestoreFont();
    return height;
}

void TT2KBoxWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    int margin = Size(11);
    TRect text = area.InflatedBy(-margin, -margin);
    if (!m_sPicture.empty()) {
        Path_File::LoadFolders();
        auto picture = TBitmap::FromFile(Path_File::PATH_IMG + m_sPicture);
        // A picture that cannot be loaded is left out, and the text then keeps the full width.
        if (picture->IsOK()) {
            TMemoryDC mem(dc);
            mem.SelectObject(*picture);
            // The picture is stretched to a square of 64 pixels, or less when the zone is lower
            // than that.
            int side = std::min(64, text.Height());
            dc.StretchBlt(TRect(text.left, text.top, text.left + side, text.top + side), mem,
                          TRect(0, 0, picture->Width(), picture->Height()));
            mem.RestoreBitmap();
            text.left += side + margin;
        }
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        dc.SelectObject(FontManager::GetNormal(i == 0 ? 1 : 0));
        // Measured on a copy, because DT_CALCRECT changes the rectangle it is given, while text
        // must keep its width and bottom for the following lines.
        TRect r = text;
        int h = dc.DrawText(m_Lines[i], -1, r, kBoxLineFormat | DT_CALCRECT);
        dc.DrawText(m_Lines[i], -1, text, kBoxLineFormat);
        text.top += h + margin / 2;
    }
    dc.RestoreFont();
}
