#pragma once
// The form of the complementary data of an assistance request: eight lines (file number,
// operation asked by the platform, the point of sale's answer, part exchanged, incident solved
// 1/2/3 chosen with the side arrows, remark, sending technician, telephone). Enter is offered
// once every line but the part and the remark holds a value.
#include "assist/InfoComplement.h"
#include "forms/formulaire.h"

#include <memory>
#include <string>

class TEvSaisieComplement : public TEvFormulaire {
public:
    enum {
        NUM_DOSSIER = 0,
        OP_DEM_PAR_PLT,
        REPONSE_PDV,
        PIECE_ECHANGEE,
        INCIDENT_RESOLU,
        REMARQUE,
        TECHNICIEN,
        TELEPHONE,
        NB_LIGNES
    };

    TEvSaisieComplement(TWindow* mainWindow, const std::string& title, const std::string& subTitle);
    ~TEvSaisieComplement() override;

    InfoComplement* GetInfoComplement() { return m_pInfoComplement.get(); }

    // Shows the form and waits for Enter (13), F1 (112) or F7 (118); the key as it stands (27
    // when none) when the message loops end first.
    int Execute();
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheDroiteDownEvent(int repeat) override;
    void FlecheGaucheDownEvent(int repeat) override;
    void InitChamps() override;
    int ValidationChamp(int line) override;
    void SauvegarderChamps() override;
    void CreerSaisie() override;

    // 1 when the file number, the operation, the answer, the incident choice, the technician and
    // the telephone all hold a value.
    int isSaisieComplete() const;
    // "1", "2" or "3" (any other choice reads "3").
    static std::string GetTexteIncidentResolu(int choice);

    void SetupWindow() override;

    // What the form shows, for the tests.
    const std::string& GetValeurLigne(int line) const { return GetValeur(line); }
    int GetChoixCourant() const { return m_iChoixCourantIncident; }
    int GetChoixEnAttente() const { return m_iChoixEnAttente; }

private:
    // Takes the current line and offers Enter when the form is complete.
    void ValiderLigne();
    void MajToucheValid();
    // The side arrows on the incident line: the next choice (1 → 2 → 3 → 1) or the previous one.
    void TournerChoix(bool suivant);

    std::unique_ptr<InfoComplement> m_pInfoComplement;
    // The incident choice kept by the form, and the one shown while line 4 is open (-1 none).
    int m_iChoixCourantIncident = 1;
    int m_iChoixEnAttente = -1;
};
