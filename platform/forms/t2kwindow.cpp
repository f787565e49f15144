#include "forms/t2kwindow.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "win/winsys.h"

#include <algorithm>

namespace {

int g_bPortail = 0;
int g_bExit = 0;

constexpr int kHelpHeight = 40;

int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

const char* const kPrevLabel = "Précédent";
const char* const kPrevOutLabel = "Quitter";
const char* const kRestartLabel = "Début";
const char* const kPrintLabel = "Imprimer";
const char* const kValidLabel = "Valider";

} // namespace

std::string KeyLabelText(eTouchId label) {
    switch (label) {
    case 7: return "Aide";
    case 8: return "Schéma";
    case 12: return "Aide";
    case 14: return "Mémoriser";
    case 15: return "Enregistrer";
    case 17: return "Aide suite";
    case 18: return "Suivant";
    case 19: return "Non";
    case 20: return "Pause";
    case 22: return "Lecture";
    case 24: return kPrintLabel;
    case 25: return "Effacer";
    case 26: return "Ouvrir";
    case 28: return "Quitter";
    case 30: return "Oui";
    case 36: return "Langue";
    case 51: return "Enregistrer";
    case 52: return "Arrêter";
    case 54: return "Curseur min";
    case 55: return "Curseur max";
    case 56: return "Sans curseur";
    case 57: return "Zoom initial";
    case 58: return "Zoom +";
    case 60: return "Lecture ZI";
    default: return "";
    }
}

TT2KWindow::TT2KWindow(TWindow* parent, const std::string& title, const std::string& subtitle, TModule* module)
    : TWindow(parent, title.c_str(), module), m_sTitle(title), m_sSubtitle(subtitle) {
    Attr.Style = WS_POPUP;
    TRect area(0, 0, Size(7), Size(8));
    if (parent && parent->GetHandle()) area = parent->GetWindowRect();
    Attr.X = area.left;
    Attr.Y = area.top;
    Attr.W = area.Width();
    Attr.H = area.Height();
    EnableAutoCreate(false);
    SetBkgndColor(Color(7));
}

TT2KWindow::~TT2KWindow() = default;

int TT2KWindow::getKey() {
    int key = m_iKey;
    m_iKey = T2K_NO_KEY;
    return key;
}

void TT2KWindow::setFKey(int position, eTouchId label, int visible) {
    setFTextKey(position, KeyLabelText(label), visible);
}

void TT2KWindow::setFTextKey(int position, const std::string& label, int visible) {
    if (position < 0 || position >= kKeyCount) return;
    m_Keys[position].label = label;
    m_Keys[position].visible = visible != 0;
}

void TT2KWindow::setKeyVisible(int position, int visible) {
    if (position >= 0 && position < kKeyCount) m_Keys[position].visible = visible != 0;
}

int TT2KWindow::IsKeyVisible(int position) const {
    return position >= 0 && position < kKeyCount && m_Keys[position].visible ? 1 : 0;
}

void TT2KWindow::affichagePrev(int visible) { setFTextKey(0, kPrevLabel, visible); }
void TT2KWindow::affichagePrevOut(int visible) { setFTextKey(0, kPrevOutLabel, visible); }
void TT2KWindow::affichageValid(int visible) { m_bValidVisible = visible != 0; }
void TT2KWindow::affichagePrint(int visible) { setFTextKey(7, kPrintLabel, visible); }

void TT2KWindow::affichageRestart(const char* sourceFile, int line, int visible, int) {
    DebugStream::acqFlux("TT2KWindow") << "affichageRestart " << (sourceFile ? sourceFile : "") << " " << line
                                       << "\n";
    setFTextKey(6, kRestartLabel, visible);
}

void TT2KWindow::resetKeys() {
    for (BarKey& k : m_Keys) k = BarKey();
    m_bValidVisible = false;
}

void TT2KWindow::refreshKeys() {
    if (GetHandle()) InvalidateRect(KeyBarArea(), true);
}

