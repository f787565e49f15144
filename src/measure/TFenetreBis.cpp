#include "measure/TFenetreBis.h"

#include "forms/globaldata.h"
#include "forms/print.h"
#include "framework/application.h"
#include "runtime/debug.h"
#include "winlib/textwindow.h"

#include <algorithm>

namespace {
CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Taille(int tag) { return Gdi()->getSize(tag); }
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

void TFenetreBis::Imprime() {
    if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
    CSetPrintElement ensemble(&FontManager::GetPrinterNormal());
    CPrintElement titre(m_oEcranParam.getTitre(), &FontManager::GetPrinterBig());
    titre.SetTexteFormatFlag(512);
    ensemble.Add(titre);
    ensemble.AddInfosVehicule();
    m_oEcranParam.AjouterImpression(ensemble);
    Print(this, ensemble, "", "");
}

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
    m_oEcranParam.DessineEntete(dc, m_strTexteEntete);
}

void TFenetreBis::RefreshEcran(TDC& dc) {
    Trace("TFenetreBis::RefreshEcran\n");
    TRect client = GetClientRect();
    TMemoryDC memoire(dc);
    TBitmap bitmap(dc, std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    memoire.SelectObject(bitmap);
    PaintZonePrincipale(memoire);
    TRect zone = getClientArea();
    dc.BitBlt(zone, memoire, TPoint(zone.left, zone.top), SRCCOPY);
    memoire.RestoreBitmap();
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
    auto life = LifeToken();
    const int actif = m_oEcranParam.getParamActif();
    DebugStream::acqFlux("TFenetreBis") << "TFenetreBis::EvLButtonUp y=" << point.y << " actif=" << actif << "\n";
    for (int i = 0; i < m_oEcranParam.getNbParam(); ++i) {
        TRect r;
        m_oEcranParam.getRectParam(i, r);
        DebugStream::acqFlux("TFenetreBis") << i << " " << r.top << " " << r.bottom << "\n";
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
