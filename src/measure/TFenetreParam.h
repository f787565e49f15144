#pragma once
// The parameter window: a screen of the screen library whose main zone is a parameter screen.
// Live values (a measurement) or fixed ones (a replay, a comparison); keys, arrows and clicks
// move the active row, pause the refresh, scroll the help, save the screen in a slot and print
// it. The keys that end the window (Enter, F1, F7) go to the owner's key variable; the owner
// waits for them and destroys the window.
#include "measure/TFenetreParamBase.h"

#include <string>

class TFenetreParam : public TFenetreLignesParam<TEcranParam> {
public:
    TFenetreParam(TWindow* parent, const TTabParamIHM& params, const std::string& titre, const std::string& sousTitre);
    ~TFenetreParam() override;

    void setTitre(const std::string& titre, int idEcran, const std::string& codeTitre);
    void setOpenPause(const bool& pause) { m_bOpenPause = pause ? 1 : 0; }

    TT2KScrollBar* getAscenseur() const { return m_pAscenseur; }
    int getAideTropLongue() const { return m_bAideTropLongue; }
    int getLigneAide() const { return m_nLigneAide; }

protected:
    // The help zone of the active row and the saved-screen slots; F3 scrolls a help too long.
    void DessineZoneHaute(TDC& dc, bool premiere) override;
    // Opened paused: F2 plays, and printing is offered at once.
    void PrepareLecture() override;
    void ApresMoveCadre(TDC& dc) override;
    // F3 scrolls the help, F5 saves the screen in the first free slot (live only).
    void AutreTouche(int key) override;

private:
    int AvecBuffers() const { return m_bRestitution == 0 ? 1 : 0; }
    // Draws the help again (`defiler`: from the next line) and shows F3 while it is too long.
    void RedessineAide(TDC& dc, int defiler);
    void SuitAide(int avant);
    void Sauve();

    int m_bAideTropLongue = 0;
    int m_bOpenPause = 0;
    int m_nLigneAide = 0;
};
