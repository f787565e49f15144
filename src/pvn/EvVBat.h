#pragma once
// The battery voltage entry: one line where the technician types the voltage he measured (at
// most five characters, digits and one decimal point or comma). The form ends with Enter only
// once a non-zero voltage has been typed; the caller then reads it.
#include "forms/formulaire.h"

class CEvSaisieTentionBatterie : public TEvFormulaire {
public:
    CEvSaisieTentionBatterie(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~CEvSaisieTentionBatterie() override;

    // 13 once a voltage was taken, 112 or 118; the last key read when the message loops end.
    // A form that cannot be created answers 112 (back).
    int Execute();
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void InitChamps() override;
    int ValidationChamp(int line) override;
    void SauvegarderChamps() override {}
    void CreerSaisie() override;
    void SetupWindow() override;

    bool isPassageEcranSuivantAutorise(int key) const;

    // The last voltage that passed the character check, in volts (0 until then).
    float m_fTension = 0.0f;
    // 1 when the last Enter found a correct entry.
    int m_bSaisieValide = 0;
};
