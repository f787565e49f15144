// Trace and information-request cells: the TRACE.TXT header and the session-trace dialogs, the
// point-of-sale, customer, assistance and quality-sheet requests, and the answer to the
// session-trace dialog that restarts the diagnosis from the root tree.
#include "base/File_Sgml.h"
#include "base/TEOutput.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "com/COM_Manager.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "runtime/clock.h"
#include "runtime/fileutil.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <string>

namespace {
// Name of the tree that React_To_MemoTrace opens for a restart. The same text goes into the
// failure message, into the line written to the trace and into Last_Tree_Name, so these agree as
// long as they all use this constant.
constexpr const char* ROOT_TREE = "menu0000";

// Today's date as TRACE.TXT's header writes it: day/month/year without leading zeros.
std::string HeaderDate() {
    // std::localtime hands back a shared static buffer and may return null, so the result is
    // copied at once. When it is null the zeroed structure stays and the header reads 0/1/1900,
    // because tm_mon counts from 0 and tm_year from 1900.
    const std::time_t now = rt::WallTime();
    std::tm local{};
    if (const std::tm* t = std::localtime(&now)) local = *t;
    return std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) + "/" +
           std::to_string(local.tm_year + 1900);
}

// The leading decimal digits of a text as a number; 0 when it starts with no digit.
unsigned long LeadingNumber(const std::string& text) {
    // Reading stops at the first character that is not a digit: "00421X" gives 421 and "X421"
    // gives 0. It also stops as soon as the value passes 999999, so the result never exceeds seven
    // digits and the multiplication cannot overflow.
    unsigned long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > 999999UL) break;
    }
    return value;
}

// The tool's name in the header: in simulated mode a fixed text, else the volume label of C:
// (its first dot removed, in capitals), or on a target 0 "TESK2000" and the number of the
// label's last six characters.
std::string ToolName() {
    // Simulated mode is tested first, so the volume label is not read at all in that case. A
    // missing manager counts as not simulated.
    COM_Manager* manager = COM_Manager_Factory::getInstance();
    if (manager && manager->IsModeSimu()) return "TESK2000 COM simulé";
    std::string label = GetLabel("C");
    if (const size_t dot = label.find('.'); dot != std::string::npos) label.erase(dot, 1);
    label = rt::Upper(label);
    if (ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTarget() != 0) return label;
    // A label of six characters or fewer is used whole, which keeps the substr start from wrapping
    // below zero. The label "C-00421X" gives the tail "00421X", hence the number 421.
    const std::string tail = label.size() > 6 ? label.substr(label.size() - 6) : label;
    char name[32];
    // The number is padded with spaces to six places, not with zeros: 421 gives "TESK2000   421".
    // The tail holds at most six characters, so the text has 14 characters at most and fits the
    // buffer.
    std::snprintf(name, sizeof name, "TESK2000%6lu", LeadingNumber(tail));
    return name;
}

} // namespace

// ---------------------------------------------------------------- builders

