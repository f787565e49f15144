/*
 * Runs the modal keyboard entry of VIN, mileage and DAM, and keeps the one vehicle identity shared
 * by the whole process. SaisieVINKM builds the window and runs it until an ending key; meanwhile
 * EvChar edits the text of the active field and asks for a repaint, and on Enter the texts go back
 * to the caller. The entry itself records nothing: the identity and the trace heading change only
 * through the setters below, which callers invoke separately.
 */
#include "tracelib/vinkm.h"
#include "tracelib/tracelib.h"

#include "forms/globaldata.h"
#include "forms/t2kwindow.h"
#include "runtime/text.h"
#include "win/key_rule.h"
#include "winlib/identification.h"

#include <vector>

namespace {

constexpr size_t kKmLength = 7;
constexpr size_t kDamLength = 10;
constexpr int kLineHeight = 28;
constexpr UINT kBackspace = 8;
constexpr UINT kTab = 9;

rt::tracelib::TraceIdentity& State() {
    static rt::tracelib::TraceIdentity identity;
    return identity;
}

int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

} // namespace

TSaisieVINKMWindow::TSaisieVINKMWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                                       const std::string& vin, const std::string& km, const std::string& dam,
                                       int withDam, int withRestart)
    : TT2KWindow(parent, title, subtitle), m_Vin(vin), m_sVin(vin), m_sKm(km), m_sDam(dam), m_bWithDam(withDam != 0),
      m_bWithRestart(withRestart != 0) {
    // Starting texts are cut to the limits typing obeys, so "123456789" becomes "1234567". The VIN
    // is not cut here: m_sVin holds it as given until a key typed in the VIN field refreshes it
    // from m_Vin.
    if (m_sKm.size() > kKmLength) m_sKm.resize(kKmLength);
    if (m_sDam.size() > kDamLength) m_sDam.resize(kDamLength);
    affichagePrev(1);
    affichageValid(1);
    if (m_bWithRestart) affichageRestart(__FILE__, __LINE__, 1, 0);
}

int TSaisieVINKMWindow::Execute() {
    std::vector<int> keys = {T2K_KEY_ENTER, static_cast<int>(VK_F1)};
    if (m_bWithRestart) keys.push_back(static_cast<int>(VK_F7));
    return RunUntilKey(keys);
}

void TSaisieVINKMWindow::ValidEvent() {
    // Enter on a VIN longer than a VIN is not taken: the window says why.
    if (m_Vin.TropLong()) getKey();
}

bool TSaisieVINKMWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnChar<&TSaisieVINKMWindow::EvChar>()};
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void TSaisieVINKMWindow::SetupWindow() {
    TT2KWindow::SetupWindow();
    rt::win::SetTakesTyping(GetHandle());
}

void TSaisieVINKMWindow::EvChar(UINT key, UINT, UINT) {
    // While the VIN is active this refers to m_sDam, but the VIN branch never touches it and works
    // on m_Vin instead.
    std::string& field = m_iField == 1 ? m_sKm : m_sDam;
    if (key == kTab) {
        m_iField = (m_iField + 1) % FieldCount();
    } else if (m_iField == 0) {
        if (key == kBackspace)
            m_Vin.Effacer();
        else if (key < 0x80)
            m_Vin.Taper(static_cast<char>(key));
        // Painting and GetCodeVINChoisi read m_sVin, so it must follow every edit of m_Vin.
        m_sVin = m_Vin.Valeur();
    } else if (key == kBackspace) {
        if (!field.empty()) field.pop_back();
    } else if (key < 0x80) {
        const char c = static_cast<char>(key);
        const bool digit = c >= '0' && c <= '9';
        // Non-digits, and digits beyond the limit, are dropped silently: an eighth mileage digit
        // changes nothing.
        if (m_iField == 1 && digit && field.size() < kKmLength)
            field += c;
        else if (m_iField == 2 && digit && field.size() < kDamLength)
            field += c;
    }
    InvalidateRect(getClientArea(), true);
}

