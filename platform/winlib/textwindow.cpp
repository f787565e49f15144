#include "winlib/textwindow.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"

#include <vector>

namespace {
int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }
} // namespace

TStandardTextWindow::TStandardTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         const std::string& heading, const std::string& message,
                                         const std::string& prompt, const std::string& lastText)
    : TT2KWindow(parent, title, subtitle), m_sHeading(heading), m_sMessage(message), m_sPrompt(prompt),
      m_sLast(lastText) {}

TStandardTextWindow::TStandardTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         const std::string& heading, const TIArrayAsVector<std::string>& lines,
                                         const std::string& prompt, const std::string& lastText)
    : TT2KWindow(parent, title, subtitle), m_sHeading(heading), m_sPrompt(prompt), m_sLast(lastText) {
    for (int i = 0; i < lines.GetItemsInContainer(); ++i)
        if (const std::string* line = lines[i]) m_Lines.push_back(*line);
}

void TStandardTextWindow::ConfigureMessage(int centred, int framed) {
    m_bCentred = centred;
    m_bFramed = framed;
}

void TStandardTextWindow::SetText(const std::string& heading, const std::string& message, const std::string& prompt,
                                  int centred, int framed) {
    m_sHeading = heading;
    m_sMessage = message;
    m_sPrompt = prompt;
    ConfigureMessage(centred, framed);
    RePaintZonePrincipale();
}

void TStandardTextWindow::RePaintZonePrincipale() {
    if (!GetHandle()) return;
    InvalidateRect(getClientArea(), true);
    UpdateWindow();
}

void TStandardTextWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    int margin = Size(11);
    TRect text = area.InflatedBy(-2 * margin, -2 * margin);
    if (m_bFramed) dc.FrameRect(area.InflatedBy(-margin, -margin), TBrush(Color(17)));
    UINT align = (m_bCentred ? DT_CENTER : DT_LEFT) | DT_WORDBREAK | DT_NOPREFIX;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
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
        if (p.text == &m_sMessage && !m_Lines.empty()) {
            dc.SelectObject(FontManager::GetNormal(0));
            for (const std::string& line : m_Lines) {
                std::string shown = CSentenceExpander::Expand(line);
                TRect measured = text;
                int h = dc.DrawText(shown.empty() ? std::string(" ") : shown, -1, measured, align | DT_CALCRECT);
                dc.DrawText(shown, -1, text, align);
                text.top += h;
            }
            text.top += margin;
            continue;
        }
        if (p.text->empty()) continue;
        std::string shown = CSentenceExpander::Expand(*p.text);
        dc.SelectObject(*p.font);
        TRect measured = text;
        int h = dc.DrawText(shown, -1, measured, align | DT_CALCRECT);
        dc.DrawText(shown, -1, text, align);
        text.top += h + margin;
    }
    dc.RestoreFont();
}

TEvUrlTextWindow::TEvUrlTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                   const std::string& text1, const std::string& text2, const std::string& url,
                                   const std::string& text4)
    : TStandardTextWindow(parent, title, subtitle, text1, text2, text4, url), m_sUrl(url) {}

int MessageBoxT2K(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& heading,
                  const std::string& message, const std::string& help, eTouchesDispo layout,
                  const std::string& picture, int) {
    std::vector<std::string> lines;
    for (const std::string* t : {&heading, &message, &help})
        if (!t->empty()) lines.push_back(CSentenceExpander::Expand(*t));
    TT2KBoxWindow box(parent, title, subtitle, lines, picture);
    return box.RunUntilKey(ShowKeyLayout(box, layout));
}
