/*
 * Draws a table of eight rows, a label column and two value columns, centred vertically in the
 * client area. Each paint first fits the width of the value columns to the texts, and every cell
 * is then computed from that width, so the fitting must come before the first cell is asked for.
 * The label and value columns change sides in right-to-left languages. The context labels and the
 * values are read through the caller's pointers at each paint.
 */
#include "faults/TJDDContextesWindow.h"

#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "win/winsys.h"

#include <algorithm>

namespace {

constexpr int kTableHeight = 210;
constexpr int kValueColumn = 150;
// Between the two value columns.
constexpr int kValueGap = 5;
constexpr int kRowHeight = 20;
constexpr int kCellMargin = 3;

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
TColor Color(int tag) { return DataServer()->getTColor(tag); }
bool RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0; }

void DrawCell(TDC& dc, const std::string& text, const TRect& cell) {
    const TRect inside(cell.left + kCellMargin, cell.top, cell.right - kCellMargin, cell.bottom);
    const uint16_t format =
        static_cast<uint16_t>(LEXA_GlobalExternalData::gObj()->getFormatTexteMonoLigne() | DT_VCENTER | DT_SINGLELINE);
    int height = 0, lines = 0;
    DrawTextInRect(dc, text, inside, 0, format, height, lines, RightToLeft() ? 1 : 0);
}

} // namespace

TJDDContextesWindow::TJDDContextesWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                         const std::string& heading1, const std::string& heading2,
                                         const std::string& occurrence1, const std::string& occurrence2,
                                         const std::string& occurrence3, const std::string* contextLabels,
                                         const std::string& faultLabel, const std::string* values)
    : TT2KWindow(parent, title, subtitle), m_sEntete1(heading1),
      m_sEntete2(heading2), m_sOccurrences{occurrence1, occurrence2, occurrence3}, m_tabLibellesContexte(contextLabels),
      m_sLibelleDefaut(faultLabel), m_tabValeurs(values) {
    affichageRestart(__FILE__, __LINE__, 1, 0);
    affichagePrev(1);
}

TJDDContextesWindow::~TJDDContextesWindow() = default;

bool TJDDContextesWindow::Find(TEventInfo& info) { return TT2KWindow::Find(info); }

void TJDDContextesWindow::ToucheFonctionEvent(int key) {
    if (key != VK_F7) return;
    // The token is taken before the question and tested after it, so that no member is called if
    // the page went away while the question was shown.
    auto life = LifeToken();
    const int confirme = confirmGetBack();
    // Not confirmed: the key is dropped and the page stays.
    if (*life && !confirme) getKey();
}

TRect TJDDContextesWindow::Area() const {
    const int inset = DataServer()->getSize(11) / 2;
    const TRect c = getClientArea();
    return TRect(c.left + inset, c.top + inset, c.right - inset, c.bottom - inset);
}

int TJDDContextesWindow::RowTop(int row) const {
    const TRect area = Area();
    const int top = area.top + (area.Height() - kTableHeight) / 2;
    // Rows are 25 pixels apart, but row 5 starts 45 below row 4 to set the occurrences apart: row
    // 4 is at top + 100, row 5 at top + 145, row 6 at top + 170.
    if (row <= 4) return top + 25 * row;
    return top + 25 * 4 + 45 + 25 * (row - 5);
}

void TJDDContextesWindow::Columns(int& labelLeft, int& labelRight, int& firstLeft, int& secondLeft) const {
    const TRect area = Area();
    const int column = m_iLargeurColonne;
    // With columns of 150, the values take 305 pixels. In an area from 0 to 800 the first column
    // is 495 to 645 and the second 650 to 800; right to left, the second is 0 to 150, the first
    // 155 to 305, and the labels start at 305.
    const int valueArea = 2 * column + kValueGap;
    if (RightToLeft()) {
        const int values = area.left;
        labelLeft = values + valueArea;
        labelRight = area.right;
        firstLeft = values + valueArea - column;
        secondLeft = values;
    } else {
        const int values = area.right - valueArea;
        labelLeft = area.left;
        labelRight = values;
        firstLeft = values;
        secondLeft = area.right - column;
    }
}

