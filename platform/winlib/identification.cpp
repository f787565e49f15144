/*
 * Vehicle identification rests here on one small window in which a VIN is typed, opened by
 * SaisirVIN and run until a key ends it. The window passes each character to its ChampVIN, which
 * decides what the field shows, and SaisirVIN copies that text out with the key. The double entry
 * runs it twice per round and loops until both texts agree, while IdentificationQ35 runs it at
 * most once, then asks its questions in boxes answered with F1 to F4. Callers must look at the key
 * before using the text.
 */
#include "winlib/identification.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "runtime/text.h"
#include "win/key_rule.h"
#include "win/winuser.h"
#include "winlib/zone.h"

#include <algorithm>

using winlib::Color;
using winlib::Size;

namespace {

constexpr size_t kLongueurVIN = ChampVIN::kLongueur;
constexpr UINT kBackspace = 8;

// A VIN field under a few lines of text: letters and digits, upper-cased. A field longer than a VIN
// says so under it.
class FenetreSaisieVIN : public TT2KWindow {
public:
    FenetreSaisieVIN(TWindow* parent, const std::string& title, const std::string& subtitle,
                     std::vector<std::string> lignes, std::string champ)
        : TT2KWindow(parent, title, subtitle), m_Lignes(std::move(lignes)), m_Champ(std::move(champ)) {}

    const ChampVIN& Champ() const { return m_Champ; }

