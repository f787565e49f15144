#pragma once
// The parameter window: a screen of the screen library whose main zone is a parameter screen.
// Live values (a measurement) or fixed ones (a replay, a comparison); keys, arrows and clicks
// move the active row, pause the refresh, scroll the help, save the screen in a slot and print
// it. The keys that end the window (Enter, F1, F7) go to the owner's key variable; the owner
// runs its own message loop and destroys the window.
#include "forms/scrollbar.h"
#include "forms/t2kwindow.h"
#include "measure/TEcranParam.h"

#include <string>

class TFenetreParam : public TT2KWindow {
public:
    TFenetreParam(TWindow* parent, const TTabParamIHM& params, const std::string& titre, const std::string& sousTitre);
    ~TFenetreParam() override;

    void setTitre(const std::string& titre, int idEcran, const std::string& codeTitre);
    void setRestitution(int mode);
    void setOpenPause(const bool& pause) { m_bOpenPause = pause ? 1 : 0; }
    void setSimpleStockage(int simple) { m_oEcranParam.setSimpleStockage(simple); }
    void setIsPlaying(int playing) { m_bIsPlaying = playing; }
    int isPlaying() const { return m_bIsPlaying; }
    void RecalculValeur(const TTabParamIHM& nouveaux);
    void RefreshEcran(TDC& dc);

    TEcranParam& getEcranParam() { return m_oEcranParam; }
    TT2KScrollBar* getAscenseur() const { return m_pAscenseur; }
    int getAideTropLongue() const { return m_bAideTropLongue; }
    int getLigneAide() const { return m_nLigneAide; }

    // Where the window writes the key that ends it (13, 112 or 118); none when null.
    int* m_pToucheSortie = nullptr;

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheHauteUpEvent() override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheBasseUpEvent() override;
    void PaintZonePrincipale(TDC& dc) override;
    void EvLButtonUp(UINT modifiers, const TPoint& point);

private:
    int AvecBuffers() const { return m_bRestitution == 0 ? 1 : 0; }
    void SuitAide(int avant);
    void Deplace(int sens);
    void FinFleche();
    void Sauve();
    void Imprime();

    TEcranParam m_oEcranParam;
    int m_bRestitution = 0;
    int m_bAideTropLongue = 0;
    int m_bIsPlaying = 0;
    int m_bOpenPause = 0;
    int m_bFlecheEnCours = 0;
    int m_bIsPlayingSauve = 0;
    int m_nLigneAide = 0;
    TT2KScrollBar* m_pAscenseur = nullptr;
};
