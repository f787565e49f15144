/*
 * A code entry window that is its own text field. Typed characters arrive through the response
 * table at EvChar, which filters them and edits m_sField; each accepted change repaints the zone
 * from that field. ValidEvent copies the field to m_sCode once it is long enough, so the text
 * being typed and the confirmed code remain separate. The length limit kept by EvChar is also what
 * the painting of the field relies on.
 */
#include "winlib/saisiecodes.h"

#include "forms/globaldata.h"
#include "win/key_rule.h"
#include "winlib/picture.h"
#include "winlib/zone.h"

using winlib::Color;
using winlib::Size;

namespace {
constexpr int kLineHeight = 28;
constexpr UINT kBackspace = 8;
} // namespace

TT2KSaisieCodesWindow::TT2KSaisieCodesWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                             int length, const std::string& heading, const std::string& prompt,
                                             const std::string& label, const std::string& admitted, int minLength,
                                             int maxLength, int)
    : TT2KWindow(parent, title, subtitle), m_iLength(length > 0 ? length : 1), m_sHeading(heading), m_sPrompt(prompt),
      m_sLabel(label), m_sAdmitted(admitted) {
    if (maxLength > 0 && maxLength < m_iLength) m_iLength = maxLength;
    // The upper limit is settled first because the minimum is clamped to it, otherwise no entry
    // could be confirmed. With length 8, maxLength 6 and minLength 10, both limits end at 6.
    m_iMinLength = minLength < 1 ? 1 : minLength > m_iLength ? m_iLength : minLength;
}

void TT2KSaisieCodesWindow::setLeftBitmap(const std::string& picture, const std::string& caption) {
    m_sLeftPicture = picture;
    m_sLeftCaption = caption;
}

void TT2KSaisieCodesWindow::setRightBitmap(const std::string& picture, const std::string& caption) {
    m_sRightPicture = picture;
    m_sRightCaption = caption;
}

bool TT2KSaisieCodesWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnChar<&TT2KSaisieCodesWindow::EvChar>()};
    // This window's own entry is tried first, then the base class's table, so the other events
    // still reach their handlers.
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void TT2KSaisieCodesWindow::SetupWindow() {
    TT2KWindow::SetupWindow();
    // Comes after the base setup because it needs the window's handle.
    rt::win::SetTakesTyping(GetHandle());
}

void TT2KSaisieCodesWindow::EvChar(UINT key, UINT, UINT) {
    if (key == kBackspace) {
        // Removing a character from an empty string is undefined behaviour, hence the test.
        if (!m_sField.empty()) m_sField.pop_back();
    } else {
        const char c = static_cast<char>(key);
        // Drops control characters such as Enter (13) and codes too large for one byte. The cast
        // value above is used only after this test.
        if (key < 0x20 || key > 0xFF) return;
        // The comparison is exact, so case matters: with "ABC" admitted, "a" is dropped.
        if (!m_sAdmitted.empty() && m_sAdmitted.find(c) == std::string::npos) return;
        if (static_cast<int>(m_sField.size()) >= m_iLength) return;
        m_sField += c;
    }
    InvalidateRect(getClientArea(), true);
}

void TT2KSaisieCodesWindow::ValidEvent() {
    // A field that is too short leaves m_sCode as it was. With a minimum of 4, "123" changes
    // nothing and "1234" is copied; later typing does not alter the code until Enter is pressed
    // again.
    if (static_cast<int>(m_sField.size()) >= m_iMinLength) m_sCode = m_sField;
}

void TT2KSaisieCodesWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    winlib::PreparerZone(dc, area, 15, 0);
    const int margin = Size(11);
    const int third = area.Width() / 3;
    int y = area.top + margin;
    for (const std::string* line : {&m_sHeading, &m_sPrompt}) {
        // An empty line takes no height, so the field moves up by one row.
        if (line->empty()) continue;
        dc.DrawText(*line, -1, TRect(area.left + margin, y, area.right - margin, y + kLineHeight),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
    }
    y += kLineHeight;
    // Pads the field with underscores to its full length: a length of 6 with "12" typed gives
    // "[12____]". The subtraction is unsigned and would wrap if the field could grow past
    // m_iLength, which EvChar prevents.
    const std::string field = m_sLabel + (m_sLabel.empty() ? "" : " ") + "[" + m_sField +
                              std::string(static_cast<size_t>(m_iLength) - m_sField.size(), '_') + "]";
    dc.SelectObject(FontManager::GetNormal(1));
    dc.DrawText(field, -1, TRect(area.left + third, y, area.right - third, y + kLineHeight),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(FontManager::GetNormal(0));
    y += 2 * kLineHeight;
    const int side = 96;
    // The pictures take the outer thirds of the zone, less the margin, and each caption below uses
    // the same left and right edges as its picture.
    DrawLibraryPicture(dc, m_sLeftPicture, TRect(area.left + margin, y, area.left + third, y + side));
    DrawLibraryPicture(dc, m_sRightPicture, TRect(area.right - third, y, area.right - margin, y + side));
    y += side;
    dc.DrawText(m_sLeftCaption, -1, TRect(area.left + margin, y, area.left + third, y + kLineHeight),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(m_sRightCaption, -1, TRect(area.right - third, y, area.right - margin, y + kLineHeight),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
