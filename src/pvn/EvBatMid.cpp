/*
 * Takes a tester code and a ticked verdict and stores them in the battery record. ValidationChamp
 * checks a typed code and puts it in m_valeurs_champs; Enter calls it directly, the arrow keys
 * through GardeCode. ValidEvent sets m_bConfirmation, which isPassageEcranSuivantAutorise needs
 * besides a complete answer.
 */
#include "pvn/EvBatMid.h"

#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EvBatForms.h"
#include "runtime/text.h"
#include "winlib/textwindow.h"

namespace {

constexpr size_t kLongueurTexte = 128;

bool Accepte(const std::string& mask, const std::string& text) { return CValidator(1, mask, "").IsValid(text); }

// What the tester's code must be, said when a typed code is not taken.
std::string CodeRefuse(const std::string& text) {
    return OurPhrase(998854,
                     "Le code * n'est pas pris : le code du testeur compte 14 caractères, ou 7 caractères, un "
                     "tiret et 7 caractères (par exemple ABCDEFG-1234567)",
                     text) +
           ".";
}

} // namespace

CEvTestMidtronicsBatterie::CEvTestMidtronicsBatterie(TWindow* parent, const std::string& title,
                                                     const std::string& subtitle)
    : TEvFormulaireEx(parent, "", title, subtitle, 1) {
    SetEntete(BuildLabel(140621, ' '));
}

CEvTestMidtronicsBatterie::~CEvTestMidtronicsBatterie() = default;

void CEvTestMidtronicsBatterie::InitChamps() {
    stBatterie batterie;
    CFacadePVN().getInfoBatterie(batterie);
    m_nb_champs = 0;
    const std::string aide = BatteryHelpText({140628, 139268, 78759});
    const int etat = batterie.iEtatCharge;
    AddChamp(BuildLabel(140627, ' '), aide, batterie.sCodeMesure, std::string(15, '*'), eParamEdit);
    // The stored numbers do not follow the line order: Ok is 2, Ko is 4, Charge is 3 and NoMid is
    // 1. SauvegarderChamps must keep the same pairs.
    AddChamp(BuildLabel(140623, ' '), aide, etat == 2 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(140624, ' '), aide, etat == 4 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(140625, ' '), aide, etat == 3 ? "x" : "", "*", eParamCoche);
    AddChamp(BuildLabel(140626, ' '), aide, etat == 1 ? "x" : "", "*", eParamCoche);
}

int CEvTestMidtronicsBatterie::ValidationChamp(int line) {
    if (line != eMid_BatCode) return 1;
    if (!m_pSaisie) return 0;
    std::string text = m_pSaisie->GetText();
    if (text.size() > kLongueurTexte) text.resize(kLongueurTexte);
    bool valide = false;
    // With the dash the code has 7 + 1 + 7 = 15 characters; the halves start at 0 and 8 and are
    // checked apart, as the mask has no place for the dash.
    if (text.size() == 15 && text[7] == '-') {
        valide = Accepte("ccccccc", text.substr(0, 7)) && Accepte("ccccccc", text.substr(8, 7));
        if (valide) rt::UpperInPlace(text);
    } else if (text.size() == 14) {
        valide = Accepte("cccccccccccccc", text);
        if (valide) {
            rt::UpperInPlace(text);
            // The stored form has the dash: once accepted, abcdefg1234567 becomes ABCDEFG-1234567.
            // The box gets it too, so GardeCode finds both equal and does not check again.
            text = text.substr(0, 7) + "-" + text.substr(7);
            m_pSaisie->SetText(text);
        }
    }
    if (valide) {
        m_valeurs_champs[eMid_BatCode] = text;
        return 1;
    }
    // A code that is not taken is said, and stays in the box to be put right.
    if (!text.empty()) {
        // The form can be destroyed while the message is up, so the token is taken before it and
        // read before any member is touched.
        auto life = LifeToken();
        MessageBoxT2K(this, "", "", "", CodeRefuse(text), "", 4, "", -1);
        if (!*life) return 0;
        if (m_pSaisie && m_pSaisie->GetHandle() && m_pSaisie->IsWindowVisible()) m_pSaisie->SetFocus();
    }
    return 0;
}

