#pragma once
// The second parameter window: parameter rows under a header zone that shows a free text, with a
// help box on F5 and without saving. The main window shows the frozen context values of a
// fault-journal entry in it.
#include "forms/scrollbar.h"
#include "forms/t2kwindow.h"
#include "measure/TEcranParam.h"

#include <string>

class TFenetreBis : public TT2KWindow {
public:
    TFenetreBis(TWindow* parent, const TTabParamIHM& params, const std::string& titre, const std::string& sousTitre);
    ~TFenetreBis() override;

    void setRestitution(int mode);
    void setIsPlaying(int playing);
    int isPlaying() const { return m_bIsPlaying; }
    void setTexteEntete(const std::string& texte) { m_strTexteEntete = texte; }
    void setAide(const std::string& aide1, const std::string& aide2) {
        m_strAide1 = aide1;
        m_strAide2 = aide2;
    }
    void setTitre(const std::string& titre, int idEcran);
    void setSimpleStockage(int simple) { m_oEcranParam.setSimpleStockage(simple); }
    void RecalculValeur(const TTabParamIHM& nouveaux);
    void RefreshEcran(TDC& dc);
    TEcranParam2& getEcranParam() { return m_oEcranParam; }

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
    void Deplace(int sens);
    void FinFleche();
    void Imprime();

    TEcranParam2 m_oEcranParam;
    int m_bRestitution = 0;
    int m_bIsPlaying = 0;
    int m_bFlecheEnCours = 0;
    int m_bIsPlayingSauve = 0;
    std::string m_strAide2;
    std::string m_strAide1;
    TT2KScrollBar* m_pAscenseur = nullptr;
    std::string m_strTexteEntete;
};
