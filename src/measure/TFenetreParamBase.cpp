/*
 * Runs the windows of parameter rows: set-up lays out the rows and the key bar, then keys arrive
 * through ToucheFonctionEvent and new values through RecalculValeur. The two share m_bIsPlaying:
 * values are taken only while it is nonzero, printing only while it is 0, and a held arrow forces
 * it to 0 until the release. The window does not close itself; it writes the ending key through
 * m_pToucheSortie. The replay mode has to be set before SetupWindow, which chooses the keys from
 * it.
 */
#include "measure/TFenetreParamBase.h"

#include "measure/ParamWindowParts.h"

#include "runtime/debug.h"
#include "win/winuser.h"

namespace {
constexpr int kIdAscenseur = 216;
} // namespace

// --- TFenetreParamBase ---

TFenetreParamBase::TFenetreParamBase(TWindow* parent, const std::string& titre, const std::string& sousTitre,
                                     const char* nomTrace)
    : TT2KWindow(parent, titre, sousTitre), m_szNomTrace(nomTrace) {
    // Keeps the window's own painting from running over its child windows, such as the scroll bar.
    Attr.Style |= WS_CLIPCHILDREN;
}

void TFenetreParamBase::TraceEtape(const char* etape) const {
    if (!m_szNomTrace) return;
    OutputDebugStringA((std::string(m_szNomTrace) + "::" + etape + "\n").c_str());
}

void TFenetreParamBase::setIsPlaying(int playing) {
    if (m_szNomTrace)
        DebugStream::acqFlux(m_szNomTrace) << m_szNomTrace << "::setIsPlaying '" << playing << "'\n";
    m_bIsPlaying = playing;
}

void TFenetreParamBase::setRestitutionBase(int mode) {
    m_bRestitution = mode;
    // Only mode 1 starts stopped; another nonzero mode starts playing, although F2 is refused in
    // it as well.
    m_bIsPlaying = mode == 1 ? 0 : 1;
}

LRESULT TFenetreParamBase::KeyWhileBusy(UINT key) {
    // A function key counts only if its place on the bar is shown: VK_F5 - VK_F1 gives 4, which is
    // kToucheF5.
    const bool offered = (key >= VK_F1 && key <= VK_F12 && IsKeyVisible(static_cast<int>(key - VK_F1))) ||
                         (key == VK_RETURN && IsValidVisible()) || key == VK_UP || key == VK_DOWN;
    if (!offered) return rt::win::KeyDroppedWhileBusy;
    // Only the way out stops the read; every other key (F5 stores the values, Enter ends a
    // recording and stores it) acts once the read is over.
    if (key != VK_F1 && key != VK_F7) return rt::win::KeyWaitsForTheWork;
    // The key may open the confirmation of F7, during which the window can be destroyed, hence the
    // token. If the key variable is still 0 afterwards, as when F7 is refused, the read goes on.
    auto life = LifeToken();
    EvKeyDown(key, 1, 0);
    if (*life && m_pToucheSortie && *m_pToucheSortie != 0) return rt::win::KeyLeavesWhileBusy;
    return rt::win::KeyActedOnWhileBusy;
}

void TFenetreParamBase::RefreshEcran(TDC& dc) {
    TraceEtape("RefreshEcran");
    param_window::PaintWithoutFlicker(dc, GetClientRect(), getClientArea(),
                                      [this](TDC& memoire) { PaintZonePrincipale(memoire); });
}

// --- TFenetreLignesParam ---

template <class Ecran>
TFenetreLignesParam<Ecran>::TFenetreLignesParam(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                                                const std::string& sousTitre, const char* nomTrace)
    : TFenetreParamBase(parent, titre, sousTitre, nomTrace), m_oEcranParam(titre, sousTitre) {
    if (m_szNomTrace) TraceEtape(m_szNomTrace);
    setRestitution(0);
    m_oEcranParam.initParametres(params);
}

// The window owns its scroll bar. The derived destructors call Destroy(0) first, so the window is
// taken down before the bar is deleted here.
template <class Ecran> TFenetreLignesParam<Ecran>::~TFenetreLignesParam() { delete m_pAscenseur; }