int Action_Do::Exec_TreatTrace(List_IdCard* p_pList) {
    // Serves both the trace cells and the m_bMemoris cells that DoCellForward sends here. A trace
    // cell with a non-zero m_nEtat is finished on the spot, while the others put a _MEMOTRACE card
    // in the list and wait for React_To_MemoTrace.
    ENGINE_SCOPE("Action_Do::Exec_TreatTrace");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    const TCellContent& content = *Current_Cell->Content;
    if (content.m_bTrace && content.m_nEtat != 0) {
        // A "DEBUT" trace starts the log afresh with its header and builds no card.
        if (Trace) {
            // The file is emptied before the header lines are added, since the reverse order would
            // wipe the header as well.
            Trace->CleanFile();
            const std::string date = HeaderDate();
            const std::string tool = ToolName();
            for (const std::string& line :
                 {std::string("$FLP$*"), std::string("$FLP$*"), std::string(), "$FES$10$TL$" + GetVersionSoftVisu(),
                  "$FES$20$TL$SN=" + tool, "$FES$10$TL$" + date, std::string(), std::string("$FLP$*"),
                  std::string("$FLP$*"), std::string()})
                Trace->AddLigne(line);
        }
        // No card will come back for this cell, so the walk has to move on here. The return is 1
        // even when there is no Trace or no next cell.
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
        return 1;
    }
    ParamTraceEvoluee* request = NewMemoTraceRequest();
    // Marks the request as the one that closes the trace. A cell that is here only for m_bMemoris
    // leaves the mark as the constructor set it.
    if (content.m_bTrace && content.m_nEtat == 0) request->end_of_trace = 1;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

// Fills the request from the current context. Without a Context the VIN and mileage are empty and
// both numbers are 0, and without a Trace the file name falls back to TRACE.TXT. The caller
// receives a new object and has to hand it on, as Exec_TreatTrace does with AppendCard.
ParamTraceEvoluee* Action_Do::NewMemoTraceRequest() const {
    std::string vin, km;
    int serial = 0, dam = 0;
    if (Context) {
        vin = Context->GetVIN();
        km = Context->GetKM();
        serial = Context->GetSerialNumber();
        dam = Context->IsDAMPresent();
    }
    return new ParamTraceEvoluee(IdCard::_MEMOTRACE, Trace ? Trace->GetFileName() : std::string("TRACE.TXT"), vin, km,
                                 serial, dam);
}

int Action_Do::Exec_TreatImprimTrace(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatImprimTrace");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    engine::AppendCard(
        p_pList,
        new ParamTraceEvoluee(IdCard::_EVOLPRINTTRACE, Trace ? Trace->GetFileName() : std::string("TRACE.TXT")),
        IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatLangueTrace(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatLangueTrace");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // The file name is fixed here, whereas the print request asks Trace for its current name.
    engine::AppendCard(p_pList, new ParamTraceEvoluee(IdCard::_TRACE_LANGUE, "TRACE.TXT"), IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatSaisieIdPDV(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatSaisieIdPDV");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    engine::AppendCard(p_pList, new ParamInfoIdPdv, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatSaisieIdClient(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatSaisieIdClient");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    engine::AppendCard(p_pList, new ParamInfoIdClient, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatDemandeAssistance(List_IdCard* p_pList, const std::string& p_sType) {
    ENGINE_SCOPE("Action_Do::Exec_TreatDemandeAssistance");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // The comparison is exact and case-sensitive: "CRI" gives 5, "CDA" gives 3, and any other
    // text, "cri" included, gives 1.
    const int kind = p_sType == "CRI" ? 5 : p_sType == "CDA" ? 3 : 1;
    std::string vin, km, commercial;
    int serial = 0, known = 0;
    if (Context) {
        // Needed only as the argument that GetTypeCommercial takes; its value is not used
        // afterwards.
        int32_t voies16 = 0;
        vin = Context->GetVIN();
        km = Context->GetKM();
        serial = Context->GetSerialNumber();
        commercial = Context->GetTypeCommercial(voies16);
        // Known means both a DAM number present and a commercial type that is not empty. With
        // either one missing, or without a Context, the request carries 0.
        known = Context->IsDAMPresent() != 0 && !commercial.empty() ? 1 : 0;
    }
    engine::AppendCard(p_pList, new ParamDemandeAssistance(vin, km, serial, known, kind, commercial), IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatFicheQualiteSaisie(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatFicheQualiteSaisie");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    engine::AppendCard(p_pList, new ParamFicheQualite("saisie", Context ? Context->GetVIN() : std::string()),
                       IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatFicheQualiteAcces(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatFicheQualiteAcces");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    engine::AppendCard(p_pList, new ParamFicheQualite("acces", Context ? Context->GetVIN() : std::string()),
                       IdCard::SCREEN);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_MemoTrace(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_MemoTrace");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_MEMOTRACE);
    if (!card) return 1;
    // The VIN and mileage are taken over before the outcome is known, so they reach the context
    // even when the restart later fails.
    if (const StatusTraceEvoluee* answer = AnswerAs<StatusTraceEvoluee>(*card); answer && Context) {
        Context->SetVIN(answer->GetVIN());
        Context->SetKM(answer->GetKM());
    }
    // A request of another type gives null and is treated as an ordinary one, so only an explicit
    // end_of_session can trigger the restart.
    const auto* request = dynamic_cast<const ParamTraceEvoluee*>(card->request);
    if (!request || request->end_of_session == 0) {
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
        p_pList->Destroy_Given_Card(IdCard::_MEMOTRACE, List_IdCard::_STATUS);
        return 1;
    }

    // Back to the root tree. Nothing is unwound before the new root tree stands and one of its
    // first cells applies to the empty context that the restart leaves.
    std::unique_ptr<Tree> root(new (std::nothrow) Tree);
    File_Sgml file;
    std::string failure;
    if (!root) {
        failure = "no memory for the root tree";
    } else if (!file.Open(ROOT_TREE, 0) || file.fail()) {
        failure = "cannot open the root tree";
    } else {
        root->Kind = 2;
        if (LoadSgmlTree(nullptr, &file, root.get()) < 1) {
            failure = "cannot load the root tree";
        } else if (!Context) {
            failure = "no diagnosis context";
        } else {
            // The search runs on a fresh Contexte and not on the current one, since a first cell
            // that applies only to the present vehicle would be lost once the context is flushed.
            Contexte empty;
            if (!root->SearchFirstCell(&empty)) failure = "no first cell of the root tree applies";
        }
    }
    // Up to this point the old trees and the current cell are untouched, so a failure leaves the
    // user where he was.
    if (!failure.empty()) {
        TEOutput().Write("Restart: " + failure + " (" + ROOT_TREE + ")\n");
        engine::DebugText("React_To_MemoTrace: " + failure);
        // The card goes, so that the next step does not try the file again.
        p_pList->Destroy_Given_Card(IdCard::_MEMOTRACE, List_IdCard::_STATUS);
        return -1;
    }

    // From here on the old session is dismantled. The new tree is still held only by root, so
    // PopAllTrees cannot reach it.
    PushTitleCard(p_pList, ListString());
    PopAllTrees();
    Context->FlushAll();
    TraceLine(std::string("$TECH$$FCT$$FET$$TL$") + ROOT_TREE);
    // Ownership passes to Root_Tree; from here the unique_ptr no longer frees the tree.
    Root_Tree = root.release();
    // This search must follow FlushAll, because the check above was made against an empty context.
    Current_Cell = Root_Tree->SearchFirstCell(Context);
    Last_Tree_Name = ROOT_TREE;
    // Cleared so that the next Do_Cell treats the root cell as reached forward.
    Tree::RetourArriere = 0;
    p_pList->Destroy_Given_Card(IdCard::_MEMOTRACE, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_EvolPrintTrace(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_EvolPrintTrace");
    if (p_pList->Given_Card_Inside(IdCard::_EVOLPRINTTRACE, List_IdCard::_STATUS) != 1) return -1;
    // A trace that did not go to the printer steps back from the print cell as a screen left with
    // the previous key: the cell after it would say it was sent.
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_EVOLPRINTTRACE);
    // Only an answer that carries an error steps back. A card without an answer object goes
    // forward like a successful print.
    if (card && card->answer && card->answer->status_1 != Status::_NO_ERROR) {
        if (MoveBack()) BackMenuReturnCheck(p_pList);
    } else if (MoveNext("Not used")) {
        MenuReturnCheck(p_pList, 0);
    }
    p_pList->Destroy_Given_Card(IdCard::_EVOLPRINTTRACE, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_TraceLangue(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TraceLangue");
    if (p_pList->Given_Card_Inside(IdCard::_TRACE_LANGUE, List_IdCard::_STATUS) != 1) return -1;
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    p_pList->Destroy_Given_Card(IdCard::_TRACE_LANGUE, List_IdCard::_STATUS);
    return 1;
}

// The answer's contents are not read here; its presence alone moves the walk on.
int Action_React::React_To_SaisieInfoIdPdv(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_SaisieInfoIdPdv");
    if (p_pList->Given_Card_Inside(IdCard::_SAISIEINFO_ID_PDV, List_IdCard::_STATUS) != 1) return -1;
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    p_pList->Destroy_Given_Card(IdCard::_SAISIEINFO_ID_PDV, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_SaisieInfoIdClient(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_SaisieInfoIdClient");
    if (p_pList->Given_Card_Inside(IdCard::_SAISIEINFO_ID_CLIENT, List_IdCard::_STATUS) != 1) return -1;
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    p_pList->Destroy_Given_Card(IdCard::_SAISIEINFO_ID_CLIENT, List_IdCard::_STATUS);
    return 1;
}

// The VIN and mileage are stored whatever key closed the screen, then the key picks the way on.
// _VALID and _PREV both go forward, and _RESTART swaps the card for the restart request.
int Action_React::React_To_DemandeAssistance(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_DemandeAssistance");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_DEMANDE_ASSISTANCE);
    if (!card) return -1;
    if (const StatusDemandeAssistance* answer = AnswerAs<StatusDemandeAssistance>(*card); answer && Context) {
        Context->SetVIN(answer->GetVIN());
        Context->SetKM(answer->GetKM());
    }
    // The key is copied out first, as card must not be used once Destroy_Given_Card has removed
    // it.
    const int key = engine::KeyOf(*card);
    if (key == Key::_VALID || key == Key::_PREV) {
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
        p_pList->Destroy_Given_Card(IdCard::_DEMANDE_ASSISTANCE, List_IdCard::_STATUS);
    } else if (key == Key::_RESTART) {
        p_pList->Destroy_Given_Card(IdCard::_DEMANDE_ASSISTANCE, List_IdCard::_STATUS);
        PushRestartCard(p_pList);
    } else {
        // Another key: the answer goes and the cell asks again.
        p_pList->Destroy_Given_Card(IdCard::_DEMANDE_ASSISTANCE, List_IdCard::_STATUS);
    }
    return 1;
}

// Follows the same key rules as React_To_DemandeAssistance, but takes nothing from the answer into
// the context.
int Action_React::React_To_FicheQualite(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_FicheQualite");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_FICHE_QUALITE);
    if (!card) return -1;
    const int key = engine::KeyOf(*card);
    if (key == Key::_VALID || key == Key::_PREV) {
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
        p_pList->Destroy_Given_Card(IdCard::_FICHE_QUALITE, List_IdCard::_STATUS);
    } else if (key == Key::_RESTART) {
        p_pList->Destroy_Given_Card(IdCard::_FICHE_QUALITE, List_IdCard::_STATUS);
        PushRestartCard(p_pList);
    } else {
        // Another key: the answer goes and the cell asks again.
        p_pList->Destroy_Given_Card(IdCard::_FICHE_QUALITE, List_IdCard::_STATUS);
    }
    return 1;
}
