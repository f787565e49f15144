/*
 * Text screens, a two-column list and a modal message box. The screens keep their texts with the
 * phrase markup and expand it at each paint, whereas MessageBoxT2K expands its texts before it
 * builds the box. Wrapped texts are laid out by measuring one, drawing it, then moving the top of
 * the remaining rectangle below it. Setters change only the stored state; SetText also forces a
 * repaint.
 */
#include "winlib/textwindow.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "winlib/zone.h"

#include <vector>

using winlib::Color;
using winlib::Size;

TStandardTextWindow::TStandardTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         const std::string& heading, const std::string& message,
                                         const std::string& prompt, const std::string& lastText)
    : TT2KWindow(parent, title, subtitle), m_sHeading(heading), m_sMessage(message), m_sPrompt(prompt),
      m_sLast(lastText) {}

// The message stays empty in this form, since the painting puts the lines in its place.
TStandardTextWindow::TStandardTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         const std::string& heading, const TIArrayAsVector<std::string>& lines,
                                         const std::string& prompt, const std::string& lastText)
    : TT2KWindow(parent, title, subtitle), m_sHeading(heading), m_sPrompt(prompt), m_sLast(lastText) {
    for (int i = 0; i < lines.GetItemsInContainer(); ++i)
        if (const std::string* line = lines[i]) m_Lines.push_back(*line);
}

// Only stores the layout, which shows at the next paint. SetText calls it before repainting so
// that texts and layout change together.
void TStandardTextWindow::ConfigureMessage(int centred, int framed) {
    m_bCentred = centred;
    m_bFramed = framed;
}

// The last text and the list of lines are not touched. When the window holds lines, they are still
// painted in place of the new message.
void TStandardTextWindow::SetText(const std::string& heading, const std::string& message, const std::string& prompt,
                                  int centred, int framed) {
    m_sHeading = heading;
    m_sMessage = message;
    m_sPrompt = prompt;
    ConfigureMessage(centred, framed);
    RePaintZonePrincipale();
}

void TStandardTextWindow::RePaintZonePrincipale() {
    // Before the window is created there is nothing to repaint; the first paint will use the
    // stored texts.
    if (!GetHandle()) return;
    InvalidateRect(getClientArea(), true);
    // Has the invalidated zone painted at once instead of when the message loop next gets to it,
    // so the new text shows even if the caller goes on working.
    UpdateWindow();
}

void TStandardTextWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    int margin = Size(11);
    // The text starts two margins inside the zone and the frame is drawn one margin inside, which
    // leaves a margin between them. With a margin of 11, the frame is at 11 and the text at 22.
    TRect text = area.InflatedBy(-2 * margin, -2 * margin);
    if (m_bFramed) dc.FrameRect(area.InflatedBy(-margin, -margin), TBrush(Color(17)));
    UINT align = (m_bCentred ? DT_CENTER : DT_LEFT) | DT_WORDBREAK | DT_NOPREFIX;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    // The order of this table is the order on the screen, from top to bottom.
    struct Part {
        const std::string* text;
        const TFont* font;
    } parts[] = {
        {&m_sHeading, &FontManager::GetNormal(1, 1)},
        {&m_sMessage, &FontManager::GetNormal(0)},
        {&m_sPrompt, &FontManager::GetNormal(1)},
        {&m_sLast, &FontManager::GetNormal(0)},
    };
    for (const Part& p : parts) {
        // The message is recognised by the address of its member, not by its content, so another
        // part with the same text is not replaced by the lines.
        if (p.text == &m_sMessage && !m_Lines.empty()) {
            dc.SelectObject(FontManager::GetNormal(0));
            for (const std::string& line : m_Lines) {
                std::string shown = CSentenceExpander::Expand(line);
                // DT_CALCRECT rewrites the rectangle it is given, so the measuring is done on a
                // copy to keep the full width for the drawing.
                TRect measured = text;
                // A blank line is measured as a space so that it still takes the height of a row.
                int h = dc.DrawText(shown.empty() ? std::string(" ") : shown, -1, measured, align | DT_CALCRECT);
                dc.DrawText(shown, -1, text, align);
                text.top += h;
            }
            // The lines follow each other without a gap; the margin comes once, after the last
            // one.
            text.top += margin;
            continue;
        }
        // An empty part takes neither height nor margin, so the next one moves up.
        if (p.text->empty()) continue;
        std::string shown = CSentenceExpander::Expand(*p.text);
        dc.SelectObject(*p.font);
        TRect measured = text;
        int h = dc.DrawText(shown, -1, measured, align | DT_CALCRECT);
        dc.DrawText(shown, -1, text, align);
        // With the top at 22, a text 40 high and a margin of 11, the next part starts at 73.
        text.top += h + margin;
    }
    dc.RestoreFont();
}

