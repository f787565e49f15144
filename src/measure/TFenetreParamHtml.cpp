/*
 * Shows live values on an HTML page and times their recording. F2 starts a timer that moves the
 * progress bar; a second F2 or the end of the period goes through Terminer, which hands VK_RETURN
 * to the owner. Typed keys first pass PrendTouche, which consults the page once it is given up.
 * While m_bGardeFocus is 1 the window takes back a lost focus, so the ways out clear it. The
 * recording flag is held both here and in CGestionMPM, and the order in which they change matters.
 */
#include "measure/TFenetreParamHtml.h"

#include "base/CProgBar.h"
#include "base/DebugPrintf.h"
#include "forms/globaldata.h"
#include "measure/CGestionMPM.h"
#include "measure/ParamWindowParts.h"
#include "measure/TEcranParam.h"
#include "phrases/phrases.h"
#include "win/winuser.h"

#include <cassert>

namespace {

constexpr int kLibelleEnregistrer = 51;
constexpr int kLibelleArreter = 52;
constexpr const char* kAideAttente = "@P142968-THESAU@\\*F2";
constexpr const char* kAideEnregistrement = "@P124398-THESAU";
constexpr UINT kReprendreFocus = WM_USER + 0x7A1;
// Our help while the live page is not on the screen (on its way, or given up): what the bar offers
// then.
constexpr long kPhraseAideSansPage = 999795;

CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Taille(int tag) { return Gdi()->getSize(tag); }

} // namespace

TFenetreParamHtml::TFenetreParamHtml(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                                     const std::string& sousTitre)
    : TFenetreParamBase(parent, titre, sousTitre), m_oEcranParamHtml(titre, sousTitre) {
    m_bGardeFocus = 1;
    setRestitution(0);
    m_bEnregistrement = 0;
    // setRestitution(0) has just set this to 1; the window starts stopped instead, and
    // RecalculValeur does nothing until setIsPlaying(1).
    m_bIsPlaying = 0;
    m_oEcranParamHtml.initParametres(params);
    // The help text depends on the state of the page, so it is drawn again at each change
    // reported. AfficherAide returns when there is no window yet.
    m_oPage.OnChange([this] { AfficherAide(); });
}

// Destroyed while this class is still whole, so that a ChildRemoved call made meanwhile reaches
// the override below.
TFenetreParamHtml::~TFenetreParamHtml() { Destroy(0); }

void TFenetreParamHtml::ChildRemoved(TWindow* child) {
    // Once the bar is gone the pointer must be null, as the recording and the timer test it before
    // they use the bar.
    if (child == m_pBarre) m_pBarre = nullptr;
    TT2KWindow::ChildRemoved(child);
}

void TFenetreParamHtml::setTitre(const std::string& titre, int idEcran, const std::string& codeTitre) {
    m_oEcranParamHtml.setTitre(titre, idEcran, codeTitre);
}

void TFenetreParamHtml::setRestitution(int mode) { setRestitutionBase(mode); }

bool TFenetreParamHtml::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnKeyDown<&TFenetreParamHtml::EvKeyDown>(),
        OnKeyUp<&TFenetreParamHtml::EvKeyUp>(),
        OnLButtonUp<&TFenetreParamHtml::EvLButtonUp>(),
        OnTimer<&TFenetreParamHtml::EvTimer>(),
        OnKillFocus<&TFenetreParamHtml::EvKillFocus>(),
        OnMessage<kReprendreFocus, &TFenetreParamHtml::EvReprendreFocus>(),
    };
    return SearchTable(table, info) || TFenetreParamBase::Find(info);
}

// A key typed on the page still on its way is the queue's to drop, save its way out, which the
// queue lets by; the keys the program gives the window itself (the acquisition's) still act. The
// page given up takes only its way out.
bool TFenetreParamHtml::PrendTouche(UINT key) const { return !m_oPage.GivenUp() || m_oPage.TakesKey(key); }

std::string TFenetreParamHtml::SourceAide() const {
    // The stored help is left untouched, so it comes back by itself once the page is shown.
    const rt::HtmlShown page = m_oPage.Shown();
    if (page == rt::HtmlShown::OnItsWay || page == rt::HtmlShown::GivenUp)
        return OurPhrase(kPhraseAideSansPage, "Tant que la page n'est pas affichée, seules les touches F1 et F7 sont "
                                              "proposées.");
    return m_strSourceAide;
}

void TFenetreParamHtml::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    if (PrendTouche(key))
        TT2KWindow::EvKeyDown(key, repeat, flags);
    else
        m_oPage.SayKeyNotTaken(key);
}

