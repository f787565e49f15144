#pragma once
// The HTML parameter window: the live values of the chosen parameters on an HTML page, recorded
// for a graph while the technician records. F2 starts the recording (a progress bar counts the
// seconds of the period) and F2 again, or the end of the period, ends the window with Enter's
// key and keeps the log; F1 and F7 (confirmed) end it and drop the log. The keys that end the
// window go to the owner's key variable; the owner runs its own loop and destroys the window.
// A live page on its way, or given up (it never loaded, or its web process ended: its line then
// stands in the page's place), leaves the window taking only F1 and F7, which its help says:
// nothing is recorded of values nobody sees.
#include "measure/TEcranParamHtml.h"
#include "measure/TFenetreParamBase.h"

#include <cstdint>
#include <string>

class CProgBar;

class TFenetreParamHtml : public TFenetreParamBase {
public:
    static constexpr UINT_PTR kTimerEnregistrement = 120;
    static constexpr int kIdBarre = 215;

    TFenetreParamHtml(TWindow* parent, const TTabParamIHM& params, const std::string& titre,
                      const std::string& sousTitre);
    ~TFenetreParamHtml() override;

    void setTitre(const std::string& titre, int idEcran, const std::string& codeTitre);
    void setRestitution(int mode);
    void setEnregistrement(int enregistrement) { m_bEnregistrement = enregistrement; }
    int isEnregistrement() const { return m_bEnregistrement; }
    void RecalculValeur(const TTabParamIHM& nouveaux);
    void DemarrerEnregistrement();
    void DemarrerTimer();

    TEcranParamHtml& getEcranParamHtml() { return m_oEcranParamHtml; }
    CProgBar* getBarre() const { return m_pBarre; }
    int getGardeFocus() const { return m_bGardeFocus; }
    int32_t getSecondes() const { return m_lSecondes; }
    const std::string& getSourceAide() const { return m_strSourceAide; }

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    // The keys go on only as the live page allows (PageOnScreen::TakesKey).
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvKeyUp(UINT key, UINT repeat, UINT flags);
    LRESULT KeyWhileBusy(UINT key) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    const PageOnScreen& Page() const { return m_oPage; }
    void ToucheFonctionEvent(int key) override;
    // Enter is not offered here: a pressed Enter does nothing while the key is hidden.
    void ValidEvent() override;
    // The arrows do nothing here.
    void PaintZonePrincipale(TDC& dc) override;
    virtual void EvTimer(UINT id);
    void EvKillFocus(HWND nouveau);
    // A click does nothing here (its page takes its own): said in the debug trace on its release,
    // with where the page stands.
    void EvLButtonUp(UINT modifiers, const TPoint& point);
    LRESULT EvReprendreFocus(WPARAM, LPARAM);

protected:
    void ChildRemoved(TWindow* child) override;

private:
    bool PrendTouche(UINT key) const;
    // The help the window shows: its own, or, while its page is not on the screen, what its bar
    // offers then.
    std::string SourceAide() const;
    // Ends the window with Enter's key; the log stays for the graph.
    void Terminer();
    void AfficherAide();

    // Declared before the screen that holds the view, which tells it of its page while it lives.
    PageOnScreen m_oPage{*this};
    TEcranParamHtml m_oEcranParamHtml;
    int32_t m_bGardeFocus = 0;
    int32_t m_bEnregistrement = 0;
    CProgBar* m_pBarre = nullptr;
    TRect m_rectBarre;
    int32_t m_lPeriode = 0;
    int32_t m_lSecondes = 0;
    uint32_t m_dwDebut = 0;
    std::string m_strSourceAide;
};
