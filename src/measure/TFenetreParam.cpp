#include "measure/TFenetreParam.h"

#include "base/DebugPrintf.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "framework/application.h"

namespace {
CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Taille(int tag) { return Gdi()->getSize(tag); }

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

void TFenetreParam::Imprime() {
    if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
    CSetPrintElement ensemble(&FontManager::GetPrinterNormal());
    CPrintElement titre(m_oEcranParam.getTitre(), &FontManager::GetPrinterBig());
    titre.SetTexteFormatFlag(512);
    ensemble.Add(titre);
    ensemble.AddInfosVehicule();
    m_oEcranParam.AjouterImpression(ensemble);
    Print(this, ensemble, "", "");
}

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
    TRect client = GetClientRect();
    CGDIDataServer* gdi = Gdi();
    dc.FillRect(client, TBrush(gdi->getTColor(7)));
    dc.SelectObject(TPen(TColor::Black, 1, PS_NULL));
    dc.SelectObject(TBrush(gdi->getTColor(3)));
    TRect panneau(Taille(3) + Taille(31) + 2 * Taille(2), Taille(0) + Taille(1) + Taille(31) + Taille(2),
                  client.Width() - Taille(31), client.Height() - Taille(31) - Taille(4));
    dc.RoundRect(panneau, TPoint(Taille(28), Taille(28)));
    dc.RestorePen();
    dc.RestoreBrush();
    m_oEcranParam.setTypeDessin(0);
    m_oEcranParam.DessineEcran(dc);
    int avant = m_bAideTropLongue;
    m_bAideTropLongue = m_oEcranParam.DessineAide(dc, m_nLigneAide, 0, AvecBuffers(), 0);
    SuitAide(avant);
}

void TFenetreParam::RefreshEcran(TDC& dc) {
    TRect client = GetClientRect();
    TMemoryDC memoire(dc);
    TBitmap bitmap(dc, std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    memoire.SelectObject(bitmap);
    PaintZonePrincipale(memoire);
    TRect zone = getClientArea();
    dc.BitBlt(zone, memoire, TPoint(zone.left, zone.top), SRCCOPY);
    memoire.RestoreBitmap();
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
    auto life = LifeToken();
    const int actif = m_oEcranParam.getParamActif();
    for (int i = 0; i < m_oEcranParam.getNbParam(); ++i) {
        TRect r;
        m_oEcranParam.getRectParam(i, r);
        if (r.IsEmpty() || !r.Contains(point)) continue;
        if (i == actif) return;
        UINT touche = i < actif ? VK_UP : VK_DOWN;
        int fois = i < actif ? actif - i : i - actif;
        for (int n = 0; n < fois && *life; ++n) {
            SendMessageA(WM_KEYDOWN, touche, 1);
            if (*life) SendMessageA(WM_KEYUP, touche, 1);
        }
        return;
    }
}
