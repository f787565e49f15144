#pragma once
// The battery date form: the date marked on the battery (DD/MM/YY) and the kind of that date,
// ticked among three answers; both go to the report's battery record.
#include "forms/formulaire.h"

class CEvTestDateBatterie : public TEvFormulaireEx {
public:
    CEvTestDateBatterie(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvTestDateBatterie() override;

    void InitChamps() override;
    int ValidationChamp(int line) override;
    void SauvegarderChamps() override;
    int isChampsObligatoireRenseigne() override;
};
