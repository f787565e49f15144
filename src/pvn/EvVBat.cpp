/*
 * Runs a one-line form that turns a typed battery voltage into a number. InitChamps fills the
 * line, CreerSaisie puts the edit box on it, and Enter goes through ValidEvent to ValidationChamp,
 * which checks the text and stores the voltage. The outcome is kept in a flag that
 * isPassageEcranSuivantAutorise reads, so Enter ends the form only after an accepted entry. F1 and
 * F7 end it without that check.
 */
#include "pvn/EvVBat.h"

#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EntryForm.h"
#include "pvn/EvBatForms.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr int kEditId = 202;
constexpr size_t kLongueurTexte = 128;
const std::string kMasque = "*****";

} // namespace

CEvSaisieTentionBatterie::CEvSaisieTentionBatterie(TWindow* parent, const std::string& title,
                                                   const std::string& subtitle)
    : TEvFormulaire(parent, "Veuillez mesurer la tention batterie", title, subtitle, 1) {
    InitChamps();
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 1);
    setFKey(7, 24, 0);
    affichageValid(1);
    refreshKeys();
    SetEntete(BatteryText({135882}));
}

CEvSaisieTentionBatterie::~CEvSaisieTentionBatterie() = default;

// Called from the constructor, so the line has its text before the window exists. A stored voltage
// is offered only when the mode is not 0 and the voltage is not 0.
void CEvSaisieTentionBatterie::InitChamps() {
    CFacadePVN pvn;
    stBatterie batterie;
    pvn.getInfoBatterie(batterie);
    m_nb_champs = 0;
    std::string value;
    if (pvn.getModePVN() != 0 && batterie.fTension != 0.0f) {
        char texte[64];
        std::snprintf(texte, sizeof texte, "%f", static_cast<double>(batterie.fTension));
        // "%f" writes six decimals; the cut to five characters fits the mask: 12.6 gives
        // "12.600000", then "12.60".
        value = std::string(texte).substr(0, 5);
    }
    AddChamp(BatteryText({139281}), BatteryText({139274, 139279, 78759}), value, kMasque);
}

void CEvSaisieTentionBatterie::SetupWindow() {
    TEvFormulaire::SetupWindow();
    m_pListe = entryform::NewList(*this);
}

void CEvSaisieTentionBatterie::CreerSaisie() {
    const std::string text = entryform::WithoutLeadingSpaces(m_valeurs_champs[0]);
    const int maxLength = static_cast<int>(m_masques_champs[0].size());
    if (!m_pSaisie) {
        m_pSaisie = new TEvFormulaireEdit(this, kEditId, "", GetRectSaisie(), maxLength, 1);
        // A child window needs its parent's handle: before the form has one, only the object is
        // made.
        if (GetHandle()) m_pSaisie->Create();
    } else {
        m_pSaisie->SetText(text, maxLength);
    }
    m_pSaisie->setValidator(new CValidator(0, m_masques_champs[0], ""));
    if (m_pSaisie->GetHandle()) {
        m_pSaisie->ShowWindow(SW_SHOWNA);
        m_pSaisie->SendMessageA(EM_SETREADONLY, 0, 0);
        if (IsWindowVisible()) m_pSaisie->SetFocus();
    }
}

// Empty text or a wrong character returns before m_fTension is written, so the former voltage
// stays there: go by the result, not by the number.
int CEvSaisieTentionBatterie::ValidationChamp(int) {
    if (!m_pSaisie) return 0;
    std::string text = m_pSaisie->GetText();
    if (text.size() > kLongueurTexte) text.resize(kLongueurTexte);
    if (text.empty()) return 0;
    const std::string typed = text;
    bool separateur = false;
    for (char& c : text) {
        if (c >= '0' && c <= '9') continue;
        // from_chars knows only the point as decimal mark, so "12,6" is read as "12.6". A second
        // separator or a minus sign falls through to the refusal.
        if ((c == '.' || c == ',') && !separateur) {
            separateur = true;
            c = '.';
            continue;
        }
        return 0;
    }
    float tension = 0.0f;
    // A lone point reads as nothing: 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), tension);
    // "0.0" passes the character check but gives 0, which is refused like an unreadable number.
    m_fTension = result.ec == std::errc() ? tension : 0.0f;
    if (m_fTension == 0.0f) return 0;
    // The line holds the voltage as it was typed.
    m_valeurs_champs[0] = typed;
    return 1;
}

void CEvSaisieTentionBatterie::ValidEvent() { m_bSaisieValide = ValidationChamp(0) ? 1 : 0; }

bool CEvSaisieTentionBatterie::isPassageEcranSuivantAutorise(int key) const {
    return key == T2K_KEY_ENTER && m_bSaisieValide == 1;
}

void CEvSaisieTentionBatterie::ToucheFonctionEvent(int key) {
    if (key != static_cast<int>(VK_F7)) return;
    // Back to the start only when the technician says so: refused, the key is dropped and the
    // form stays with what it holds.
    auto life = LifeToken();
    // The form may be destroyed while the question is open, hence the check before getKey.
    if (!confirmGetBack() && *life) getKey();
}

void CEvSaisieTentionBatterie::OtherKeyDownEvent(UINT, UINT, UINT) {}
void CEvSaisieTentionBatterie::FlecheHauteDownEvent(int) {}
void CEvSaisieTentionBatterie::FlecheBasseDownEvent(int) {}

int CEvSaisieTentionBatterie::Execute() {
    entryform::Run run;
    // A form that cannot be shown goes back: waiting for its key would show it again and again.
    run.notCreated = static_cast<int>(VK_F1);
    run.entryBeforeShow = true;
    run.help = false;
    run.ends = [this](int key) {
        return key == static_cast<int>(VK_F1) || key == static_cast<int>(VK_F7) || isPassageEcranSuivantAutorise(key);
    };
    run.lastKeyRead = true;
    return entryform::Execute(*this, run);
}
