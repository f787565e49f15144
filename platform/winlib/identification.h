#pragma once
// The window library's vehicle-identification dialogs: the VIN typed twice, and the
// identification of a vehicle that cannot tell its body style and body-systems variant itself.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

// The VIN entry: the field starts with the given text; the VIN is taken once it was typed whole
// (17 characters) and the same twice.
class Dble_Saisie_VIN {
public:
    // Answers 13 (Enter) with the VIN in `vin` when both entries agree, otherwise the key that
    // left (112 F1, 118 F7, 27 when the message loops end first) with `vin` unchanged. The last two
    // values mean nothing here.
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
