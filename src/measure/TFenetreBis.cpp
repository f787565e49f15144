#include "measure/TFenetreBis.h"

#include "measure/ParamWindowParts.h"

#include "forms/globaldata.h"
#include "forms/print.h"
#include "framework/application.h"
#include "runtime/debug.h"
#include "winlib/textwindow.h"

#include <algorithm>

namespace {
void Trace(const char* texte) { OutputDebugStringA(texte); }

constexpr int kToucheF2 = 1;
constexpr int kToucheF5 = 4;
constexpr int kLibelleAideBoite = 12;
constexpr int kLibelleSauve = 14;
constexpr int kLibellePause = 20;
constexpr int kIdAscenseur = 216;
constexpr int kTouchesAide = 5;
} // namespace

TFenetreBis::TFenetreBis(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                         const std::string& sousTitre)
    : TT2KWindow(parent, titre, sousTitre), m_oEcranParam(titre, sousTitre) {
    Trace("TFenetreBis::TFenetreBis\n");
    Attr.Style |= WS_CLIPCHILDREN;
    setRestitution(0);
    m_oEcranParam.initParametres(params);
    setFKey(kToucheF5, kLibelleAideBoite, 1);
}

TFenetreBis::~TFenetreBis() {
    Trace("TFenetreBis::~TFenetreBis\n");
    Destroy(0);
    delete m_pAscenseur;
}

void TFenetreBis::setTitre(const std::string& titre, int idEcran) {
    Trace("TFenetreBis::setTitre\n");
    m_oEcranParam.setTitre(titre, idEcran);
}

void TFenetreBis::setRestitution(int mode) {
    Trace("TFenetreBis::setRestitution\n");
    m_bRestitution = mode;
    m_bIsPlaying = mode == 1 ? 0 : 1;
    m_bIsPlayingSauve = 0;
    m_bFlecheEnCours = 0;
}

void TFenetreBis::setIsPlaying(int playing) {
    DebugStream::acqFlux("TFenetreBis") << "TFenetreBis::setIsPlaying '" << playing << "'\n";
    m_bIsPlaying = playing;
}

bool TFenetreBis::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnLButtonUp<&TFenetreBis::EvLButtonUp>(),
    };
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void TFenetreBis::SetupWindow() {
    Trace("TFenetreBis::SetupWindow\n");
    TT2KWindow::SetupWindow();
    TClientDC dc(GetHandle());
    TRect zone = getClientArea();
    m_oEcranParam.InitGeometrie(dc, zone);
    if (m_oEcranParam.getBesoinAscenseur()) {
        zone.right -= GetSystemMetrics(SM_CXVSCROLL);
        m_oEcranParam.InitGeometrie(dc, zone);
    }
    m_oEcranParam.DessineEntete(dc, m_strTexteEntete);
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    if (m_bRestitution != 0) {
        affichagePrint(1);
    } else {
        setFKey(kToucheF2, kLibellePause, 1);
        setFKey(kToucheF5, kLibelleSauve, 1);
    }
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

void TFenetreBis::ValidEvent() { ToucheFonctionEvent(VK_RETURN); }

void TFenetreBis::ToucheFonctionEvent(int key) {
    Trace("TFenetreBis::ToucheFonctionEvent\n");
    switch (key) {
    case 13:
    case 112:
        if (m_pToucheSortie) *m_pToucheSortie = key;
        return;
    case 113:
        if (m_bRestitution) return;
        m_bIsPlaying = m_bIsPlaying ? 0 : 1;
        if (!m_bIsPlaying) {
            setFKey(kToucheF2, 22, 1);
            affichagePrint(1);
        } else {
            setFKey(kToucheF2, kLibellePause, 1);
            affichagePrint(0);
        }
        refreshKeys();
        return;
    case 116: {
        auto life = LifeToken();
        MessageBoxT2K(nullptr, "", "", m_strAide2, m_strAide1, "", kTouchesAide, "", -1);
        if (*life && m_pToucheSortie) *m_pToucheSortie = 13;
        return;
    }
    case 118: {
        if (!m_pToucheSortie) return;
        auto life = LifeToken();
        int confirme = confirmGetBack();
        if (*life && confirme) *m_pToucheSortie = 118;
        return;
    }
    case 119:
        if (m_bIsPlaying == 0) Imprime();
        return;
    default:
        return;
    }
}

void TFenetreBis::Imprime() { param_window::PrintScreen(*this, m_oEcranParam); }

void TFenetreBis::Deplace(int sens) {
    int bouge = sens == 0 ? m_oEcranParam.ParamPrecedent() : m_oEcranParam.ParamSuivant();
    if (!bouge) return;
    if (!m_bFlecheEnCours) {
        m_bFlecheEnCours = 1;
        m_bIsPlayingSauve = m_bIsPlaying;
        m_bIsPlaying = 0;
    }
    TClientDC dc(GetHandle());
    if (m_oEcranParam.getTypeDessin() == 2)
        m_oEcranParam.MoveCadre(dc, sens);
    else
        RefreshEcran(dc);
    if (m_pAscenseur) m_pAscenseur->DeltaPos(sens == 0 ? -1 : 1);
}

void TFenetreBis::FlecheHauteDownEvent(int) {
    Trace("TFenetreBis::FlecheHauteDownEvent\n");
    Deplace(0);
}
void TFenetreBis::FlecheBasseDownEvent(int) {
    Trace("TFenetreBis::FlecheBasseDownEvent\n");
    Deplace(1);
}

void TFenetreBis::FinFleche() {
    if (m_bRestitution) return;
    if (!m_bFlecheEnCours) return;
    m_bFlecheEnCours = 0;
    m_bIsPlaying = m_bIsPlayingSauve;
}

void TFenetreBis::FlecheHauteUpEvent() {
    Trace("TFenetreBis::FlecheHauteUpEvent\n");
    FinFleche();
}
void TFenetreBis::FlecheBasseUpEvent() {
    Trace("TFenetreBis::FlecheBasseUpEvent\n");
    FinFleche();
}

void TFenetreBis::PaintZonePrincipale(TDC& dc) {
    Trace("TFenetreBis::PaintZonePrincipale\n");
    param_window::PaintBackground(dc, GetClientRect());
    m_oEcranParam.setTypeDessin(0);
    m_oEcranParam.DessineEcran(dc);
    m_oEcranParam.DessineEntete(dc, m_strTexteEntete);
}

void TFenetreBis::RefreshEcran(TDC& dc) {
    Trace("TFenetreBis::RefreshEcran\n");
    param_window::PaintWithoutFlicker(dc, GetClientRect(), getClientArea(),
                                      [this](TDC& memoire) { PaintZonePrincipale(memoire); });
}

void TFenetreBis::RecalculValeur(const TTabParamIHM& nouveaux) {
    Trace("TFenetreBis::RecalculValeur\n");
    if (m_bIsPlaying == 0) return;
    Trace("avec isPlaying\n");
    if (GetHandle()) {
        TClientDC dc(GetHandle());
        if (m_oEcranParam.MajValeurs(nouveaux, dc) == 1) RefreshEcran(dc);
    }
    if (m_bRestitution == 1) m_bIsPlaying = 0;
}

void TFenetreBis::EvLButtonUp(UINT, const TPoint& point) {
    DefaultProcessing();
    DebugStream::acqFlux("TFenetreBis") << "TFenetreBis::EvLButtonUp y=" << point.y
                                        << " actif=" << m_oEcranParam.getParamActif() << "\n";
    param_window::ClickOnRow(*this, m_oEcranParam, point);
}
