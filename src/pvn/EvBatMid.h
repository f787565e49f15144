#pragma once
// The Midtronics result entry form: the technician copies the tester's test code ("T CODE") and
// ticks its verdict; both go to the report's battery record (the code and the charge state).
#include "forms/formulaire.h"

class CEvTestMidtronicsBatterie : public TEvFormulaireEx {
public:
    enum { eMid_BatCode = 0, eMid_Ok, eMid_Ko, eMid_Charge, eMid_NoMid };

    CEvTestMidtronicsBatterie(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvTestMidtronicsBatterie() override;

    void ValidEvent() override;
    void InitChamps() override;
    int ValidationChamp(int line) override;
    void SauvegarderChamps() override;
    int isPassageEcranSuivantAutorise(int key) override;
    int isChampsObligatoireRenseigne() override;
    // A code typed and left with the arrows is taken as Enter takes it, or said and kept.
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

    // "OK", "CHARGE", "KO" or "NO_MID", from the ticked line.
    std::string getEtatMidtronics() const;
    std::string getCodeBatterie() const;

private:
    // False when a code typed on the code line is not taken: the cursor stays there.
    bool GardeCode();
};