// The value columns keep their 150 pixels, and grow to the widest heading or value so that
// none is cut ("Kilométrage : 42000 km"), as far as two thirds of the table's width.
void TJDDContextesWindow::AjusterColonnes(TDC& dc) {
    int widest = 0;
    const auto measure = [&](const std::string& text) {
        if (!text.empty()) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    };
    measure(m_sEntete1);
    measure(m_sEntete2);
    // These are the values drawn in a single column. Value 20 is left out because its cell spans
    // both columns.
    if (m_tabValeurs)
        for (int i : {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19})
            measure(m_tabValeurs[i]);
    // The limit never falls below 150, as std::clamp needs a lower bound no greater than the upper
    // one. A table 900 wide allows (600 - 5) / 2 = 297 pixels; one 400 wide would give 130 and so
    // keeps 150.
    const int most = std::max(kValueColumn, (Area().Width() * 2 / 3 - kValueGap) / 2);
    m_iLargeurColonne = std::clamp(widest + 2 * kCellMargin, kValueColumn, most);
}

TRect TJDDContextesWindow::LabelCell(int row) const {
    int labelLeft, labelRight, firstLeft, secondLeft;
    Columns(labelLeft, labelRight, firstLeft, secondLeft);
    return TRect(labelLeft, RowTop(row), labelRight, RowTop(row) + kRowHeight);
}

TRect TJDDContextesWindow::FirstValueCell(int row) const {
    int labelLeft, labelRight, firstLeft, secondLeft;
    Columns(labelLeft, labelRight, firstLeft, secondLeft);
    // Until the first paint the width is the 150 the field starts with, so a cell asked for
    // earlier may be narrower than the one drawn.
    return TRect(firstLeft, RowTop(row), firstLeft + m_iLargeurColonne, RowTop(row) + kRowHeight);
}

TRect TJDDContextesWindow::SecondValueCell(int row) const {
    int labelLeft, labelRight, firstLeft, secondLeft;
    Columns(labelLeft, labelRight, firstLeft, secondLeft);
    return TRect(secondLeft, RowTop(row), secondLeft + m_iLargeurColonne, RowTop(row) + kRowHeight);
}

void TJDDContextesWindow::PaintZonePrincipale(TDC& dc) {
    TT2KWindow::PaintZonePrincipale(dc);
    dc.SelectObject(TPen(Color(4), 0, PS_NULL));
    dc.SelectObject(FontManager::GetNormal(0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(4));
    // Measures with normal font 0, selected just above, which also draws the headings and values;
    // another font here would give a wrong width.
    AjusterColonnes(dc);
    const TBrush fill(Color(12));
    // Without a value table the cells are still filled, with no text in them.
    const auto value = [this](int index) { return m_tabValeurs ? m_tabValeurs[index] : std::string(); };
    const auto valueCell = [&](const std::string& text, const TRect& cell) {
        dc.FillRect(cell, fill);
        DrawCell(dc, text, cell);
    };

    // The fault whose contexts these are heads the label column, in the second font.
    dc.SelectObject(FontManager::GetNormal(1));
    DrawCell(dc, m_sLibelleDefaut, LabelCell(0));
    dc.SelectObject(FontManager::GetNormal(0));
    DrawCell(dc, m_sEntete1, FirstValueCell(0));
    DrawCell(dc, m_sEntete2, SecondValueCell(0));
    for (int i = 0; i < 4; ++i) {
        DrawCell(dc, m_tabLibellesContexte ? m_tabLibellesContexte[i] : std::string(), LabelCell(1 + i));
        valueCell(value(i), FirstValueCell(1 + i));
        valueCell(value(8 + i), SecondValueCell(1 + i));
    }
    DrawCell(dc, m_sOccurrences[0], LabelCell(5));
    valueCell(value(16), FirstValueCell(5));
    valueCell(value(17), SecondValueCell(5));
    DrawCell(dc, m_sOccurrences[1], LabelCell(6));
    valueCell(value(18), FirstValueCell(6));
    valueCell(value(19), SecondValueCell(6));
    DrawCell(dc, m_sOccurrences[2], LabelCell(7));
    // The number of occurrences belongs to both columns, so its cell runs from the outer edge of
    // one to that of the other. The minimum and maximum are needed because the second column is on
    // the left in right-to-left languages.
    const TRect first = FirstValueCell(7), second = SecondValueCell(7);
    valueCell(value(20),
              TRect(std::min(first.left, second.left), first.top, std::max(first.right, second.right), first.bottom));
    dc.RestoreObjects();
}
