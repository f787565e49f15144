#pragma once
// The battery hydrometer form: the technician ticks what the battery's hydrometer shows (four
// answers under a question). The answer goes to the report's battery record at every Valid.
#include "forms/formulaire.h"

class CEvTestHydromedrieBatterie : public TEvFormulaireEx {
public:
    CEvTestHydromedrieBatterie(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvTestHydromedrieBatterie() override;

    void InitChamps() override;
    int ValidationChamp(int line) override;
    void SauvegarderChamps() override;
    int isPassageEcranSuivantAutorise(int key) override;
    int isChampsObligatoireRenseigne() override;
};
