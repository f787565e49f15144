/*
 * Edits the battery record through four fields: the date at index 0 and the tick boxes for date
 * types 1, 2 and 3 at the index of the same number. InitChamps fills them from the record,
 * ValidationChamp normalises the typed date, and SauvegarderChamps writes the result back. A
 * ticked box holds "x".
 */
#include "pvn/EvBatDat.h"

#include "pvn/CFacadePVN.h"
#include "pvn/EvBatForms.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr size_t kLongueurTexte = 128;
} // namespace

CEvTestDateBatterie::CEvTestDateBatterie(TWindow* parent, const std::string& title, const std::string& subtitle)
    : TEvFormulaireEx(parent, "Veuillez relever la date sur la batterie.", title, subtitle, 1) {
    SetEntete(BuildLabel(135887, ' '));
}

CEvTestDateBatterie::~CEvTestDateBatterie() = default;

void CEvTestDateBatterie::InitChamps() {
    stBatterie batterie;
    CFacadePVN().getInfoBatterie(batterie);
    // The other methods use fixed indexes, so the order of the AddChamp calls below must not
    // change.
    m_nb_champs = 0;
    const std::string aide = BatteryHelpText({139273, 139268, 78759});
    AddChamp(BuildLabel(12583, ' '), aide, batterie.sDateBatterie, "********", eParamEdit);
    AddChamp(BuildLabel(135888, ' '), aide, batterie.iTypeDate == 1 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(135889, ' '), aide, batterie.iTypeDate == 2 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(135890, ' '), aide, batterie.iTypeDate == 3 ? "x" : "", "*", eParamCoche);
}

int CEvTestDateBatterie::ValidationChamp(int line) {
    if (line != 0 || !m_pSaisie) return 0;
    std::string text = m_pSaisie->GetText();
    if (text.size() > kLongueurTexte) text.resize(kLongueurTexte);
    if (text.size() == 8 && text[2] == '/' && text[5] == '/') {
        const int jour = std::atoi(text.c_str());
        const int mois = std::atoi(text.c_str() + 3);
        const int annee = std::atoi(text.c_str() + 6);
        if (jour >= 1 && jour <= 31 && mois >= 1 && mois <= 12) {
            char date[40];
            std::snprintf(date, sizeof date, "%02d/%02d/%02d", jour, mois, annee);
            m_valeurs_champs[0] = date;
            return 1;
        }
    }
    m_valeurs_champs[0].clear();
    return 0;
}

void CEvTestDateBatterie::SauvegarderChamps() {
    CFacadePVN pvn;
    stBatterie batterie;
    // The record is read again first, so that its other members are written back as they were.
    pvn.getInfoBatterie(batterie);
    if (m_valeurs_champs[1] == "x") {
        batterie.iTypeDate = 1;
        batterie.sDateBatterie = m_valeurs_champs[0];
    } else if (m_valeurs_champs[2] == "x") {
        batterie.iTypeDate = 2;
        batterie.sDateBatterie = m_valeurs_champs[0];
    } else {
        // Type 3, or no tick at all (type 0), carries no date, so any typed one is dropped.
        batterie.iTypeDate = m_valeurs_champs[3] == "x" ? 3 : 0;
        batterie.sDateBatterie.clear();
    }
    pvn.setInfoBatterie(batterie);
}

// Types 1 and 2 need a date as well as the tick, while type 3 alone is enough.
int CEvTestDateBatterie::isChampsObligatoireRenseigne() {
    const bool date = m_valeurs_champs[1] == "x" || m_valeurs_champs[2] == "x";
    if (!date && m_valeurs_champs[3] != "x") return 0;
    if (date && m_valeurs_champs[0].empty()) return 0;
    return 1;
}