void TFenetreParamHtml::EvKeyUp(UINT key, UINT repeat, UINT flags) {
    if (PrendTouche(key)) TT2KWindow::EvKeyUp(key, repeat, flags);
}

LRESULT TFenetreParamHtml::KeyWhileBusy(UINT key) {
    // Tested before the shared rule, which would keep an offered key such as F2 waiting and act on
    // it after the read.
    if (!PrendTouche(key)) return rt::win::KeyDroppedWhileBusy;
    return TFenetreParamBase::KeyWhileBusy(key);
}

void TFenetreParamHtml::Paint(TDC& dc, bool erase, TRect& rect) {
    m_oPage.BeforePaint();
    TFenetreParamBase::Paint(dc, erase, rect);
    m_oPage.AfterPaint(dc, KeyBarArea());
}

void TFenetreParamHtml::SetupWindow() {
    TT2KWindow::SetupWindow();
    TClientDC dc(GetHandle());
    const TRect client = getClientArea();
    // The bar lies along the bottom of the inset client area, its top derived from its bottom.
    // With a client bottom of 600, a vertical inset of 10 and a height of 20, it runs from 570 to
    // 590.
    m_rectBarre = client.InflatedBy(-Taille(29), -Taille(30));
    m_rectBarre.right -= Taille(31);
    m_rectBarre.top = m_rectBarre.bottom - Taille(19);
    m_oEcranParamHtml.InitGeometrie(dc, client);
    m_strSourceAide = kAideAttente;
    m_oEcranParamHtml.ShowHelpMessage(dc, SourceAide());
    m_oEcranParamHtml.ShowHtmlZone(dc, GetHandle());
    // Asked for after ShowHtmlZone, and followed only if there is a view.
    if (rt::HtmlView* vue = m_oEcranParamHtml.getCtrlHtml().Vue()) m_oPage.Follow(*vue);
    // Created once and left hidden; DemarrerEnregistrement shows it.
    if (!m_pBarre) {
        m_pBarre = new CProgBar(this, kIdBarre, m_rectBarre.left, m_rectBarre.top, m_rectBarre.Width(),
                                m_rectBarre.Height(), Gdi()->getTColor(14), 1);
        m_pBarre->SetBarColor(Gdi()->getTColor(13));
        m_pBarre->SetShowText(1);
        m_pBarre->SetTimeFormat(1);
        m_pBarre->Create();
        m_pBarre->SetBkgndColor(Gdi()->getTColor(14));
        m_pBarre->ShowWindow(SW_HIDE);
    }
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    setFKey(kToucheF2, kLibelleEnregistrer, 1);
    affichageValid(0);
    refreshKeys();
}

void TFenetreParamHtml::AfficherAide() {
    if (!GetHandle()) return;
    TClientDC dc(GetHandle());
    m_oEcranParamHtml.ShowHelpMessage(dc, SourceAide());
}

void TFenetreParamHtml::ToucheFonctionEvent(int key) {
    switch (key) {
    case VK_F1:
        if (m_pToucheSortie) {
            *m_pToucheSortie = static_cast<int>(VK_F1);
            CGestionMPM::getInstance()->DeleteMpmLogger();
        }
        m_bGardeFocus = 0;
        return;
    case VK_F2: {
        if (m_bRestitution != 0) return;
        m_bEnregistrement = m_bEnregistrement ? 0 : 1;
        if (m_bEnregistrement) {
            setFKey(kToucheF2, kLibelleArreter, 1);
            DemarrerEnregistrement();
            m_strSourceAide = kAideEnregistrement;
            AfficherAide();
        } else {
            setFKey(kToucheF2, kLibelleEnregistrer, 1);
            Terminer();
        }
        // Copied after Terminer on a stop: Terminer must still find the manager's flag set, or it
        // would neither send the final values nor mark the end of the graph.
        CGestionMPM::getInstance()->m_bEnregistrement = m_bEnregistrement;
        refreshKeys();
        return;
    }
    case VK_F7: {
        if (!m_pToucheSortie) return;
        // Cleared before the question is asked, otherwise EvKillFocus would pull the focus back
        // from it. A refusal sets it again and takes the focus back.
        m_bGardeFocus = 0;
        auto life = LifeToken();
        const int confirme = confirmGetBack();
        // Once the window is destroyed no member may be touched, not even the focus flag.
        if (!*life) return;
        if (confirme) {
            *m_pToucheSortie = static_cast<int>(VK_F7);
            // Leaving the diagnosis cuts the recording under way: what was measured is kept.
            CGestionMPM::getInstance()->StockerEnregistrementInterrompu();
        } else {
            m_bGardeFocus = 1;
            SetFocus();
        }
        return;
    }
    default:
        return;
    }
}

