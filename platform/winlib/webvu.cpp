#include "winlib/webvu.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "win/key_rule.h"
#include "winlib/zone.h"

#include <algorithm>

namespace {
// Our line in place of a page that could not be shown (it did not load in time, or the process
// that showed it ended), and our line while a page is on its way.
constexpr long kPhrasePageNonAffichee = 999466;
constexpr long kPhrasePageEnChargement = 999740;
// The keys of the bar that are a screen's way out: F1 (back) and F7 (to the start).
constexpr int kWayOut[] = {0, 6};

bool SameBar(const TT2KWindow::KeyBarState& a, const TT2KWindow::KeyBarState& b) {
    for (int i = 0; i < TT2KWindow::kKeyCount; ++i)
        if (a.keys[i].id != b.keys[i].id || a.keys[i].label != b.keys[i].label ||
            a.keys[i].visible != b.keys[i].visible)
            return false;
    return a.validVisible == b.validVisible && a.validLabel == b.validLabel;
}
} // namespace

void PageOnScreen::Follow(rt::HtmlView& view) {
    view.SetShownListener([this](rt::HtmlShown shown) { Changed(shown); });
    Changed(view.Shown());
}

void PageOnScreen::Changed(rt::HtmlShown shown) {
    if (shown == m_eShown) return;
    m_eShown = shown;
    Apply();
    m_Window.refreshKeys();
    if (m_Then) m_Then();
}

bool PageOnScreen::TakesKey(UINT key) const {
    switch (m_eShown) {
    case rt::HtmlShown::OnItsWay:
    case rt::HtmlShown::GivenUp:
        return key == VK_F1 || key == VK_F7;
    default:
        return true;
    }
}

const char* PageOnScreen::WhyNotTaken() const {
    return m_eShown == rt::HtmlShown::GivenUp ? "its page was given up, it takes only its way out"
                                              : "its page is on its way";
}

void PageOnScreen::SayKeyNotTaken(UINT key) const { rt::win::SayKeyUnused(m_Window.GetHandle(), key, WhyNotTaken()); }

void PageOnScreen::SayClickNotTaken(POINT at) const {
    const bool aside = m_eShown == rt::HtmlShown::OnItsWay || m_eShown == rt::HtmlShown::GivenUp;
    rt::win::SayClickUnused(m_Window.GetHandle(), at, aside ? WhyNotTaken() : "the window takes no click");
}

void PageOnScreen::BeforePaint() { Apply(); }

void PageOnScreen::Apply() {
    // A work said on the screen (a read of the vehicle) holds the bar while it runs; the page's
    // state is put up again once it ended, from the screen's own bar it puts back.
    if (m_Window.IsWorkWaitShown()) return;
    const bool aside = m_eShown == rt::HtmlShown::OnItsWay || m_eShown == rt::HtmlShown::GivenUp;
    const TT2KWindow::KeyBarState now = m_Window.GetKeyBar();
    // The screen's own bar, or the one it put up meanwhile in place of ours.
    if (!m_bBarAside || !SameBar(now, m_oPut)) m_oKept = now;
    if (!aside) {
        if (m_bBarAside) PutBar(m_oKept);
        m_bBarAside = false;
        m_Window.SetOwnBarAside(std::nullopt);
        return;
    }
    m_bBarAside = true;
    m_Window.SetOwnBarAside(m_oKept);
    TT2KWindow::KeyBarState put;
    for (int position : kWayOut)
        put.keys[position] = m_oKept.keys[position];
    m_oPut = put;
    if (!SameBar(now, put)) PutBar(put);
}

void PageOnScreen::PutBar(const TT2KWindow::KeyBarState& bar) {
    // Set without drawing: the caller draws, or is drawing.
    m_Window.resetKeys();
    for (int i = 0; i < TT2KWindow::kKeyCount; ++i) {
        const TT2KWindow::BarKey& key = bar.keys[i];
        if (key.id >= 0)
            m_Window.setFKey(i, key.id, key.visible);
        else
            m_Window.setFTextKey(i, key.label, key.visible);
    }
    m_Window.affichageValid(bar.validVisible);
    m_Window.setValidLabel(bar.validLabel);
}

void PageOnScreen::AfterPaint(TDC& dc, const TRect& bar) const {
    // The work said on the screen has the bar meanwhile.
    if (m_eShown != rt::HtmlShown::OnItsWay || m_Window.IsWorkWaitShown()) return;
    // Beside the keys of the way out, which the bar keeps.
    TRect line = bar.InflatedBy(-winlib::Size(11), 0);
    for (const TT2KWindow::KeyCell& cell : m_Window.KeyBarLayout(dc))
        line.left = std::max(line.left, cell.rect.right + winlib::Size(11));
    if (line.left >= line.right) return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    dc.SelectObject(FontManager::GetNormal(1, 1));
    dc.DrawText(OurPhrase(kPhrasePageEnChargement, "Chargement de la page en cours..."), -1, line,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreFont();
}

void PageOnScreen::PaintGivenUpLine(TDC& dc, const TRect& area) {
    const int margin = winlib::Size(11);
    TRect text = area.InflatedBy(-2 * margin, -2 * margin);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(winlib::Color(30));
    dc.SelectObject(FontManager::GetNormal(1, 1));
    dc.DrawText(OurPhrase(kPhrasePageNonAffichee, "La page n'a pas pu être affichée."), -1, text,
                DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    dc.RestoreFont();
}

WrapperCtrlHtml::WrapperCtrlHtml() = default;

WrapperCtrlHtml::~WrapperCtrlHtml() = default;

int WrapperCtrlHtml::CreerCtrl(int x, int y, int largeur, int hauteur, HWND fenetre) {
    if (!fenetre || largeur <= 0 || hauteur <= 0) return 0;
    if (!m_pView) m_pView = rt::CreateHtmlView(fenetre);
    if (!m_pView) return 0;
    m_pView->Place(rt::CanvasRect{x, y, x + largeur, y + hauteur});
    return 1;
}

int WrapperCtrlHtml::OuvrirFichier(const std::string& page) {
    if (!m_pView || !m_pView->Open(page)) return 0;
    m_sFichier = page;
    return 1;
}

void WrapperCtrlHtml::AfficherCtrl() {
    // The view is a part of its window and shows with it.
}

void WrapperCtrlHtml::Refresh() {
    if (m_pView) m_pView->Reload();
}

void WrapperCtrlHtml::execScript(const std::string& script, const std::string& langage) {
    if (m_pView) m_pView->RunScript(script, langage);
}