// The address is handed to the base as the last text, so it is painted under text4, which serves
// as the prompt. The copy in m_sUrl is there for GetUrl.
TEvUrlTextWindow::TEvUrlTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                   const std::string& text1, const std::string& text2, const std::string& url,
                                   const std::string& text4)
    : TStandardTextWindow(parent, title, subtitle, text1, text2, text4, url), m_sUrl(url) {}

TStandardListWindow::TStandardListWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         const std::string& heading, const std::vector<std::string>& labels,
                                         const std::vector<std::string>& values, const std::string& lastText)
    : TT2KWindow(parent, title, subtitle), m_sHeading(heading), m_Labels(labels), m_Values(values), m_sLast(lastText) {}

void TStandardListWindow::ConfigureMessage(int centred, int framed) {
    m_bCentred = centred;
    m_bFramed = framed;
}

void TStandardListWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    const int margin = Size(11);
    TRect text = area.InflatedBy(-2 * margin, -2 * margin);
    if (m_bFramed) dc.FrameRect(area.InflatedBy(-margin, -margin), TBrush(Color(17)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    // DT_VCENTER works only together with DT_SINGLELINE, so a cell does not wrap, unlike the
    // heading and the last text.
    const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!m_sHeading.empty()) {
        dc.SelectObject(FontManager::GetNormal(1, 1));
        const std::string shown = CSentenceExpander::Expand(m_sHeading);
        TRect measured = text;
        const int h = dc.DrawText(shown, -1, measured, (m_bCentred ? DT_CENTER : DT_LEFT) | DT_WORDBREAK | DT_CALCRECT);
        dc.DrawText(shown, -1, text, (m_bCentred ? DT_CENTER : DT_LEFT) | DT_WORDBREAK);
        text.top += h + margin;
    }
    // Labels take the left half and values the right: a width of 600 gives two columns of 300.
    const int half = text.Width() / 2;
    const int rowHeight = 24;
    // The labels decide the number of rows. With three labels and two values the third row has an
    // empty value; values beyond the last label are not shown.
    for (size_t i = 0; i < m_Labels.size(); ++i) {
        TRect row(text.left, text.top, text.right, text.top + rowHeight);
        dc.SelectObject(FontManager::GetNormal(0));
        dc.DrawText(CSentenceExpander::Expand(m_Labels[i]), -1, TRect(row.left, row.top, row.left + half, row.bottom),
                    DT_LEFT | line);
        dc.SelectObject(FontManager::GetNormal(1));
        const std::string value = i < m_Values.size() ? CSentenceExpander::Expand(m_Values[i]) : std::string();
        dc.DrawText(value, -1, TRect(row.left + half, row.top, row.right, row.bottom), DT_LEFT | line);
        text.top += rowHeight;
    }
    if (!m_sLast.empty()) {
        dc.SelectObject(FontManager::GetNormal(0));
        // Leaves half a margin between the last row and this text: 5 for a margin of 11, by
        // integer division.
        dc.DrawText(CSentenceExpander::Expand(m_sLast), -1, text.InflatedBy(0, -margin / 2), DT_LEFT | DT_WORDBREAK);
    }
    dc.RestoreFont();
}

int MessageBoxT2K(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& heading,
                  const std::string& message, const std::string& help, eTouchesDispo layout, const std::string& picture,
                  int, bool guarded) {
    std::vector<std::string> lines;
    for (const std::string* t : {&heading, &message, &help})
        if (!t->empty()) lines.push_back(CSentenceExpander::Expand(*t));
    TT2KBoxWindow box(parent, title, subtitle, lines, picture);
    // Puts up the keys of the layout and gives the list of keys that BoxAsks examines and
    // RunUntilKey waits for, so it must come before both.
    const std::vector<int> keys = ShowKeyLayout(box, layout);
    box.SetKeysAct(guarded || BoxAsks(keys));
    return box.RunUntilKey(keys);
}