void TFenetreParamHtml::ValidEvent() {
    if (IsValidVisible()) Terminer();
}

void TFenetreParamHtml::Terminer() {
    assert(m_pToucheSortie != nullptr && "m_pToucheSortie != NULL");
    // The values at the recording's end are those it stored.
    if (CGestionMPM::getInstance()->m_bEnregistrement) {
        m_oEcranParamHtml.TexteTrace().Envoie();
        MarquerEnregistrement(kPhraseFinGraphique);
    }
    // The assertion disappears when NDEBUG is defined, so the pointer is tested again here.
    if (m_pToucheSortie) *m_pToucheSortie = static_cast<int>(VK_RETURN);
    m_bGardeFocus = 0;
}

void TFenetreParamHtml::DemarrerEnregistrement() {
    CGestionMPM* gestion = CGestionMPM::getInstance();
    gestion->DaterEnregistrement();
    // Holds the seconds already shown on the bar. It restarts with the bar's position, since
    // EvTimer only adds the difference.
    m_lSecondes = 0;
    if (m_pBarre) {
        m_pBarre->SetRange(gestion->m_lPeriode);
        m_pBarre->SetTicks(10);
        m_pBarre->SetPosition(0);
    }
    // Copied at the start, so that a later change in the manager does not move the end of the
    // recording under way.
    m_lPeriode = gestion->m_lPeriode;
    MarquerEnregistrement(kPhraseDebutGraphique);
    DemarrerTimer();
    if (m_pBarre) m_pBarre->ShowWindow(SW_SHOW);
}

void TFenetreParamHtml::DemarrerTimer() {
    SetTimer(kTimerEnregistrement, 1000);
    m_dwDebut = GetTickCount();
}

void TFenetreParamHtml::EvTimer(UINT id) {
    if (id != kTimerEnregistrement) return;
    // Stopped at each tick and armed again only while the period lasts, so Terminer is not
    // followed by a new tick.
    KillTimer(kTimerEnregistrement);
    // Time is measured from the start, not counted in ticks, so a late tick catches up: at 3400 ms
    // the result is 3, and if 1 was already shown the bar moves by 2. The unsigned subtraction
    // stays right when the tick counter wraps to zero.
    const uint32_t secondes = (GetTickCount() - m_dwDebut) / 1000u;
    if (m_pBarre) m_pBarre->StepBy(static_cast<int>(secondes) - m_lSecondes, 1);
    m_lSecondes = static_cast<int32_t>(secondes);
    DebugPrintf("TFenetreParamHtml::EvTimer %ld / %ld\n", static_cast<long>(m_lSecondes),
                static_cast<long>(m_lPeriode));
    // With a period of 60, a tick at 59.9 s gives 59 and arms another; one at 60.9 s gives 60 and
    // ends the recording. A period of 0 ends at the first tick.
    if (static_cast<int32_t>(secondes) >= m_lPeriode)
        Terminer();
    else
        SetTimer(kTimerEnregistrement, 1000);
}

void TFenetreParamHtml::EvKillFocus(HWND nouveau) {
    DefaultProcessing();
    // Taken back once the focus change is over.
    if (nouveau != GetHandle() && m_bGardeFocus == 1) PostMessageA(kReprendreFocus);
}

LRESULT TFenetreParamHtml::EvReprendreFocus(WPARAM, LPARAM) {
    // Tested again because the window may have begun to end, or been hidden or disabled, since the
    // message was posted.
    if (m_bGardeFocus == 1 && IsWindowVisible() && IsWindowEnabled()) SetFocus();
    return 0;
}

void TFenetreParamHtml::EvLButtonUp(UINT, const TPoint& point) {
    DefaultProcessing();
    m_oPage.SayClickNotTaken(point);
}

void TFenetreParamHtml::RecalculValeur(const TTabParamIHM& nouveaux) {
    if (!m_bIsPlaying) return;
    if (GetHandle()) {
        TClientDC dc(GetHandle());
        if (m_oEcranParamHtml.MajValeurs(nouveaux) == 1) RefreshEcran(dc);
    } else {
        // Without a window the values still go to the screen object; only the redraw is left out.
        m_oEcranParamHtml.MajValeurs(nouveaux);
    }
    if (m_bRestitution == 1) m_bIsPlaying = 0;
}

void TFenetreParamHtml::PaintZonePrincipale(TDC& dc) {
    param_window::PaintBackground(dc, GetClientRect());
    m_oEcranParamHtml.ShowHelpMessage(dc, SourceAide());
    // Painted last, so that the background does not cover the line standing in the page's place.
    if (m_oPage.GivenUp()) PageOnScreen::PaintGivenUpLine(dc, m_oEcranParamHtml.getRectHtml());
}
