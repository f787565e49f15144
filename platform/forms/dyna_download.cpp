/*
 * Shows download progress in one shared window that free functions open, update and close. The
 * global pointer is the only link between them: while it is null, progress and closing-text calls
 * do nothing. The setters store the new state and ask for a repaint, and the paint method draws
 * everything from that state.
 */
#include "forms/dyna_download.h"

#include "forms/globaldata.h"

#include <algorithm>

namespace {

TFenetreTelechargementDyna* g_pFenetre = nullptr;

int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

constexpr int kLargeur = 480;
constexpr int kHauteur = 220;
constexpr int kHauteurBarre = 24;

} // namespace

TFenetreTelechargementDyna::TFenetreTelechargementDyna(const std::string& titre) : TT2KWindow(nullptr, titre, "") {
    Attr.W = kLargeur;
    Attr.H = kHauteur;
    // Centres the box on the primary screen: at a width of 1920, X is (1920 - 480) / 2 = 720.
    Attr.X = (GetSystemMetrics(SM_CXSCREEN) - kLargeur) / 2;
    Attr.Y = (GetSystemMetrics(SM_CYSCREEN) - kHauteur) / 2;
}

void TFenetreTelechargementDyna::SetProgression(int pourcentage) {
    m_iProgression = std::clamp(pourcentage, 0, 100);
    // No background erase is needed, because the paint method fills the whole client area itself.
    // Without a handle the value is just kept for the first paint.
    if (GetHandle()) InvalidateRect(getClientArea(), false);
}

void TFenetreTelechargementDyna::SetFin(const std::string& texte) {
    m_iProgression = 100;
    m_sFin = texte;
    if (GetHandle()) InvalidateRect(getClientArea(), true);
}

void TFenetreTelechargementDyna::PaintZonePrincipale(TDC& dc) {
    TRect area = getClientArea();
    dc.FillRect(area, TBrush(Color(3)));
    const int margin = Size(11);
    TRect bar(area.left + margin, area.top + margin, area.right - margin, area.top + margin + kHauteurBarre);
    dc.FrameRect(bar, TBrush(Color(30)));
    TRect inner = bar.InflatedBy(-2, -2);
    dc.FillRect(inner, TBrush(TColor(0xFFFFFF)));
    TRect filled = inner;
    // The multiplication comes before the division to keep the integer result exact enough: a
    // width of 400 at 25 gives 100 pixels, where 25 / 100 alone would give 0.
    filled.right = inner.left + inner.Width() * m_iProgression / 100;
    if (filled.right > filled.left) dc.FillRect(filled, TBrush(Color(7)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    dc.SelectObject(FontManager::GetNormal(1));
    TRect percent(bar.left, bar.bottom + margin / 2, bar.right, bar.bottom + margin / 2 + kHauteurBarre);
    dc.DrawText(std::to_string(m_iProgression) + " %", -1, percent, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!m_sFin.empty()) {
        dc.SelectObject(FontManager::GetNormal(0));
        TRect fin(area.left + margin, percent.bottom + margin / 2, area.right - margin, area.bottom - margin);
        dc.DrawText(m_sFin, -1, fin, DT_WORDBREAK | DT_NOPREFIX);
    }
    dc.RestoreFont();
}

TFenetreTelechargementDyna* GetFenetreTelechargementDyna() { return g_pFenetre; }

void OuvrirFenetreTelechargementDyna(const char* titre) {
    const std::string texte = titre ? titre : "";
    if (g_pFenetre && g_pFenetre->IsWindow()) {
        g_pFenetre->SetTitles(texte, "");
        // SetFin also sets the bar to 100, so SetProgression(0) has to come after it.
        g_pFenetre->SetFin("");
        g_pFenetre->SetProgression(0);
        return;
    }
    // An object may remain whose window is gone; it is freed before the pointer is replaced.
    delete g_pFenetre;
    g_pFenetre = new TFenetreTelechargementDyna(texte);
    if (!g_pFenetre->Create()) {
        // Closing resets the pointer, so later progress calls find no window and return.
        FermerFenetreTelechargementDyna();
        return;
    }
    // Raised to the top without activation, so the window in use keeps the keyboard.
    g_pFenetre->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints at once instead of waiting for the next pass of a message loop.
    g_pFenetre->UpdateWindow();
}

void ProgressionTelechargementDyna(int pourcentage) {
    if (g_pFenetre) g_pFenetre->SetProgression(pourcentage);
}

void FinTelechargementDyna(const char* texte) {
    if (g_pFenetre) g_pFenetre->SetFin(texte ? texte : "");
}

void FermerFenetreTelechargementDyna() {
    TFenetreTelechargementDyna* fenetre = g_pFenetre;
    // The pointer is cleared before the delete, so code reached during destruction already sees no
    // open window.
    g_pFenetre = nullptr;
    delete fenetre;
}
