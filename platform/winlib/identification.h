#pragma once
// The window library's vehicle-identification dialogs: the VIN typed twice, and the
// identification of a vehicle that cannot tell its body style and body-systems variant itself.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

// What a VIN field holds: the text it was offered with (a start such as "VF", a VIN already
// known, or nothing) and what was typed since. Typing goes on after an offered start; a VIN typed
// whole over the offered text (beginning with it, or over a whole VIN offered) takes its place
// rather than following it. Nothing typed is ever dropped: a field longer than a VIN is kept as
// typed, to be refused where it is confirmed. Backspace takes back the last character of what the
// field shows; the field then holds just that, typed.
class ChampVIN {
public:
    static constexpr size_t kLongueur = 17;

    explicit ChampVIN(std::string offert = {}) : m_sOffert(std::move(offert)) {}

    // A letter or a digit typed (upper-cased here); any other character is not a VIN's.
    // False when the key is not taken.
    bool Taper(char c);
    void Effacer();
    // The VIN as the field shows it.
    std::string Valeur() const;
    bool TropLong() const { return Valeur().size() > kLongueur; }
    // The line that says why a field too long is not taken; empty while it is not.
    std::string LigneTropLong() const;

private:
    std::string m_sOffert;
    std::string m_sFrappe;
};

// The VIN entry: the field (a ChampVIN) starts with the given text; the VIN is taken once it was
// typed whole (17 characters, no more) and the same twice.
class Dble_Saisie_VIN {
public:
    // Answers 13 (Enter) with the VIN in `vin` when both entries agree, otherwise the key that
    // left (112 F1, 118 F7, 27 when the message loops end first or the entry went away without a
    // key), or SANS_FENETRE when its window could not be made, with `vin` unchanged. The last two
    // values mean nothing here.
    static constexpr int SANS_FENETRE = 0;
    static int Display_Dble_Saisie_VIN(TWindow* parent, const std::string& title, const std::string& subtitle,
                                       std::string& vin, const std::string& message, int flag, int accessMode);
};

class IdentificationQ35 {
public:
    explicit IdentificationQ35(TWindow* parent = nullptr) : m_pParent(parent) {}

    // State 1: the VIN is typed, then the body style and the body-systems variant are chosen;
    // state 2: the variant alone; state 3: the known VIN (setVIN) is shown while the body style
    // and the variant are chosen. F1 on a choice leaves it empty. Answers 1, or 0 for another state.
    int display_identificationQ35(int state);

    void setVIN(const std::string& vin) { m_sVIN = vin; }
    const std::string& getVIN() const { return m_sVIN; }
    // "COUPE", "BERLINE", "CABRIOLET" or empty.
    const std::string& getSilhouette() const { return m_sSilhouette; }
    // "BSI_TRANS", "BSI_R4_2003", "BSI_EV" or empty.
    const std::string& getOption() const { return m_sOption; }

private:
    std::string Choisir(const std::vector<std::string>& lignes, const char* const (&choix)[3][2]);

    TWindow* m_pParent;
    std::string m_sVIN;
    std::string m_sSilhouette;
    std::string m_sOption;
};
