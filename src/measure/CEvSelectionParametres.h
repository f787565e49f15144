#pragma once
// The form in which the technician ticks the parameters to record in a measurement graph: the
// ECU's measurement screens, each a heading followed by its parameters as tick boxes, at most
// "NbMaxMPMChannel=" ticked, the previous selection ticked at the start, and a help line with
// the maximum and the number ticked. F5 moves on once a parameter is ticked.
#include "db/bd_mpm.h"
#include "winlib/formulaire_ex2.h"

#include <string>
#include <vector>

class TWindow;

class CEvSelectionParametres : public TEvFormulaireEx2 {
public:
    CEvSelectionParametres(TWindow* parent, const std::string& entete1, const std::string& entete2,
                           const std::vector<CEcranMPM>& ecrans, const std::vector<std::string>& selectionPrecedente);
    ~CEvSelectionParametres() override;

    std::string BuildTitre();
    int InitChamps() override;
    void SetValeurChamps();
    std::string BuildAide();
    void UpdateAide();
    void ManageToggleSelection() override;
    int ValidationChamp() override { return 0; }
    int SauvegarderChamps() override { return 1; }
    int AutoriserPassage(int key) override;
    int isChampsObligatoireRenseigne() override;
    void ToucheFonctionEvent(int key) override { TEvFormulaireEx2::ToucheFonctionEvent(key); }
    // The identifiers of the ticked parameters in item order, at most the maximum.
    std::vector<std::string> getParamsSelectionnes() const;

private:
    std::vector<CEcranMPM> m_tabEcrans;
    std::vector<std::string> m_parname_champs;
    std::vector<std::string> m_arPreviousSelectedParam;
};
