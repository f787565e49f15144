// Over-equipment and information-screen cells: the VIN asked before the over-equipment record,
// the connection screen when the basket of pending uploads has overflowed, and the cells that
// pass on forward in both directions.
#include "cards/RemoteRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <string>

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

int Action_Do::Exec_TreatEcranInfoSecond(List_IdCard*) {
    ENGINE_SCOPE("Action_Do::Exec_TreatEcranInfoSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // Reached by a step back, the cell leads on forward.
    MoveNext("Not used");
    return 1;
}