    // Its own table is searched first so that typed characters reach EvChar; the rest falls to the
    // base window.
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnChar<&FenetreSaisieVIN::EvChar>()};
        return SearchTable(table, info) || TT2KWindow::Find(info);
    }

    // The window is its own field.
    void SetupWindow() override {
        TT2KWindow::SetupWindow();
        rt::win::SetTakesTyping(GetHandle());
        // Set once the base setup has run, so SaisirVIN can tell an entry left by a key from a
        // window that was never made.
        m_bFaite = true;
    }
    // The window was made (it may be gone since).
    bool Faite() const { return m_bFaite; }

    // Enter on a field longer than a VIN is not taken: the window says why.
    void ValidEvent() override {
        if (m_Champ.TropLong()) getKey();
    }
    std::string TypingFieldName(HWND) const override { return "VIN"; }

    void EvChar(UINT key, UINT, UINT) {
        // Backspace arrives as a character too. Codes from 0x80 up are refused before the cast to
        // char, which could otherwise cut 0x141 down to 0x41 and take it for an "A".
        if (key == kBackspace) {
            m_Champ.Effacer();
        } else if (key >= 0x80 || !m_Champ.Taper(static_cast<char>(key))) {
            rt::win::SayKeyUnused(GetHandle(), key, "a VIN holds letters and digits only");
            return;
        }
        InvalidateRect(getClientArea(), true);
    }

    void PaintZonePrincipale(TDC& dc) override {
        TRect area = getClientArea();
        winlib::PreparerZone(dc, area, 15, 0);
        const int margin = Size(11);
        TRect texte = area.InflatedBy(-2 * margin, -2 * margin);
        // A copy, because the line about the length belongs to this painting only; added to
        // m_Lignes it would pile up at each repaint and stay after the field was shortened.
        std::vector<std::string> lignes = m_Lignes;
        if (m_Champ.TropLong()) lignes.push_back(m_Champ.LigneTropLong());
        for (const std::string& l : lignes) {
            // DT_CALCRECT draws nothing but changes the rectangle it is given, hence the copy. A
            // blank line is measured as one space so that it still takes up the height of a line.
            TRect mesure = texte;
            int h = dc.DrawText(l.empty() ? std::string(" ") : l, -1, mesure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
            dc.DrawText(l, -1, texte, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            texte.top += h;
        }
        texte.top += margin;
        dc.SelectObject(FontManager::GetNormal(1));
        const std::string vin = m_Champ.Valeur();
        // Underscores fill the field up to 17: "VF" is followed by 15 of them. The min keeps the
        // unsigned subtraction from wrapping when the field is longer than a VIN.
        dc.DrawText("VIN [" + vin + std::string(kLongueurVIN - std::min(vin.size(), kLongueurVIN), '_') + "]", -1,
                    texte, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.RestoreFont();
    }

private:
    std::vector<std::string> m_Lignes;
    ChampVIN m_Champ;
    bool m_bFaite = false;
};

// One VIN entry: Enter (13) with the field, or the key that left; Dble_Saisie_VIN::SANS_FENETRE
// when its window could not be made.
int SaisirVIN(TWindow* parent, const std::string& title, const std::string& subtitle,
              const std::vector<std::string>& lignes, const std::string& initial, std::string& champ) {
    FenetreSaisieVIN w(parent, title, subtitle, lignes, initial);
    w.affichagePrev(1);
    w.affichageValid(1);
    w.affichageRestart(__FILE__, __LINE__, 1, 0);
    int key = w.RunUntilKey({VK_F1, VK_F7, T2K_KEY_ENTER});
    // Copied out whichever key ended the entry, even when it was left with F1.
    champ = w.Champ().Valeur();
    return w.Faite() ? key : Dble_Saisie_VIN::SANS_FENETRE;
}

TWindow* Parent(TWindow* parent) { return parent ? parent : ZORVANE_GlobalExternalData::gObj()->getMainWindow(); }

std::string Titre() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

// Each row holds the label shown on the key, then the value Choisir returns; the rows go with F2,
// F3 and F4 in that order.
const char* const kSilhouettes[3][2] = {{"Coupé", "COUPE"}, {"Berline", "BERLINE"}, {"Cabriolet", "CABRIOLET"}};
const char* const kVariantes[3][2] = {{"BSI_TRANS", "BSI_TRANS"}, {"BSI_R4_2003", "BSI_R4_2003"}, {"BSI_EV", "BSI_EV"}};

} // namespace

bool ChampVIN::Taper(char c) {
    c = rt::ToUpper(c);
    // Tested after the upper-casing, so "v" is taken as "V" while a space or a dash is refused.
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    m_sFrappe += c;
    return true;
}

// What the field shows becomes the typed text before the last character goes: "VF" offered and "3"
// typed leave "VF" typed and nothing offered. Were the offered text kept, Valeur would bring the
// erased character back. An empty field stays empty, as pop_back needs a character.
void ChampVIN::Effacer() {
    m_sFrappe = Valeur();
    m_sOffert.clear();
    if (!m_sFrappe.empty()) m_sFrappe.pop_back();
}

std::string ChampVIN::Valeur() const {
    const std::string& offert = m_sOffert;
    const std::string& frappe = m_sFrappe;
    // Typed over the offered text: what was typed so far is its beginning, or begins with it.
    const size_t commun = std::min(offert.size(), frappe.size());
    // With "VF" offered, nothing or "V" typed still shows "VF", and "VF3" typed shows "VF3", not
    // "VFVF3". "3" typed does not match the start and goes on to the last line, which gives "VF3".
    if (offert.compare(0, commun, frappe, 0, commun) == 0) return frappe.size() < offert.size() ? offert : frappe;
    // A whole VIN offered takes nothing after it: what is typed replaces it.
    if (offert.size() >= kLongueur) return frappe;
    return offert + frappe;
}

std::string ChampVIN::LigneTropLong() const {
    if (!TropLong()) return {};
    return "Le VIN compte 17 caractères : celui-ci en compte " + std::to_string(Valeur().size()) +
           ", effacez ce qui est en trop.";
}

int Dble_Saisie_VIN::Display_Dble_Saisie_VIN(TWindow* parent, const std::string& title, const std::string& subtitle,
                                             std::string& vin, const std::string& message, int, int) {
    parent = Parent(parent);
    std::vector<std::string> lignes{message};
    // Works on a copy: vin itself is written only when both entries agree.
    std::string champ = vin;
    for (;;) {
        std::string premiere, seconde;
        int key = SaisirVIN(parent, title, subtitle, lignes, champ, premiere);
        // SANS_FENETRE also leaves here; going round again would only try to open the same window
        // without end.
        if (key != T2K_KEY_ENTER) return key;
        // A VIN has its 17 characters: a field left incomplete ("VF" as it was offered) is not
        // taken; what was typed stays, to be completed (a longer one the window never takes).
        if (premiere.size() != kLongueurVIN) {
            lignes = {message, "Le VIN compte 17 caractères : complétez-le."};
            champ = premiere;
            continue;
        }
        // Offers the original vin again rather than the first entry, so what was just typed is not
        // shown back. Its length needs no test of its own, since it must equal a first entry of 17
        // characters.
        key = SaisirVIN(parent, title, subtitle, {message, "Saisissez le VIN une seconde fois."}, vin, seconde);
        if (key != T2K_KEY_ENTER) return key;
        if (premiere == seconde) {
            vin = premiere;
            return T2K_KEY_ENTER;
        }
        lignes = {message, "Les deux saisies diffèrent : saisissez le VIN à nouveau."};
        // After a mismatch neither entry is kept: the field starts again from the text the caller
        // gave.
        champ = vin;
    }
}

std::string IdentificationQ35::Choisir(const std::vector<std::string>& lignes, const char* const (&choix)[3][2]) {
    TT2KBoxWindow box(Parent(m_pParent), Titre(), "", lignes, "");
    box.setFTextKey(0, "Aucun", 1);
    for (int i = 0; i < 3; ++i)
        box.setFTextKey(i + 1, choix[i][0], 1);
    int key = box.RunUntilKey({VK_F1, VK_F2, VK_F3, VK_F4});
    // The function key codes follow one another, so the difference is the row: F3 gives 1,
    // "BERLINE" among the body styles. F1, or a loop that ended without a choice, gives the empty
    // text.
    if (key >= static_cast<int>(VK_F2) && key <= static_cast<int>(VK_F4)) return choix[key - VK_F2][1];
    return {};
}

int IdentificationQ35::display_identificationQ35(int state) {
    if (state < 1 || state > 3) return 0;
    if (state == 1) {
        std::string champ;
        // Leaving the entry by another key keeps the VIN already held, and the choices below still
        // follow.
        if (SaisirVIN(Parent(m_pParent), Titre(), "", {"Saisissez le VIN du véhicule."}, m_sVIN, champ) ==
            T2K_KEY_ENTER)
            m_sVIN = champ;
    }
    std::vector<std::string> entete;
    if (!m_sVIN.empty()) entete.push_back("VIN : " + m_sVIN);
    // State 2 skips this question and leaves m_sSilhouette as it was.
    if (state != 2) {
        std::vector<std::string> lignes = entete;
        lignes.push_back("Choisissez la silhouette du véhicule.");
        m_sSilhouette = Choisir(lignes, kSilhouettes);
    }
    std::vector<std::string> lignes = entete;
    lignes.push_back("Choisissez la variante du boîtier de servitude.");
    m_sOption = Choisir(lignes, kVariantes);
    return 1;
}