void CEvTestMidtronicsBatterie::ValidEvent() {
    m_bConfirmation = 0;
    const int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs) return;
    // Enter confirms only when it leaves the line's value as it was. A newly typed code is stored
    // and the cursor moves on with m_bConfirmation still 0; a later Enter that changes nothing
    // sets it to 1.
    const std::string avant = m_valeurs_champs[line];
    const int ok = GetType(line) == eParamEdit ? ValidationChamp(line) : 1;
    if (!ok) return;
    FlecheBasseDownEvent(1);
    if (m_valeurs_champs[line] == avant) m_bConfirmation = 1;
}

bool CEvTestMidtronicsBatterie::GardeCode() {
    if (GetLigneCourante() != eMid_BatCode || !m_pSaisie) return true;
    const std::string text = m_pSaisie->GetText();
    // An empty box or the code already stored lets the cursor leave without a check or a message.
    if (text.empty() || text == m_valeurs_champs[eMid_BatCode]) return true;
    return ValidationChamp(eMid_BatCode) != 0;
}

void CEvTestMidtronicsBatterie::FlecheHauteDownEvent(int repeat) {
    auto life = LifeToken();
    if (!GardeCode() || !*life) return;
    TEvFormulaireEx::FlecheHauteDownEvent(repeat);
}

void CEvTestMidtronicsBatterie::FlecheBasseDownEvent(int repeat) {
    auto life = LifeToken();
    // GardeCode runs first because its message may outlive the form; the token then guards the
    // call to the base class.
    if (!GardeCode() || !*life) return;
    TEvFormulaireEx::FlecheBasseDownEvent(repeat);
}

void CEvTestMidtronicsBatterie::SauvegarderChamps() {
    CFacadePVN pvn;
    stBatterie batterie;
    pvn.getInfoBatterie(batterie);
    // A verdict is stored only along with a code. Without one, the earlier code and charge state
    // stay, unless NoMid is ticked, which needs no code and, coming last, wins over the other
    // ticks.
    if (!m_valeurs_champs[eMid_BatCode].empty()) {
        batterie.sCodeMesure = m_valeurs_champs[eMid_BatCode];
        if (m_valeurs_champs[eMid_Ok] == "x") batterie.iEtatCharge = 2;
        if (m_valeurs_champs[eMid_Charge] == "x") batterie.iEtatCharge = 3;
        if (m_valeurs_champs[eMid_Ko] == "x") batterie.iEtatCharge = 4;
    }
    if (m_valeurs_champs[eMid_NoMid] == "x") batterie.iEtatCharge = 1;
    pvn.setInfoBatterie(batterie);
}

int CEvTestMidtronicsBatterie::isChampsObligatoireRenseigne() {
    if (m_valeurs_champs[eMid_NoMid] == "x") return 1;
    if (m_valeurs_champs[eMid_BatCode].empty()) return 0;
    for (int line = 0; line < m_nb_champs; ++line)
        if (m_valeurs_champs[line] == "x") return 1;
    return 0;
}

int CEvTestMidtronicsBatterie::isPassageEcranSuivantAutorise(int key) {
    if (key != T2K_KEY_ENTER) return 0;
    SauvegarderChamps();
    return isChampsObligatoireRenseigne() && m_bConfirmation == 1;
}

std::string CEvTestMidtronicsBatterie::getEtatMidtronics() const {
    // The first ticked line in this order decides; no tick at all also gives "NO_MID".
    if (m_valeurs_champs[eMid_Ok] == "x") return "OK";
    if (m_valeurs_champs[eMid_Charge] == "x") return "CHARGE";
    if (m_valeurs_champs[eMid_Ko] == "x") return "KO";
    return "NO_MID";
}

std::string CEvTestMidtronicsBatterie::getCodeBatterie() const { return m_valeurs_champs[eMid_BatCode]; }
