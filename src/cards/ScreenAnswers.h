#pragma once
// The answers of the diagnosis screens: titles, menus, the display of a cell, the code input, the
// fault-result screen, the stored screens, the session-trace dialogs, the country choice, HTML
// pages and the auxiliary options.
#include "base/Key.h"
#include "cards/Answers.h"
#include "cards/ContexteItems.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Code 1: the tree title was shown.
class StatusTitleTree : public CodedStatus<StatusTitleTree, Status, IdCard::_DISPLAYTREETITLE> {};

// Code 2: the big title was shown.
class StatusBigTitle : public CodedStatus<StatusBigTitle, Status, IdCard::_DISPLAYBIGTITLE> {};

// Code 5: nobody makes it.
class StatusEndSoftWare : public CodedStatus<StatusEndSoftWare, Status, IdCard::_ENDSOFTWARE> {};

// Code 3: a menu.
class StatusDisplayMenu : public CodedStatus<StatusDisplayMenu, StatusWithHitKey, IdCard::_DISPLAYMENU> {
public:
    void Print(std::ostream& os) const override;

    int item = 0; // the entry selected, from 0
    // A descriptive tree the engine opens next, and the text of its first display.
    std::string derouler_descriptif_synoptique;
    std::string textes_fonction;
    // The interface language the menu's F11 applied, by the name its list showed ("English");
    // empty when no language was changed. The menu answers F1 then, to be shown again in it.
    std::string langue;
};

// Code 4: the display of a cell (also the menus answered by key).
class StatusDisplayUsualCells
    : public CodedStatus<StatusDisplayUsualCells, StatusWithHitKey, IdCard::_DISPLAYUSUALCELLS> {
public:
    void Print(std::ostream& os) const override;

    std::string derouler_descriptif_synoptique;
    std::string textes_fonction;
};

// Code 6: the serial number entered.
class StatusSaisie : public CodedStatus<StatusSaisie, Status, IdCard::_SAISIE> {
public:
    int32_t numero = 0; // the entered text as an integer
    int numero2 = 0;
    std::string texte1; // the text entered (typed, or given by the desktop); empty when none was
    std::string texte2;
    std::string texte3;
};

// Code 11: the vehicle type chosen.
class StatusContexteItems : public Status {
public:
    StatusContexteItems() { code = IdCard::_CONTEXTEITEM; }
    // The copies leave spare at 0.
    StatusContexteItems(const StatusContexteItems& other);
    StatusContexteItems& operator=(const StatusContexteItems& other);

    StatusContexteItems* NewEmpty() const override { return new StatusContexteItems; }
    StatusContexteItems* Clone() const override { return new StatusContexteItems(*this); }
    // "OK Status\n", the items, then "Prise 16 voies présente" or "Prise 16 voies non présente"
    // and a line end.
    void Print(std::ostream& os) const override;

    SetOfContexte_Items items; // the engine pushes the first into the context
    int spare = 0;
    int prise_16_voies = 0; // 1 with the 16-way diagnostic socket; the screen always sets it
};

// Code 18: the fault-result screen.
class StatusAffLectureDef : public CodedStatus<StatusAffLectureDef, Status, IdCard::_AFFLECTUREDEF> {
public:
    void Print(std::ostream& os) const override;

    Key hit_key{0}; // _VALID, _PREV, _JDD or _VARIABLE_ASSOCIEE
    int item = 0;   // the fault selected, from 0; selected again when the card is shown again
    std::string derouler_descriptif_synoptique;
    std::string textes_fonction;
};

// Code 19: the list of stored parameter screens.
class StatusMemoTEP : public CodedStatus<StatusMemoTEP, Status, IdCard::_AFFMEMOTEP> {
public:
    void Print(std::ostream& os) const override;

    Key hit_key{0};
};

// Codes 20, 21 and 23: the session-trace dialogs (recording, printing, language).
class StatusTraceEvoluee : public Status, public WithVinAndKm {
public:
    explicit StatusTraceEvoluee(int answerCode) { code = answerCode; }

    // Code 0.
    StatusTraceEvoluee* NewEmpty() const override { return new StatusTraceEvoluee(0); }
    StatusTraceEvoluee* Clone() const override { return new StatusTraceEvoluee(*this); }

    // vin and km: the request's VIN and mileage after the recording dialog (code 20).
};

// Code 22: the country choice. Prints the base line only.
class StatusChoixPays : public CodedStatus<StatusChoixPays, StatusWithHitKey, IdCard::_CHOIX_PAYS> {
public:
    void Print(std::ostream& os) const override { Status::Print(os); }

    std::string pays; // the country chosen with _VALID; empty otherwise
};

// Code 25: an HTML page.
class StatusHTMLFile : public CodedStatus<StatusHTMLFile, StatusWithHitKey, IdCard::_HTML_FILE> {
public:
    // The new-vehicle-preparation pages: "OK" for _YES, "NOK" for _NO; empty otherwise.
    std::string resultat;
};

// Code 43: the auxiliary options chosen.
class StatusOptionsAuxiliaires : public CodedStatus<StatusOptionsAuxiliaires, Status, IdCard::_OPTIONS_AUXILIAIRES> {
public:
    // Then "Liste d'options vide" when nb_options is 0; else "options choisies = " and the chosen
    // indexes separated by ", ", or "(rien choisi)"; a line end.
    void Print(std::ostream& os) const override;

    // The same number of options and the same choice for each.
    bool operator==(const StatusOptionsAuxiliaires& other) const;
    bool operator!=(const StatusOptionsAuxiliaires& other) const { return !(*this == other); }

    int nb_options = 0;
    // nb_options entries, 1 for an option chosen and 0 otherwise; empty while nb_options is 0.
    // An entry missing from a shorter list reads as not chosen.
    std::vector<int> choisies;
};