// Up steps forward by one less than the field count, because a step of -1 would give a negative
// remainder at field 0. With three fields, 0 goes to (0 + 2) % 3 = 2.
void TSaisieVINKMWindow::FlecheHauteDownEvent(int) { Move(FieldCount() - 1); }
void TSaisieVINKMWindow::FlecheBasseDownEvent(int) { Move(1); }

void TSaisieVINKMWindow::Move(int step) {
    m_iField = (m_iField + step) % FieldCount();
    InvalidateRect(getClientArea(), true);
}

void TSaisieVINKMWindow::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(15)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    const int margin = Size(11);
    int y = area.top + margin + kLineHeight;
    const std::string lines[] = {"VIN : [" + m_sVin + "]", "Km : [" + m_sKm + "]", "DAM : [" + m_sDam + "]"};
    for (int i = 0; i < FieldCount(); ++i) {
        dc.SelectObject(FontManager::GetNormal(i == m_iField ? 1 : 0));
        dc.DrawText(lines[i], -1, TRect(area.left + margin, y, area.right - margin, y + kLineHeight),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // One line of text and one blank line: 28 + 28 = 56 pixels between fields. After the loop
        // y is already below the last field, where the too-long message goes.
        y += 2 * kLineHeight;
    }
    if (m_Vin.TropLong()) {
        dc.SelectObject(FontManager::GetNormal(0));
        dc.DrawText(m_Vin.LigneTropLong(), -1, TRect(area.left + margin, y, area.right - margin, y + 2 * kLineHeight),
                    DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}

std::string TSaisieVINKMWindow::TypingFieldName(HWND) const {
    static const char* const names[] = {"VIN", "Km", "DAM"};
    return names[m_iField >= 0 && m_iField < FieldCount() ? m_iField : 0];
}

int SaisieVINKM(std::string& vin, std::string& km, std::string& dam, int entryType, int option) {
    TWindow* parent = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    auto* window = new TSaisieVINKMWindow(parent, "", "", vin, km, dam, entryType, option);
    // The window object can be destroyed while its message loop runs, so the token is taken
    // beforehand and tested before the object is read or deleted. If it is gone after Enter, the
    // caller's texts stay as they were.
    auto life = window->LifeToken();
    const int key = window->Execute();
    int result = 0;
    if (key == T2K_KEY_ENTER) {
        result = 1;
        if (*life) {
            vin = window->GetCodeVINChoisi();
            km = window->GetCodeKMChoisi();
            if (entryType) dam = window->GetCodeDAMChoisi();
        }
    } else if (option && key == static_cast<int>(VK_F7)) {
        result = -1;
    } else if (option && key != static_cast<int>(VK_F1)) {
        // Reached for example with 27, when the message loops ended before any ending key.
        result = -2;
    }
    if (*life) delete window;
    return result;
}

void SetVIN(const std::string& vin) {
    State().vin = vin;
    StoreHeading(TRH_VIN, vin.c_str());
}
void SetKM(const std::string& km) {
    State().km = km;
    StoreHeading(TRH_KM, km.c_str());
}
void SetVehicleAnswered(const std::string& vin, const std::string& km) {
    State().vin = vin;
    State().km = km;
}
// The identity has no DAM member, so the DAM goes to the heading alone.
void SetDAM(const std::string& dam) { StoreHeading(TRH_DAM, dam.c_str()); }

void SetTraceCouranteInfoVehicule(const std::string& type, const std::string& dam, const std::string& vin,
                                  const std::string& km) {
    StoreHeading(TRH_TYPE, type.c_str());
    SetDAM(dam);
    SetVIN(vin);
    SetKM(km);
}

namespace rt::tracelib {
// The reference is to the live object: later setters and ResetIdentity show through it.
const TraceIdentity& Identity() { return State(); }
void ResetIdentity() { State() = TraceIdentity(); }
// CopyTrToMemo calls this before its own checks, so the request stays noted even when no copy is
// written. The memo texts are separate from vin and km, and memorised stays 1 until ResetIdentity.
void NoteMemorisation(const std::string& vin, const std::string& km, const std::string& other) {
    State().memoVin = vin;
    State().memoKm = km;
    State().memoOther = other;
    State().memorised = 1;
}
} // namespace rt::tracelib
