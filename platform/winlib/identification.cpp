#include "winlib/identification.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "runtime/text.h"
#include "win/key_rule.h"
#include "win/winuser.h"
#include "winlib/zone.h"

using winlib::Color;
using winlib::Size;

namespace {

constexpr size_t kLongueurVIN = 17;
constexpr UINT kBackspace = 8;

// A VIN field under a few lines of text: letters and digits, upper-cased, at most 17.
class FenetreSaisieVIN : public TT2KWindow {
public:
    FenetreSaisieVIN(TWindow* parent, const std::string& title, const std::string& subtitle,
                     std::vector<std::string> lignes, std::string champ)
        : TT2KWindow(parent, title, subtitle), m_Lignes(std::move(lignes)), m_sChamp(std::move(champ)) {}

    const std::string& Champ() const { return m_sChamp; }

    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnChar<&FenetreSaisieVIN::EvChar>()};
        return SearchTable(table, info) || TT2KWindow::Find(info);
    }

    // The window is its own field.
    void SetupWindow() override {
        TT2KWindow::SetupWindow();
        rt::win::SetTakesTyping(GetHandle());
    }
    std::string TypingFieldName(HWND) const override { return "VIN"; }

    void EvChar(UINT key, UINT, UINT) {
        if (key == kBackspace) {
            if (!m_sChamp.empty()) m_sChamp.pop_back();
        } else {
            char c = rt::ToUpper(static_cast<char>(key));
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) || m_sChamp.size() >= kLongueurVIN) {
                rt::win::SayKeyUnused(GetHandle(), key,
                                      m_sChamp.size() >= kLongueurVIN ? "the VIN is whole"
                                                                      : "a VIN holds letters and digits only");
                return;
            }
            m_sChamp += c;
        }
        InvalidateRect(getClientArea(), true);
    }

    void PaintZonePrincipale(TDC& dc) override {
        TRect area = getClientArea();
        winlib::PreparerZone(dc, area, 15, 0);
        const int margin = Size(11);
        TRect texte = area.InflatedBy(-2 * margin, -2 * margin);
        for (const std::string& l : m_Lignes) {
            TRect mesure = texte;
            int h = dc.DrawText(l.empty() ? std::string(" ") : l, -1, mesure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
            dc.DrawText(l, -1, texte, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            texte.top += h;
        }
        texte.top += margin;
        dc.SelectObject(FontManager::GetNormal(1));
        dc.DrawText("VIN [" + m_sChamp + std::string(kLongueurVIN - m_sChamp.size(), '_') + "]", -1, texte,
                    DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.RestoreFont();
    }

private:
    std::vector<std::string> m_Lignes;
    std::string m_sChamp;
};

// One VIN entry: Enter (13) with the field, or the key that left.
int SaisirVIN(TWindow* parent, const std::string& title, const std::string& subtitle,
              const std::vector<std::string>& lignes, const std::string& initial, std::string& champ) {
    FenetreSaisieVIN w(parent, title, subtitle, lignes, initial);
    w.affichagePrev(1);
    w.affichageValid(1);
    w.affichageRestart(__FILE__, __LINE__, 1, 0);
    int key = w.RunUntilKey({VK_F1, VK_F7, T2K_KEY_ENTER});
    champ = w.Champ();
    return key;
}

TWindow* Parent(TWindow* parent) { return parent ? parent : ZORVANE_GlobalExternalData::gObj()->getMainWindow(); }

std::string Titre() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

const char* const kSilhouettes[3][2] = {{"Coupé", "COUPE"}, {"Berline", "BERLINE"}, {"Cabriolet", "CABRIOLET"}};
const char* const kVariantes[3][2] = {{"BSI_TRANS", "BSI_TRANS"}, {"BSI_R4_2003", "BSI_R4_2003"}, {"BSI_EV", "BSI_EV"}};

} // namespace

int Dble_Saisie_VIN::Display_Dble_Saisie_VIN(TWindow* parent, const std::string& title, const std::string& subtitle,
                                             std::string& vin, const std::string& message, int, int) {
    parent = Parent(parent);
    std::vector<std::string> lignes{message};
    std::string champ = vin;
    for (;;) {
        std::string premiere, seconde;
        int key = SaisirVIN(parent, title, subtitle, lignes, champ, premiere);
        if (key != T2K_KEY_ENTER) return key;
        // A VIN has its 17 characters: a field left incomplete ("VF" as it was offered) is not
        // taken; what was typed stays, to be completed.
        if (premiere.size() != kLongueurVIN) {
            lignes = {message, "Le VIN compte 17 caractères : complétez-le."};
            champ = premiere;
            continue;
        }
        key = SaisirVIN(parent, title, subtitle, {message, "Saisissez le VIN une seconde fois."}, vin, seconde);
        if (key != T2K_KEY_ENTER) return key;
        if (premiere == seconde) {
            vin = premiere;
            return T2K_KEY_ENTER;
        }
        lignes = {message, "Les deux saisies diffèrent : saisissez le VIN à nouveau."};
        champ = vin;
    }
}

std::string IdentificationQ35::Choisir(const std::vector<std::string>& lignes, const char* const (&choix)[3][2]) {
    TT2KBoxWindow box(Parent(m_pParent), Titre(), "", lignes, "");
    box.setFTextKey(0, "Aucun", 1);
    for (int i = 0; i < 3; ++i)
        box.setFTextKey(i + 1, choix[i][0], 1);
    int key = box.RunUntilKey({VK_F1, VK_F2, VK_F3, VK_F4});
    if (key >= static_cast<int>(VK_F2) && key <= static_cast<int>(VK_F4)) return choix[key - VK_F2][1];
    return {};
}

int IdentificationQ35::display_identificationQ35(int state) {
    if (state < 1 || state > 3) return 0;
    if (state == 1) {
        std::string champ;
        if (SaisirVIN(Parent(m_pParent), Titre(), "", {"Saisissez le VIN du véhicule."}, m_sVIN, champ) ==
            T2K_KEY_ENTER)
            m_sVIN = champ;
    }
    std::vector<std::string> entete;
    if (!m_sVIN.empty()) entete.push_back("VIN : " + m_sVIN);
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
