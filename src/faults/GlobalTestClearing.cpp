/*
 * Marks a family's global test result as cleared and copies such marks from one result set to
 * another. The mark is the complement text itself, so the copy finds a cleared family by comparing
 * that text.
 */
#include "faults/GlobalTestClearing.h"

#include "cards/TestGlobal.h"
#include "phrases/phrases.h"

namespace {
constexpr long kPhraseDefautsEffaces = 999560;
}

std::string FaultsClearedState() { return "$PH$" + std::to_string(kPhraseDefautsEffaces); }

void MarkFamilyFaultsCleared(SetOfResultatsTestGlobal& p_Results, const std::string& p_sFamily) {
    for (int i = 0; i < p_Results.GetItemsInContainer(); ++i) {
        ResultatTestGlobal* l_pResult = p_Results[i];
        // The loop goes on after a match, so every result bearing that family name is marked.
        if (!l_pResult || l_pResult->famille != p_sFamily) continue;
        l_pResult->defaut_local = OurPhrase(kPhraseDefautsEffaces, "Défauts effacés");
        l_pResult->complement = FaultsClearedState();
    }
}

void CarryFaultClearings(const SetOfResultatsTestGlobal& p_From, SetOfResultatsTestGlobal& p_To) {
    for (int i = 0; i < p_From.GetItemsInContainer(); ++i)
        if (const ResultatTestGlobal* l_pFrom = p_From[i]; l_pFrom && l_pFrom->complement == FaultsClearedState())
            MarkFamilyFaultsCleared(p_To, l_pFrom->famille);
}
