#pragma once
// The damage form of a new-vehicle report: one row per damage code found on the vehicle, and
// an entry row at the end where the next code is typed. F3 hands the codes back, F6 deletes the
// current code. The form holds at most 49 codes (its 50 rows less the entry row).
#include "forms/formulaire.h"

#include <string>
#include <vector>

class TEvSaisieDamage : public TEvFormulaireTitre {
public:
    static constexpr int kMaxDommages = kMaxChamps - 1;
    static constexpr int kLongueurCode = 40;

    TEvSaisieDamage(TWindow* parent, const std::string& title, const std::string& subtitle,
                    std::vector<std::string> codes);
    ~TEvSaisieDamage() override;

    // Shows the form and waits: 112, 114 (F3, the codes taken) or 118; the last key read when the
    // message loops end first.
    int Execute();
    // The codes taken by F3 (empty until then).
    std::vector<std::string> getListeDommages() const { return m_tabDommages; }

    void InitChamps() override {}
    void SauvegarderChamps() override {}
    int ValidationChamp(int row) override;
    void CreerSaisie() override;

    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheDroiteDownEvent(int repeat) override;
    void FlecheGaucheDownEvent(int repeat) override;
    void SetupWindow() override;

    void InitListe(const std::vector<std::string>& codes);
    void SupprimerDommage();
    void ValiderListe();
    // F6 is offered on the code rows only.
    void MajToucheSupprimer();

    bool IsToucheSupprimerVisible() const { return IsKeyVisible(kToucheSupprimer) != 0; }

private:
    static constexpr int kToucheSupprimer = 5;
    void AjouteLigneSaisie(int row);
    // Keeps the code typed on the entry row before the cursor moves up.
    void GardeSaisie();
    void AfficheToucheSupprimer(bool visible);
    // Tells the technician what was not taken.
    void Refuse(const std::string& message);

    std::string m_sAide;
    std::vector<std::string> m_tabDommages;
    TEvFormulaireListSimple* m_pListeSimple = nullptr;
};
