// Over-equipment and information-screen cells: the VIN asked before the over-equipment record,
// the connection screen when the basket of pending uploads has overflowed, and the cells that
// the walk passes unseen in both directions.
#include "cards/RemoteRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <string>

namespace {
// Whether the over-equipment cell's first pass shows a screen (the PR-code entry after fitting,
// the connection screen of a full basket); otherwise the walk passes it unseen.
bool ShowsAScreen(const std::string& p_sOperation) {
    if (UtilInternet::IsConfigured() != 1) return false;
    return p_sOperation == "apresmontage" || (p_sOperation == "envoi" && Basket::isOverFlow());
}
} // namespace

int Action_Do::Exec_TreatSurequipement(List_IdCard* p_pList, const std::string& p_sOperation,
                                       const std::string& p_sLcdv) {
    ENGINE_SCOPE("Action_Do::Exec_TreatSurequipement");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    if (p_sOperation == "apresmontage") {
        if (UtilInternet::IsConfigured() == 1) {
            auto* entry = new ParamSaisieCodesPR;
            entry->fonctionnalite = GivenParam::SUREQUIPEMENT;
            entry->message = engine::PrPrompt();
            entry->vin = Context && Context->HasVIN() == 1 ? Context->GetVIN() : std::string("VF");
            entry->lcdv = p_sLcdv;
            engine::AppendCard(p_pList, entry, IdCard::SCREEN);
            return 1;
        }
        // Without a configured link nothing can be recorded: the walk goes on, as for "envoi".
        engine::DebugText("Surequipement apresmontage : liaison non configurée, cellule suivante");
    } else if (p_sOperation == "envoi" && UtilInternet::IsConfigured() == 1 && Basket::isOverFlow()) {
        auto* screen = new ParamEcranBranchement;
        screen->fonctionnalite = GivenParam::SUREQUIPEMENT;
        engine::AppendCard(p_pList, screen, IdCard::SCREEN);
        return 1;
    }
    MoveNext("Not used");
    return 1;
}

int Action_Do::Exec_TreatEcranInfo(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_TreatEcranInfo");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    MoveNext("Not used");
    return 1;
}

int Action_Do::Exec_TreatSurequipementSecond(List_IdCard* p_pList, const std::string& p_sOperation,
                                             const std::string& p_sLcdv) {
    ENGINE_SCOPE("Action_Do::Exec_TreatSurequipementSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // A cell that showed its screen shows it again; one the walk passed unseen is passed unseen
    // backward too: sent forward, it would bring back the screen that the step back leaves.
    if (ShowsAScreen(p_sOperation)) return Exec_TreatSurequipement(p_pList, p_sOperation, p_sLcdv);
    if (MoveBack()) return 1;
    MoveNext("Not used");
    return 1;
}

int Action_Do::Exec_TreatEcranInfoSecond(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_TreatEcranInfoSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // Passed unseen forward, the cell is passed unseen backward: the step back goes on to the cell
    // before it (sent forward, it would bring back the screen that the step back leaves). Without
    // a cell before it, the walk goes on forward.
    if (MoveBack()) return 1;
    MoveNext("Not used");
    return 1;
}
