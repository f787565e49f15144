#pragma once
// The screen library's date and signature dialog of a download: four number fields (day, month,
// year of four digits, signature), prefilled with the given values; Up and Down move between
// them, Enter accepts the whole form.
#include "forms/formulaire.h"

#include <string>

// What the dialog shows and gives back: the window title, the four field labels, then the four
// numbers. Numbers at 0 on entry are offered as today's date and the tool's signature.
struct CEvInterfaceTelechargement {
    std::string titre;
    std::string libelleJour;
    std::string libelleMois;
    std::string libelleAnnee;
    std::string libelleSignature;
    int jour = 0;
    int mois = 0;
    int annee = 0;
    unsigned long signature = 0;
};

class TDialogueTele : public TEvFormulaire {
public:
    enum { JOUR = 0, MOIS, ANNEE, SIGNATURE };

    explicit TDialogueTele(CEvInterfaceTelechargement& donnees);

    // Shows the form until Enter; the numbers are then written back. False when the message loops
    // ended first (the numbers stay as they were).
    bool Execute();

    // Replaces what the entry box of the current field holds (the technician's typing).
    void SetSaisie(const std::string& text);
    // Moves to a field.
    void AllerA(int field);

    void SetupWindow() override;
    void ValidEvent() override;
    // Up and Down keep what was typed in the field they leave.
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

private:
    CEvInterfaceTelechargement& m_Donnees;
    bool m_bAccepte = false;
};

// Opens the dialog over the screens and waits for Enter. 1 when the values were accepted.
int OuvrirDialogueTele(CEvInterfaceTelechargement* donnees);
