// System-diagnosis (ZAVUZEV) cells and notifications: the launch and symptom-state cells, the
// end of a ZAVUZEV tree reached by a step back, the MDiag module's answers, and the answers of
// the notification screens that many cells send.
#include "base/StringTripperParams.h"
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/TestAct.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <string>

// ---------------------------------------------------------------- builders

int Action_Do::Exec_Treat_LanceZAVUZEVFirst(List_IdCard* p_pList) {
    // The launch cell is first shown as a usual screen with all its keys; MDiag is not called here
    // but when VALID is answered. The result of Usual_TreatFirst is dropped, so 1 comes back even
    // when there was no content to show.
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceZAVUZEVFirst");
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_Do::Exec_Treat_EtatSymptomeZAVUZEVFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_EtatSymptomeZAVUZEVFirst");
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_Do::Exec_Treat_LanceZAVUZEVSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceZAVUZEVSecond");
    // Reached by a step back, the launch cell tells MDiag that its tree is left.
    engine::AppendCard(p_pList, new ParamFinArbreZAVUZEV, IdCard::MDIAG);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_ZAVUZEV(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_ZAVUZEV");
    // One reaction serves three kinds of card. The launch is looked for first, then the symptom
    // state, and the end of a tree is what remains; the code found also decides which card is
    // removed at the end.
    int code = IdCard::_FIN_ARBRE_ZAVUZEV;
    if (p_pList->Given_Card_Inside(IdCard::_LANCE_ZAVUZEV, List_IdCard::_STATUS) == 1)
        code = IdCard::_LANCE_ZAVUZEV;
    else if (p_pList->Given_Card_Inside(IdCard::_ETAT_SYMPTOME_ZAVUZEV, List_IdCard::_STATUS) == 1)
        code = IdCard::_ETAT_SYMPTOME_ZAVUZEV;
    const IdCard* card = p_pList->Get_Answered_Card(code);
    if (!card) return -1;
    // An answer of another class reads as a default answer.
    StatusZAVUZEV answer;
    if (const StatusZAVUZEV* given = AnswerAs<StatusZAVUZEV>(*card)) answer = *given;
    const int key = answer.touche_appuyee.code;

    // In a tree of kind 6, RESTART first moves on one cell, whether or not the move succeeds. The
    // branches below still run, so the restart card may be queued as well.
    if (key == Key::_RESTART && Current_Cell && Current_Cell->Owner_Tree && Current_Cell->Owner_Tree->Kind == 6)
        MoveNext("Not used");

    // The first branch that applies wins: an answer with both a tree name and
    // aller_cellule_suivante opens the tree and does not move on. Stepping back is what remains
    // when the answer asks for nothing else.
    if (answer.ZAVUZEV_disponible == 0) {
        // The valid key of the usual screen no longer starts ZAVUZEV until the next global test.
        if (Context) Context->ResetTestGlobalFlag();
    } else if (!answer.arbre_symptome.empty()) {
        const std::string& name = answer.arbre_symptome;
        if (IsMenuCell(name, nullptr) == 1) {
            PushTitleCard(p_pList, ListString());
            LoadSubTree(name, 1);
        } else if (Current_Cell && Current_Cell->Owner_Tree) {
            if (LoadTreeFile(name, answer.type_arbre) < 1) {
                // The cell is shown again as reached by a step back; the screen keeps its windows.
                p_pList->Destroy_Given_Card(code, List_IdCard::_STATUS);
                Tree::RetourArriere = 1;
                return 1;
            }
            CopyPreviousTitles();
            Tree::RetourArriere = 0;
            ListString lines;
            lines.Add(answer.titre_arbre);
            PushTitleCard(p_pList, lines);
        }
    } else if (key == Key::_RESTART) {
        PushRestartCard(p_pList);
    } else if (answer.aller_cellule_suivante) {
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, MenuLevelFlag());
    } else if (Current_Cell && Current_Cell->Owner_Tree) {
        // The flag is set only when the step back was made, so a failed one leaves it as it was.
        if (MoveBack()) Tree::RetourArriere = 1;
    }

    p_pList->Destroy_Given_Card(code, List_IdCard::_STATUS);
    // This is the screen that the VALID reaction queued again without keys. It goes together with
    // the MDiag card, before the screen is told that the ZAVUZEV display is over.
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
    engine::AppendCard(p_pList, new ParamFinIHMZAVUZEV, IdCard::SCREEN);
    return 1;
}

