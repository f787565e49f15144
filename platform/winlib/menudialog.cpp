/*
 * Both menu functions go through Run, which builds the menu window, waits in its message loop for
 * Enter or F1, then reads the selection back into the caller's item and deletes the window. The
 * window itself only moves its selection with the arrows and paints the lines.
 */
#include "winlib/menudialog.h"

#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "win/winsys.h"

#include <algorithm>

namespace {

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }

int Run(TWindow* parent, const std::vector<std::string>& items, const std::string& title, int& item,
        const std::string& help) {
    auto* window = new TDlgMenuWindow(parent, items, title, item, help);
    // Taken before the loop, because the window may be destroyed while it runs. Once the token
    // reads false, neither the selection may be read nor the window deleted.
    auto life = window->LifeToken();
    const int key = window->RunUntilKey({T2K_KEY_ENTER, VK_F1});
    int answer = 0;
    if (*life) {
        if (key == T2K_KEY_ENTER) {
            item = window->GetSelIndex();
            answer = K_VALID;
        } else if (key == VK_F1) {
            // Going back also hands over the line last selected, -1 for an empty menu; with answer
            // 0 the item stays unchanged.
            item = window->GetSelIndex();
            answer = K_PREV;
        }
        delete window;
    }
    DebugStream::acqFlux("DoDlgMenu") << "DoDlgMenu(" << title << ") = " << answer << ", item " << item << "\n";
    return answer;
}

} // namespace

TDlgMenuWindow::TDlgMenuWindow(TWindow* parent, const std::vector<std::string>& items, const std::string& title,
                               int item, const std::string& help)
    : TT2KWindow(parent, title, ""), m_Items(items) {
    // With three items, 7 becomes 2 and -1 becomes 0. An empty menu is handled apart, since clamp
    // is undefined when its upper bound lies below the lower one.
    m_iSelected = m_Items.empty() ? -1 : std::clamp(item, 0, static_cast<int>(m_Items.size()) - 1);
    affichagePrev(1);
    affichageValid(!m_Items.empty());
    if (!help.empty()) SetHelpText(help);
}

void TDlgMenuWindow::FlecheHauteDownEvent(int) {
    if (m_iSelected > 0) --m_iSelected;
    Invalidate(false);
}

void TDlgMenuWindow::FlecheBasseDownEvent(int) {
    // The selection stops at the last line without wrapping; in an empty menu it stays at -1.
    if (m_iSelected + 1 < static_cast<int>(m_Items.size())) ++m_iSelected;
    Invalidate(false);
}

void TDlgMenuWindow::PaintZonePrincipale(TDC& dc) {
    TT2KWindow::PaintZonePrincipale(dc);
    const TRect area = getClientArea();
    const int margin = DataServer()->getSize(11);
    dc.SetBkMode(TRANSPARENT);
    int y = area.top + margin;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const bool selected = static_cast<int>(i) == m_iSelected;
        // Each line is 28 high and starts 32 below the one before, which leaves a gap of 4.
        const TRect line(area.left + margin, y, area.right - margin, y + 28);
        if (selected) dc.FillRect(line, TBrush(DataServer()->getTColor(16)));
        dc.SelectObject(FontManager::GetNormal(selected ? 1 : 0));
        dc.SetTextColor(DataServer()->getTColor(17));
        dc.DrawText(m_Items[i], -1, line.InflatedBy(-margin, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += 32;
    }
    dc.RestoreObjects();
}

int DoDlgMenu(TWindow* parent, const std::vector<std::string>& items, const std::string& title, int& item) {
    return Run(parent, items, title, item, "");
}

int DoDlgMenuHelp(TWindow* parent, const std::vector<std::string>& items, const std::string& title, int& item,
                  const std::string& help) {
    return Run(parent, items, title, item, help);
}
