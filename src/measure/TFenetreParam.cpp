#include "measure/TFenetreParam.h"

#include "measure/ParamWindowParts.h"

#include "base/DebugPrintf.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "framework/application.h"

namespace {

constexpr int kToucheF2 = 1;
constexpr int kToucheF3 = 2;
constexpr int kToucheF5 = 4;
constexpr int kToucheF8 = 7;
constexpr int kLibelleSauve = 14;
constexpr int kLibelleAideSuite = 17;
constexpr int kLibellePause = 20;
constexpr int kLibelleLecture = 22;
constexpr int kIdAscenseur = 216;
} // namespace

TFenetreParam::TFenetreParam(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                             const std::string& sousTitre)
    : TT2KWindow(parent, titre, sousTitre), m_oEcranParam(titre, sousTitre) {
    Attr.Style |= WS_CLIPCHILDREN;
    setRestitution(0);
    m_oEcranParam.initParametres(params);
}

TFenetreParam::~TFenetreParam() {
    Destroy(0);
    delete m_pAscenseur;
}

void TFenetreParam::setTitre(const std::string& titre, int idEcran, const std::string& codeTitre) {
    m_oEcranParam.setTitre(titre, idEcran, codeTitre);
}

void TFenetreParam::setRestitution(int mode) {
    m_bRestitution = mode;
    m_bIsPlaying = mode == 1 ? 0 : 1;
    m_bIsPlayingSauve = 0;
    m_bFlecheEnCours = 0;
}

bool TFenetreParam::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnLButtonUp<&TFenetreParam::EvLButtonUp>(),
    };
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void TFenetreParam::SetupWindow() {
    TT2KWindow::SetupWindow();
    TClientDC dc(GetHandle());
    TRect zone = getClientArea();
    m_oEcranParam.InitGeometrie(dc, zone);
    if (m_oEcranParam.getBesoinAscenseur()) {
        zone.right -= GetSystemMetrics(SM_CXVSCROLL);
        m_oEcranParam.InitGeometrie(dc, zone);
    }
    m_nLigneAide = 0;
    m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 1, AvecBuffers(), 1);
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    setFKey(kToucheF3, kLibelleAideSuite, m_bAideTropLongue);
    if (m_bRestitution != 0) {
        affichagePrint(1);
    } else {
        DebugPrintf("TFenetreParam::SetupWindow OpenPause=%d\n", m_bOpenPause);
        if (m_bOpenPause) {
            m_bIsPlaying = 0;
            setFKey(kToucheF2, kLibelleLecture, 1);
            affichagePrint(1);
        } else {
            setFKey(kToucheF2, kLibellePause, 1);
        }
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

void TFenetreParam::SuitAide(int avant) {
    if (avant == m_bAideTropLongue) return;
    setKeyVisible(kToucheF3, m_bAideTropLongue);
    refreshKeys();
}

void TFenetreParam::ValidEvent() { ToucheFonctionEvent(VK_RETURN); }

void TFenetreParam::ToucheFonctionEvent(int key) {
    switch (key) {
    case 13:
    case 112:
        if (m_pToucheSortie) *m_pToucheSortie = key;
        return;
    case 113:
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
    case 114: {
        if (m_bAideTropLongue != 1) return;
        TClientDC dc(GetHandle());
        int avant = m_bAideTropLongue;
        m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 0, AvecBuffers(), 1);
        SuitAide(avant);
        return;
    }
    case 116:
        if (!m_bRestitution) Sauve();
        return;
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

void TFenetreParam::Sauve() {
    TEvVisuBufferTEP& slots = m_oEcranParam.getVisuBuffer();
    int slot = 0;
    if (!slots.GetFirstFreeBuffer(slot)) return;
    std::string param, donnees;
    if (!slots.ChargerNomsSauveEcran(param, donnees, slot)) return;
    if (!m_oEcranParam.SauveEcranMPMSurFichier(param.c_str(), donnees.c_str())) return;
    slots.SaveGeneralData(slot - 1);
    TClientDC dc(GetHandle());
    int avant = m_bAideTropLongue;
    m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 0, AvecBuffers(), 0);
    SuitAide(avant);
}

void TFenetreParam::Imprime() { param_window::PrintScreen(*this, m_oEcranParam); }

void TFenetreParam::Deplace(int sens) {
    int bouge = sens == 0 ? m_oEcranParam.ParamPrecedent() : m_oEcranParam.ParamSuivant();
    if (!bouge) return;
    if (!m_bFlecheEnCours) {
        m_bFlecheEnCours = 1;
        m_bIsPlayingSauve = m_bIsPlaying;
        m_bIsPlaying = 0;
    }
    TClientDC dc(GetHandle());
    if (m_oEcranParam.getTypeDessin() == 2) {
        m_oEcranParam.MoveCadre(dc, sens);
        m_nLigneAide = 0;
        int avant = m_bAideTropLongue;
        m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 0, AvecBuffers(), 0);
        SuitAide(avant);
    } else {
        RefreshEcran(dc);
    }
    if (m_pAscenseur) m_pAscenseur->DeltaPos(sens == 0 ? -1 : 1);
}

void TFenetreParam::FlecheHauteDownEvent(int) { Deplace(0); }
void TFenetreParam::FlecheBasseDownEvent(int) { Deplace(1); }

void TFenetreParam::FinFleche() {
    if (m_bRestitution) return;
    // Only a press that paused the refresh gives the saved state back.
    if (!m_bFlecheEnCours) return;
    m_bFlecheEnCours = 0;
    m_bIsPlaying = m_bIsPlayingSauve;
}

void TFenetreParam::FlecheHauteUpEvent() { FinFleche(); }
void TFenetreParam::FlecheBasseUpEvent() { FinFleche(); }

void TFenetreParam::PaintZonePrincipale(TDC& dc) {
    param_window::PaintBackground(dc, GetClientRect());
    m_oEcranParam.setTypeDessin(0);
    m_oEcranParam.DessineEcran(dc);
    int avant = m_bAideTropLongue;
    m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 0, AvecBuffers(), 0);
    SuitAide(avant);
}

void TFenetreParam::RefreshEcran(TDC& dc) {
    param_window::PaintWithoutFlicker(dc, GetClientRect(), getClientArea(),
                                      [this](TDC& memoire) { PaintZonePrincipale(memoire); });
}

void TFenetreParam::RecalculValeur(const TTabParamIHM& nouveaux) {
    if (m_bIsPlaying == 0) return;
    if (GetHandle()) {
        TClientDC dc(GetHandle());
        if (m_oEcranParam.MajValeurs(nouveaux, dc) == 1) RefreshEcran(dc);
    }
    if (m_bRestitution == 1) m_bIsPlaying = 0;
}

void TFenetreParam::EvLButtonUp(UINT, const TPoint& point) {
    DefaultProcessing();
    param_window::ClickOnRow(*this, m_oEcranParam, point);
}