// Also forgets an arrow still held, so that its release cannot bring back a refresh state saved
// under the previous mode.
template <class Ecran> void TFenetreLignesParam<Ecran>::setRestitution(int mode) {
    TraceEtape("setRestitution");
    setRestitutionBase(mode);
    m_bIsPlayingSauve = 0;
    m_bFlecheEnCours = 0;
}

template <class Ecran> bool TFenetreLignesParam<Ecran>::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnLButtonUp<&TFenetreLignesParam<Ecran>::EvLButtonUp>(),
    };
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

template <class Ecran> void TFenetreLignesParam<Ecran>::SetupWindow() {
    TraceEtape("SetupWindow");
    TT2KWindow::SetupWindow();
    TClientDC dc(GetHandle());
    TRect zone = getClientArea();
    // The first layout tells whether the rows need a scroll bar. If they do, the zone gives up the
    // bar's width and is laid out again: a right edge at 800 with a bar 17 wide becomes 783.
    m_oEcranParam.InitGeometrie(dc, zone);
    if (m_oEcranParam.getBesoinAscenseur()) {
        zone.right -= GetSystemMetrics(SM_CXVSCROLL);
        m_oEcranParam.InitGeometrie(dc, zone);
    }
    DessineZoneHaute(dc, true);
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    if (m_bRestitution != 0) {
        affichagePrint(1);
    } else {
        PrepareLecture();
        setFKey(kToucheF5, kLibelleSauve, 1);
    }
    // The test on the pointer keeps a second set-up from creating another bar. Positions are row
    // indexes, so 12 rows give the range 0 to 11.
    if (!m_pAscenseur && m_oEcranParam.getBesoinAscenseur()) {
        TRect r;
        m_oEcranParam.getRectAscenseur(r);
        m_pAscenseur = new TT2KScrollBar(this, kIdAscenseur, r.right, r.top, r.Width(), r.Height());
        m_pAscenseur->Create();
        m_pAscenseur->SetRange(0, m_oEcranParam.getNbParam() - 1);
        m_pAscenseur->SetPosition(0);
        m_pAscenseur->ShowWindow(SW_SHOW);
    }
}

template <class Ecran> void TFenetreLignesParam<Ecran>::PrepareLecture() { setFKey(kToucheF2, kLibellePause, 1); }

// Enter takes the same path as the function keys, so it reaches the owner as VK_RETURN.
template <class Ecran> void TFenetreLignesParam<Ecran>::ValidEvent() { ToucheFonctionEvent(VK_RETURN); }

template <class Ecran> void TFenetreLignesParam<Ecran>::ToucheFonctionEvent(int key) {
    TraceEtape("ToucheFonctionEvent");
    switch (key) {
    case VK_RETURN:
    case VK_F1:
        if (m_pToucheSortie) *m_pToucheSortie = key;
        return;
    case VK_F2:
        if (m_bRestitution) return;
        m_bIsPlaying = m_bIsPlaying ? 0 : 1;
        if (!m_bIsPlaying) {
            setFKey(kToucheF2, kLibelleLecture, 1);
            affichagePrint(1);
        } else {
            setFKey(kToucheF2, kLibellePause, 1);
            affichagePrint(0);
        }
        refreshKeys();
        return;
    case VK_F7: {
        if (!m_pToucheSortie) return;
        // The window may be destroyed while the question is open; the token is therefore tested
        // before the key is written.
        auto life = LifeToken();
        int confirme = confirmGetBack();
        if (*life && confirme) *m_pToucheSortie = static_cast<int>(VK_F7);
        return;
    }
    case VK_F8:
        if (m_bIsPlaying == 0) Imprime();
        return;
    default:
        AutreTouche(key);
        return;
    }
}

template <class Ecran> void TFenetreLignesParam<Ecran>::Imprime() {
    param_window::PrintScreen(*this, m_oEcranParam);
}

