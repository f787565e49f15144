#pragma once
// The customer identification form: eight rows in which the technician records, for the session
// trace, how the customer's case went (security intervention, breakdown, finding, diagnosed
// cause, remedy, result, remark, warranty start date). The assistance request runs the same form
// with client information of its own: callers preset GetInfoClient() before Execute and read it
// afterwards.
#include "forms/formulaire.h"
#include "tracelib/InfoClient.h"

#include <memory>
#include <string>

class TEvSaisieIdClient : public TEvFormulaire {
public:
    static constexpr int kNbLignes = 8;
    // The rows.
    enum { SECURITE = 0, PANNE, CONSTATATION, CAUSE, REMEDE, RESULTAT, REMARQUE, DATE_GARANTIE };

    TEvSaisieIdClient(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~TEvSaisieIdClient() override;

    // Shows the form and waits: 13 (Enter, once every row holds a value: before, a box names the
    // row that is empty and the form stays), 112 (F1) or 118 (F7); the key as it stands (27 when
    // none) when the message loops end.
    int Execute();

    // The label of a row in that dictionary ("THESAUGB"; empty: the interface's), as the form
    // shows it; empty for no such row or a dictionary without it.
    static std::string LibelleLigne(int row, const std::string& dico);

    InfoClient* GetInfoClient() { return m_pInfoClient.get(); }
    std::string GetLibelle(int row) const;
    void SetLibelle(int row, const std::string& text);

    // --- The form's operations ---
    void CreerChamps();
    int ValiderChamp(int row);
    void MajInfoClient();
    void CreerSaisie() override;

    // The same operations under the form library's names.
    void InitChamps() override { CreerChamps(); }
    int ValidationChamp(int row) override { return ValiderChamp(row); }
    void SauvegarderChamps() override { MajInfoClient(); }

    // --- Keys ---
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheDroiteDownEvent(int repeat) override;
    void FlecheGaucheDownEvent(int repeat) override;

    void SetupWindow() override;

    // What the form shows and keeps, for the tests.
    const std::string& GetValeurLigne(int row) const { return GetValeur(row); }
    int GetChoixCourant() const { return m_iChoixCourant; }
    const TEvFormulaireEdit* GetSaisie() const { return m_pSaisie; }

private:
    // The first row without a value (-1: none).
    int PremiereLigneVide() const;
    // The row being typed taken as it stands (F1 and F7 keep it with the others).
    void PrendreLigneCourante();
    // Up and Down: take the row, turn the date.
    void QuitterLigne(int row);
    // The values of the rows (and the kept choices) from the client information; labels stay.
    void ValeursDepuisInfoClient();
    void AfficherChoix(int value);
    // The side arrows: yes/no rows turn over; the result row takes the next choice (1 → 2 → 3 → 1)
    // or the previous one.
    void TournerChoix(bool suivant);

    std::unique_ptr<InfoClient> m_pInfoClient;
    int m_iSecurite = 0;
    int m_iPanne = 0;
    int m_iResultat = 0;
    // Enter took the form whole: the form ends on it.
    bool m_bValide = false;
};
