/*
 * Fills the inherited item list and m_parname_champs side by side, so that an item's index also
 * finds its parameter identifier. InitChamps builds both and calls SetValeurChamps after each
 * parameter item to put back an earlier tick. From then on the ticks live in the item values:
 * ManageToggleSelection lets the base class change them and refreshes the help, and
 * getParamsSelectionnes turns them back into identifiers.
 */
#include "measure/CEvSelectionParametres.h"

#include "base/DebugPrintf.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr long kPhraseTitre = 140654;
constexpr long kPhraseMaximum = 140655;
constexpr long kPhraseCoches = 142970;

// A phrase source expanded as the screens show it.
std::string Expanse(const std::string& source) {
    CSentenceExpander exp;
    exp.setTextFormat(2);
    exp << source;
    std::string texte;
    exp >> texte;
    return texte;
}

} // namespace

CEvSelectionParametres::CEvSelectionParametres(TWindow* parent, const std::string& entete1,
                                               const std::string& entete2, const std::vector<CEcranMPM>& ecrans,
                                               const std::vector<std::string>& selectionPrecedente)
    : TEvFormulaireEx2(parent, "Menu de personnalisation", entete1, entete2, 1), m_tabEcrans(ecrans),
      m_arPreviousSelectedParam(selectionPrecedente) {
    m_parname_champs.reserve(11);
    SetFormTitle(BuildTitre());
}

CEvSelectionParametres::~CEvSelectionParametres() = default;

std::string CEvSelectionParametres::BuildTitre() {
    CSentenceExpander exp;
    exp.setTextFormat(2);
    exp.concatCodeAndSymbol(kPhraseTitre, '.');
    return BuildLabel(exp.getText());
}

int CEvSelectionParametres::InitChamps() {
    ClearItems();
    m_parname_champs.clear();
    std::string maximum;
    LoadSetupPath("NbMaxMPMChannel=", "6", maximum);
    SetNbMaxCheckedItem(static_cast<int>(std::atol(maximum.c_str())));
    for (const CEcranMPM& ecran : m_tabEcrans) {
        // A heading gets an empty identifier to keep the indexes in step: with two parameters in
        // the first screen, items 1 and 2 are its parameters and item 3 is the next heading.
        m_parname_champs.emplace_back();
        AddItem(BuildLabel(Expanse(ecran.getTitre())), "", kValeurEntete, "*", kTypeEntete);
        for (int i = 0; i < ecran.getNbParams(); ++i) {
            const FDB_PARAM* p = ecran.getParam(i);
            m_parname_champs.push_back(p->m_strIdentifiant);
            AddItem(BuildLabel(Expanse(p->m_strLibelle)), "", "", "*", kTypeCase);
            SetValeurChamps();
        }
    }
    // Run after the loop, when the ticks put back have all been counted.
    UpdateAide();
    DebugPrintf("CEvSelectionParametres::InitChamps End\n");
    return 1;
}

// Works on the item added last, so it must follow its AddItem. A matched identifier is removed
// from the previous selection: a parameter present in two screens is ticked at its first place
// only, unless the selection lists it twice.
void CEvSelectionParametres::SetValeurChamps() {
    const int item = m_NumItems - 1;
    const std::string& identifiant = m_parname_champs[static_cast<size_t>(item)];
    for (auto it = m_arPreviousSelectedParam.begin(); it != m_arPreviousSelectedParam.end(); ++it) {
        if (!rt::Equal(*it, identifiant)) continue;
        SetValue(item, kValeurCochee);
        m_arPreviousSelectedParam.erase(it);
        SetNbCheckedItem(GetNbCheckedItem() + 1);
        return;
    }
    SetValue(item, "");
}

std::string CEvSelectionParametres::BuildAide() {
    CSentenceExpander exp;
    exp.setTextFormat(2);
    exp.concatCodeStarAndSymbol(kPhraseMaximum, std::to_string(GetNbMaxCheckedItem()), '.');
    exp.goToLine(1);
    exp.concatCodeStarAndSymbol(kPhraseCoches, std::to_string(GetNbCheckedItem()), '.');
    return exp.getText();
}

void CEvSelectionParametres::UpdateAide() {
    const std::string aide = BuildAide();
    for (int i = 0; i < m_NumItems; ++i)
        SetHelp(i, aide);
    SetHelpText(GetHelp(GetCurrentItem()));
}

// The base class runs first, so that the help is built from the number ticked after the change.
void CEvSelectionParametres::ManageToggleSelection() {
    TEvFormulaireEx2::ManageToggleSelection();
    UpdateAide();
    if (GetHandle()) Invalidate(false);
}

int CEvSelectionParametres::isChampsObligatoireRenseigne() {
    for (int i = 0; i < m_NumItems; ++i)
        if (GetValue(i) == kValeurCochee) return 1;
    return 0;
}

int CEvSelectionParametres::AutoriserPassage(int key) {
    if (key != VK_F5) return 0;
    SauvegarderChamps();
    return isChampsObligatoireRenseigne();
}

std::vector<std::string> CEvSelectionParametres::getParamsSelectionnes() const {
    std::vector<std::string> choisis;
    choisis.reserve(11);
    // A negative maximum is raised to 0 before the cast, which would otherwise turn it into a huge
    // size_t and lift the limit.
    const auto maximum = static_cast<size_t>(std::max(GetNbMaxCheckedItem(), 0));
    for (int i = 0; i < m_NumItems && choisis.size() < maximum; ++i)
        if (GetValue(i) == kValeurCochee) choisis.push_back(m_parname_champs[static_cast<size_t>(i)]);
    return choisis;
}