template <class Ecran> void TFenetreLignesParam<Ecran>::Deplace(int sens) {
    // Zero means that the active row did not move: the refresh is not paused and nothing is
    // redrawn.
    int bouge = sens == 0 ? m_oEcranParam.ParamPrecedent() : m_oEcranParam.ParamSuivant();
    if (!bouge) return;
    // A held arrow repeats this call, and only the first one may save the state. Saving again on
    // the second would store the 0 just written, and the release would leave the window paused.
    if (!m_bFlecheEnCours) {
        m_bFlecheEnCours = 1;
        m_bIsPlayingSauve = m_bIsPlaying;
        m_bIsPlaying = 0;
    }
    TClientDC dc(GetHandle());
    // With drawing type 2 the frame alone moves, and the zone above is told of it; otherwise the
    // whole main zone is painted again.
    if (m_oEcranParam.getTypeDessin() == 2) {
        m_oEcranParam.MoveCadre(dc, sens);
        ApresMoveCadre(dc);
    } else {
        RefreshEcran(dc);
    }
    if (m_pAscenseur) m_pAscenseur->DeltaPos(sens == 0 ? -1 : 1);
}

template <class Ecran> void TFenetreLignesParam<Ecran>::FlecheHauteDownEvent(int) {
    TraceEtape("FlecheHauteDownEvent");
    Deplace(0);
}

template <class Ecran> void TFenetreLignesParam<Ecran>::FlecheBasseDownEvent(int) {
    TraceEtape("FlecheBasseDownEvent");
    Deplace(1);
}

template <class Ecran> void TFenetreLignesParam<Ecran>::FinFleche() {
    // In replay the release restores nothing, so the refresh stays stopped.
    if (m_bRestitution) return;
    // Only a press that paused the refresh gives the saved state back.
    if (!m_bFlecheEnCours) return;
    m_bFlecheEnCours = 0;
    m_bIsPlaying = m_bIsPlayingSauve;
}

template <class Ecran> void TFenetreLignesParam<Ecran>::FlecheHauteUpEvent() {
    TraceEtape("FlecheHauteUpEvent");
    FinFleche();
}

template <class Ecran> void TFenetreLignesParam<Ecran>::FlecheBasseUpEvent() {
    TraceEtape("FlecheBasseUpEvent");
    FinFleche();
}

template <class Ecran> void TFenetreLignesParam<Ecran>::PaintZonePrincipale(TDC& dc) {
    TraceEtape("PaintZonePrincipale");
    // The background goes first because it covers the client area; the rows and the zone above
    // them are then drawn on it.
    param_window::PaintBackground(dc, GetClientRect());
    m_oEcranParam.setTypeDessin(0);
    m_oEcranParam.DessineEcran(dc);
    DessineZoneHaute(dc, false);
}

template <class Ecran> void TFenetreLignesParam<Ecran>::RecalculValeur(const TTabParamIHM& nouveaux) {
    TraceEtape("RecalculValeur");
    // Values that arrive during a pause are dropped, not queued; after a resume the screen catches
    // up at the next call.
    if (m_bIsPlaying == 0) return;
    if (m_szNomTrace) OutputDebugStringA("avec isPlaying\n");
    if (GetHandle()) {
        TClientDC dc(GetHandle());
        if (m_oEcranParam.MajValeurs(nouveaux, dc) == 1) RefreshEcran(dc);
    }
    // In mode 1 a refresh allowed by setIsPlaying(1) serves for one call, then the values are
    // fixed again.
    if (m_bRestitution == 1) m_bIsPlaying = 0;
}

template <class Ecran> void TFenetreLignesParam<Ecran>::EvLButtonUp(UINT, const TPoint& point) {
    DefaultProcessing();
    if (m_szNomTrace)
        DebugStream::acqFlux(m_szNomTrace) << m_szNomTrace << "::EvLButtonUp y=" << point.y
                                           << " actif=" << m_oEcranParam.getParamActif() << "\n";
    param_window::ClickOnRow(*this, m_oEcranParam, point);
}

// The template's bodies are visible only here, and the header declares both instantiations extern.
// A window over another screen type needs its own line here, or it will not link.
template class TFenetreLignesParam<TEcranParam>;
template class TFenetreLignesParam<TEcranParam2>;
