#pragma once
// What the parameter windows share. TFenetreParamBase: the screen of the screen library that holds
// a parameter zone, the owner's key variable, the replay mode, the refresh state and the
// flicker-free redraw of the main zone. TFenetreLignesParam: the windows of parameter rows (the
// parameter window and the second one) over their screen of rows: the keys, the arrows that pause
// the refresh while held, the scroll bar, the click on a row, the printout and the value refresh.
// Each window draws its own zone above the rows (a help zone or a header zone) and adds its keys.
#include "forms/scrollbar.h"
#include "forms/t2kwindow.h"
#include "measure/TEcranParam.h"

#include <string>

class TFenetreParamBase : public TT2KWindow {
public:
    // Where the window writes the key that ends it; none when null.
    int* m_pToucheSortie = nullptr;

    void setIsPlaying(int playing);
    int isPlaying() const { return m_bIsPlaying; }
    // Repaints the main zone without flicker; the title band and the key bar stay as drawn.
    void RefreshEcran(TDC& dc);
    // A key typed while a read runs: F1 and F7, the window's way out, act at once and leave the
    // read; the other keys its bar offers (Enter only when shown) and the arrows wait for the read
    // to end, then act as keys typed then (F5 never stores in the middle of a read). Any other key
    // is dropped.
    LRESULT KeyWhileBusy(UINT key) override;

protected:
    // The places of the bar's keys and the labels that the parameter windows give them.
    static constexpr int kToucheF2 = 1;
    static constexpr int kToucheF3 = 2;
    static constexpr int kToucheF5 = 4;
    static constexpr int kLibelleAideBoite = 12;
    static constexpr int kLibelleSauve = 14;
    static constexpr int kLibelleAideSuite = 17;
    static constexpr int kLibellePause = 20;
    static constexpr int kLibelleLecture = 22;

    // `nomTrace` names the window in the debug traces of its steps (none when null).
    TFenetreParamBase(TWindow* parent, const std::string& titre, const std::string& sousTitre,
                      const char* nomTrace = nullptr);

    // Replay (1) shows fixed values: nothing plays.
    void setRestitutionBase(int mode);
    // The debug trace "<window>::<step>" of a window that names itself.
    void TraceEtape(const char* etape) const;

    const char* m_szNomTrace = nullptr;
    int m_bRestitution = 0;
    int m_bIsPlaying = 0;
};

template <class Ecran> class TFenetreLignesParam : public TFenetreParamBase {
public:
    ~TFenetreLignesParam() override;

    void setRestitution(int mode);
    void setSimpleStockage(int simple) { m_oEcranParam.setSimpleStockage(simple); }
    void RecalculValeur(const TTabParamIHM& nouveaux);
    Ecran& getEcranParam() { return m_oEcranParam; }

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    // Enter and F1 end the window, F2 pauses or resumes, F7 (confirmed) ends it, F8 prints while
    // paused; the other keys go to AutreTouche.
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheHauteUpEvent() override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheBasseUpEvent() override;
    void PaintZonePrincipale(TDC& dc) override;
    void EvLButtonUp(UINT modifiers, const TPoint& point);

protected:
    TFenetreLignesParam(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                        const std::string& sousTitre, const char* nomTrace = nullptr);

    // The zone above the rows, drawn at set-up (`premiere`) and after the rows at each paint.
    virtual void DessineZoneHaute(TDC& dc, bool premiere) = 0;
    // The refresh key when the window opens live (default: playing, F2 pauses).
    virtual void PrepareLecture();
    // After the frame moved to the next or previous row.
    virtual void ApresMoveCadre(TDC&) {}
    // A function key that the shared keys do not take.
    virtual void AutreTouche(int) {}

    TT2KScrollBar* m_pAscenseur = nullptr;

private:
    void Deplace(int sens);
    void FinFleche();
    void Imprime();

protected:
    Ecran m_oEcranParam;

private:
    int m_bFlecheEnCours = 0;
    int m_bIsPlayingSauve = 0;
};

extern template class TFenetreLignesParam<TEcranParam>;
extern template class TFenetreLignesParam<TEcranParam2>;
