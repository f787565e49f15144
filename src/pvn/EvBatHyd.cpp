/*
 * Offers four hydrometer readings as tick boxes and keeps the answer in the battery record as the
 * number of the ticked line, 1 to 4, or 0 for no tick. InitChamps turns the number into a tick and
 * SauvegarderChamps turns it back, so the order of the AddChamp calls is the coding of the record.
 */
#include "pvn/EvBatHyd.h"

#include "pvn/CFacadePVN.h"
#include "pvn/EvBatForms.h"

CEvTestHydromedrieBatterie::CEvTestHydromedrieBatterie(TWindow* parent, const std::string& title,
                                                       const std::string& subtitle)
    : TEvFormulaireEx(parent, "Veuillez consulter l'hydromètre présent sur la batterie", title, subtitle, 1) {
    SetEntete(BuildLabel(135884, ' '));
}

CEvTestHydromedrieBatterie::~CEvTestHydromedrieBatterie() = default;

void CEvTestHydromedrieBatterie::InitChamps() {
    stBatterie batterie;
    CFacadePVN().getInfoBatterie(batterie);
    m_nb_champs = 0;
    const std::string aide = BatteryHelpText({139268, 78759});
    const int etat = batterie.iHydrometrie;
    AddChamp(BuildLabel(135885, '?'), aide, "", "*", eParamTitre);
    AddChamp(BuildLabel(3139, ' '), aide, etat == 1 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(3145, ' '), aide, etat == 2 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(2533, ' '), aide, etat == 3 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(135886, ' '), aide, etat == 4 ? "x" : "", "*", eParamCoche);
}

int CEvTestHydromedrieBatterie::ValidationChamp(int) { return 1; }

void CEvTestHydromedrieBatterie::SauvegarderChamps() {
    CFacadePVN pvn;
    stBatterie batterie;
    pvn.getInfoBatterie(batterie);
    batterie.iHydrometrie = 0;
    for (int line = 4; line >= 1; --line)
        if (m_valeurs_champs[line] == "x") batterie.iHydrometrie = line;
    pvn.setInfoBatterie(batterie);
}

int CEvTestHydromedrieBatterie::isChampsObligatoireRenseigne() {
    for (int line = 0; line < m_nb_champs; ++line)
        if (m_valeurs_champs[line] == "x") return 1;
    return 0;
}

int CEvTestHydromedrieBatterie::isPassageEcranSuivantAutorise(int key) {
    if (key != T2K_KEY_ENTER) return 0;
    // The save comes before the check, so Enter without a tick still writes 0.
    SauvegarderChamps();
    return isChampsObligatoireRenseigne();
}
