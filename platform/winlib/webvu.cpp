#include "winlib/webvu.h"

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