std::string TT2KWindow::GetKeyText(int position) const {
    if (!IsKeyVisible(position)) return "";
    std::string text = "F" + std::to_string(position + 1);
    if (!m_Keys[position].label.empty()) text += " " + m_Keys[position].label;
    return text;
}

TRect TT2KWindow::TitleArea() const {
    TRect c = GetClientRect();
    return TRect(0, 0, c.right, Size(0) + Size(1));
}

TRect TT2KWindow::KeyBarArea() const {
    TRect c = GetClientRect();
    return TRect(0, c.bottom - Size(4), c.right, c.bottom);
}

TRect TT2KWindow::HelpArea() const {
    if (m_sHelp.empty()) return TRect();
    TRect bar = KeyBarArea();
    return TRect(0, bar.top - kHelpHeight, bar.right, bar.top);
}

TRect TT2KWindow::getClientArea() const {
    TRect c = GetClientRect();
    int bottom = KeyBarArea().top - (m_sHelp.empty() ? 0 : kHelpHeight);
    return TRect(0, TitleArea().bottom, c.right, std::max<int>(TitleArea().bottom, bottom));
}

void TT2KWindow::updateRightHeader(const std::string& text) {
    m_sRightHeader = text;
    if (GetHandle()) InvalidateRect(TitleArea(), true);
}

void TT2KWindow::SetTitles(const std::string& title, const std::string& subtitle) {
    m_sTitle = title;
    m_sSubtitle = subtitle;
    if (GetHandle()) InvalidateRect(TitleArea(), true);
}

void TT2KWindow::SetHelpText(const std::string& text) {
    m_sHelp = text;
    if (GetHandle()) Invalidate(true);
}

void TT2KWindow::initChildWindows(const std::string& title) {
    m_sTitle = title;
    initFonts();
}

void TT2KWindow::initFonts() {
    if (GetHandle()) Invalidate(true);
}

void TT2KWindow::SetIsPortail(int on) { g_bPortail = on; }
int TT2KWindow::GetIsPortail() { return g_bPortail; }
void TT2KWindow::SetExit(int on) { g_bExit = on; }
int TT2KWindow::GetExit() { return g_bExit; }

bool TT2KWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnKeyDown<&TT2KWindow::EvKeyDown>(),
        OnKeyUp<&TT2KWindow::EvKeyUp>(),
        OnClose<&TT2KWindow::EvClose>(),
    };
    return SearchTable(table, info) || TWindow::Find(info);
}

void TT2KWindow::EvClose() { TWindow::EvClose(); }

void TT2KWindow::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    int r = static_cast<int>(repeat ? repeat : 1);
    if (key >= VK_F1 && key <= VK_F12) {
        if (IsKeyVisible(static_cast<int>(key - VK_F1))) m_iKey = static_cast<int>(key);
        ToucheFonctionEvent(static_cast<int>(key));
        return;
    }
    switch (key) {
    case VK_RETURN:
        if (m_bValidVisible) m_iKey = T2K_KEY_ENTER;
        ValidEvent();
        return;
    case VK_UP: FlecheHauteDownEvent(r); return;
    case VK_DOWN: FlecheBasseDownEvent(r); return;
    case VK_RIGHT: FlecheDroiteDownEvent(r); return;
    case VK_LEFT: FlecheGaucheDownEvent(r); return;
    default: OtherKeyDownEvent(key, repeat, flags); return;
    }
}

void TT2KWindow::EvKeyUp(UINT key, UINT repeat, UINT flags) {
    if ((key >= VK_F1 && key <= VK_F12) || key == VK_RETURN) return;
    switch (key) {
    case VK_UP: FlecheHauteUpEvent(); return;
    case VK_DOWN: FlecheBasseUpEvent(); return;
    case VK_RIGHT: FlecheDroiteUpEvent(); return;
    case VK_LEFT: FlecheGaucheUpEvent(); return;
    default: OtherKeyUpEvent(key, repeat, flags); return;
    }
}