// A request of another class is read as waiting for a key, without going back and with outcome 0.
// The return value is 1 on every path, even when no card was there.
int Action_React::React_To_Notification(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_Notification");
    const IdCard* card = p_pList->Get_Card(IdCard::_IFC_NOTIFICATION);
    // MDiag serves the notifications it made itself.
    if (!card || card->caller != IdCard::ENGINE) return 1;
    const auto* request = dynamic_cast<const ParamIfcNotification*>(card->request);
    const int waitForKey = request ? request->wait_for_key : 1;
    const int goBack = request ? request->flag_2 : 0;
    const int branch = request ? request->outcome : 0;
    const StatusIfcNotification* answer = AnswerAs<StatusIfcNotification>(*card);
    const int key = answer ? answer->touche_appuyee.code : Key::_UNDEFINED;
    // What is needed from the request and the answer has been copied into locals by now; neither
    // pointer may be used once the card is gone.
    p_pList->Destroy_Given_Card(IdCard::_IFC_NOTIFICATION, List_IdCard::_STATUS);
    if (waitForKey == 0) return 1;

    const TCellContent* content = Current_Cell ? Current_Cell->Content.get() : nullptr;
    // This comes before the RESTART test, so on an information screen each key other than YES
    // moves the engine, back or forward as the request's flag_2 says.
    if (waitForKey == 1 && content && (!content->OperationSurequipement.empty() || content->EcranInfo)) {
        // An information screen: YES opens the connection screen.
        if (key == Key::_YES) {
            auto* screen = new ParamEcranBranchement;
            screen->fonctionnalite = GivenParam::SUREQUIPEMENT;
            engine::AppendCard(p_pList, screen, IdCard::SCREEN);
        } else if (goBack) {
            MoveBack();
        } else {
            MoveNext("Not used");
        }
        return 1;
    }

    if (key == Key::_RESTART) {
        PushRestartCard(p_pList);
        return 1;
    }
    // With this error the engine stays on the cell, whether VALID or PREV was hit; only RESTART,
    // tested above, still acts.
    if (content && content->ExecDatas.TelecodageAuto && content->ExecDatas.TelecodageAuto->m_sErreur == "S:MCS801")
        return 1;
    if (key == Key::_VALID) {
        const TelechargementCalcDistance* download =
            content && content->ExecDatas.IsTchgtCalcDistance ? content->ExecDatas.TchgtCalcDistance.get() : nullptr;
        const TreeCell* moved = nullptr;
        // The outcome is read in two ways. Without a test, 1 moves on and anything else steps
        // back. With a test, 0 stays, 1 follows the YES branch and the rest follow NO. So an
        // outcome of 2 steps back in the first case and takes NO in the second.
        if (content && content->ExecDatas.IsTchgtCalcDistance && !(download && download->has_test)) {
            if (branch != 1) {
                MoveBack();
                return 1;
            }
            moved = MoveNext("Not used");
        } else if (download) {
            if (branch == 0) return 1;
            moved = MoveNext(branch == 1 ? StringYES : StringNO);
        } else {
            moved = MoveNext("Not used");
        }
        // When no next cell was found, the present one is marked as reached by a step back.
        if (moved)
            MenuReturnCheck(p_pList, 0);
        else
            Tree::RetourArriere = 1;
    } else if (key == Key::_PREV) {
        MoveBack();
    }
    return 1;
}