void TT2KWindow::ToucheFonctionEvent(int) {}
void TT2KWindow::ValidEvent() {}
void TT2KWindow::OtherKeyDownEvent(UINT, UINT, UINT) {}
void TT2KWindow::OtherKeyUpEvent(UINT, UINT, UINT) {}
void TT2KWindow::FlecheHauteDownEvent(int) {}
void TT2KWindow::FlecheHauteUpEvent() {}
void TT2KWindow::FlecheBasseDownEvent(int) {}
void TT2KWindow::FlecheBasseUpEvent() {}
void TT2KWindow::FlecheDroiteDownEvent(int) {}
void TT2KWindow::FlecheDroiteUpEvent() {}
void TT2KWindow::FlecheGaucheDownEvent(int) {}
void TT2KWindow::FlecheGaucheUpEvent() {}

int TT2KWindow::confirmGetBack() {
    // Started from the diagnostic desktop, going back to the start ends the diagnosis and the
    // program hands over to the desktop: the question says so.
    const char* question =
        g_bPortail ? "Terminer le diagnostic et revenir au bureau de diagnostic ?" : "Revenir au début du diagnostic ?";
    return OuvreDialogue7("", question, nullptr, nullptr, this);
}

void TT2KWindow::SetupWindow() {
    TWindow::SetupWindow();
    SetCaption(m_sTitle);
}

void TT2KWindow::PaintZonePrincipale(TDC& dc) { dc.FillRect(getClientArea(), TBrush(Color(3))); }

void TT2KWindow::PaintHelpZone(TDC& dc, const std::string& text, int) {
    TRect area = HelpArea();
    if (area.IsEmpty()) return;
    dc.FillRect(area, TBrush(Color(32)));
    dc.SelectObject(FontManager::GetSmall());
    dc.SetTextColor(Color(30));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, -1, area.InflatedBy(-Size(11), -2), DT_WORDBREAK);
}

void TT2KWindow::Paint(TDC& dc, bool, TRect&) {
    TRect title = TitleArea();
    int margin = Size(11);
    dc.FillRect(title, TBrush(Color(12)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    dc.SelectObject(FontManager::GetBig());
    TRect titleLine(margin, 0, title.right - margin, Size(0));
    dc.DrawText(m_sTitle, -1, titleLine, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(FontManager::GetNormal(0));
    dc.DrawText(m_sRightHeader, -1, titleLine, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(m_sSubtitle, -1, TRect(margin, Size(0), title.right - margin, title.bottom),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreObjects();
    {
        int saved = dc.SaveDC();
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
    dc.SelectObject(FontManager::GetSmall());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    int cell = bar.Width() / (kKeyCount + 1);
    for (int i = 0; i <= kKeyCount; ++i) {
        std::string enter = m_bValidVisible ? std::string("Entrée ") + kValidLabel : "";
        std::string text = i < kKeyCount ? GetKeyText(i) : enter;
        if (text.empty()) continue;
        TRect r(bar.left + i * cell, bar.top, bar.left + (i + 1) * cell, bar.bottom);
        dc.FrameRect(r.InflatedBy(-1, -2), TBrush(TColor::Gray));
        dc.DrawText(text, -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.RestoreObjects();
}

int TT2KWindow::RunUntilKey(const std::vector<int>& keys) {
    auto life = LifeToken();
    if (!Create()) return T2K_NO_KEY;
    HWND owner = GetParentH();
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    int key = T2K_NO_KEY;
    {
        rt::win::LoopScope loop("modal " + GetClassName(), GetHandle());
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (!*life) break;
            int k = getKey();
            if (std::find(keys.begin(), keys.end(), k) != keys.end()) {
                key = k;
                break;
            }
        }
    }
    if (ownerWasEnabled && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    if (*life) Destroy(0);
    return key;
}
