// Measurement graph cells: one step of a recording of measured parameters (the parameters chosen,
// the recording made, a recording shown as a graph, the list of recordings), sent as one code-106
// card with a wait display; the key that ends the step moves on or back. The recording manager
// lives across the steps: a selection starts afresh, moving on from a graph or from the list
// ends it.
#include "cards/PreparationRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "measure/CGestionMPM.h"
#include "phrases/phrases.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <cstdint>
#include <string>

namespace {
constexpr long PHRASE_PLEASE_WAIT = 82504;
// Sent as the page of a restitution when the recording manager holds no HTML file name, so the
// request does not go out with an empty page.
constexpr const char* BLANK_PAGE = "about:blank";

// None covers every text StepOf does not know: the two launch builders then return -1, and the
// reaction leaves the recording manager alone.
enum class GraphStep { None, Selection, Acquisition, Restitution, ListGraph };

// The match is exact, case included: "selection" gives Selection, while "Selection" or an empty
// text gives None. The builders write the same four words into the request's commande and the
// reaction reads them back through here, so a word must change in all these places together.
GraphStep StepOf(const std::string& text) {
    if (text == "selection") return GraphStep::Selection;
    if (text == "acquisition") return GraphStep::Acquisition;
    if (text == "restitution") return GraphStep::Restitution;
    if (text == "list_graph") return GraphStep::ListGraph;
    return GraphStep::None;
}

// A request of the mode for the vehicle of the context.
ParamMPMGraphiques* NewGraphRequest(const char* mode, Contexte* context, const TypeOfCalculo& calculo) {
    auto* request = new ParamMPMGraphiques;
    request->commande = mode;
    // Without a context the car and VIN fields are left as the request's construction set them;
    // the mode and the calculo are still filled in.
    if (context) {
        // Starts at 0 and is handed to GetTypeCommercial, so it may go into m_b16Voies only after
        // that call.
        int32_t voies16 = 0;
        request->m_Car.SerialNumber = context->GetSerialNumber();
        request->m_Car.NameOf = context->GetTypeCommercial(voies16);
        request->m_Car.m_sInternalName = context->GetNomInterne();
        request->m_Car.m_b16Voies = voies16;
        request->vin = context->GetVIN();
    }
    request->m_Calculo = calculo;
    return request;
}
} // namespace

// ---------------------------------------------------------------- builders

int Action_Do::Exec_Treat_LanceMPMGraphiques(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceMPMGraphiques");
    // Leaves before any card is appended, so -1 means that the list is untouched.
    if (!Current_Cell || !Current_Cell->Content) return -1;
    switch (StepOf(Current_Cell->Content->ActionMPM)) {
    case GraphStep::Selection:
        // Must come before the builder, so that nothing of an earlier recording reaches the new
        // selection.
        CGestionMPM::freeInstance();
        Exec_Treat_SelectionMPMGraphiques(p_pList);
        break;
    case GraphStep::Acquisition:
        // No freeInstance here or for the restitution, which reads the file name of the recorded
        // graph from the manager.
        Exec_Treat_AcquisitionMPMGraphiques(p_pList);
        break;
    case GraphStep::Restitution:
        Exec_Treat_RestitutionMPMGraphiques(p_pList);
        break;
    case GraphStep::ListGraph:
        CGestionMPM::freeInstance();
        Exec_Treat_ListGraphMPMGraphiques(p_pList);
        break;
    case GraphStep::None:
        return -1;
    }
    // The wait card follows the step's own card in the list. An unknown step has already returned
    // -1 above, so it gets no wait display on its own.
    PushMPMWaitCard(p_pList);
    return 1;
}

// Sends the same cards as Exec_Treat_LanceMPMGraphiques, because each Second builder ends in its
// first-time counterpart. The one difference in effect is that neither the selection nor the list
// frees the recording manager.
int Action_Do::Exec_Treat_LanceMPMGraphiquesSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceMPMGraphiquesSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // The recording manager is kept: the step is only asked again.
    switch (StepOf(Current_Cell->Content->ActionMPM)) {
    case GraphStep::Selection:
        Exec_Treat_SelectionMPMGraphiquesSecond(p_pList);
        break;
    case GraphStep::Acquisition:
        Exec_Treat_AcquisitionMPMGraphiquesSecond(p_pList);
        break;
    case GraphStep::Restitution:
        Exec_Treat_RestitutionMPMGraphiquesSecond(p_pList);
        break;
    case GraphStep::ListGraph:
        Exec_Treat_ListGraphMPMGraphiquesSecond(p_pList);
        break;
    case GraphStep::None:
        return -1;
    }
    PushMPMWaitCard(p_pList);
    return 1;
}

int Action_Do::Exec_Treat_SelectionMPMGraphiques(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_SelectionMPMGraphiques");
    // Of the four steps, only the selection takes Current_Calculo from the context again; the
    // others send the value they find there. It must be set before NewGraphRequest puts it into
    // the request.
    if (Context) Current_Calculo = Context->GetCalculo();
    engine::AppendCard(p_pList, NewGraphRequest("selection", Context, Current_Calculo), IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_Treat_AcquisitionMPMGraphiques(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_AcquisitionMPMGraphiques");
    // The one step addressed to COMMUNICATION; the other three and the wait display go to SCREEN.
    engine::AppendCard(p_pList, NewGraphRequest("acquisition", Context, Current_Calculo), IdCard::COMMUNICATION);
    return 1;
}

int Action_Do::Exec_Treat_RestitutionMPMGraphiques(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_RestitutionMPMGraphiques");
    ParamMPMGraphiques* request = NewGraphRequest("restitution", Context, Current_Calculo);
    // This reference points into the manager itself, so it must be used before anything calls
    // freeInstance.
    const std::string& page = CGestionMPM::getInstance()->m_strFichierHtml;
    request->page = page.empty() ? BLANK_PAGE : page;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_Treat_ListGraphMPMGraphiques(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_ListGraphMPMGraphiques");
    // Nothing is read from the manager here, so the launch builder may free it just before this
    // call.
    engine::AppendCard(p_pList, NewGraphRequest("list_graph", Context, Current_Calculo), IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_Treat_SelectionMPMGraphiquesSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_SelectionMPMGraphiquesSecond");
    engine::DebugText("Action_Do::Exec_Treat_SelectionMPMGraphiquesSecond");
    return Exec_Treat_SelectionMPMGraphiques(p_pList);
}

int Action_Do::Exec_Treat_AcquisitionMPMGraphiquesSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_AcquisitionMPMGraphiquesSecond");
    engine::DebugText("Action_Do::Exec_Treat_AcquisitionMPMGraphiquesSecond");
    return Exec_Treat_AcquisitionMPMGraphiques(p_pList);
}

int Action_Do::Exec_Treat_RestitutionMPMGraphiquesSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_RestitutionMPMGraphiquesSecond");
    engine::DebugText("Action_Do::Exec_Treat_RestitutionMPMGraphiquesSecond");
    return Exec_Treat_RestitutionMPMGraphiques(p_pList);
}

int Action_Do::Exec_Treat_ListGraphMPMGraphiquesSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_ListGraphMPMGraphiquesSecond");
    return Exec_Treat_ListGraphMPMGraphiques(p_pList);
}

// Called by both launch builders after the step's card. The display takes the type of the current
// cell when there is one, and its single line is the wait phrase, which must be put into the
// expander before AddPhraseLine takes it.
void Action_Do::PushMPMWaitCard(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::PushMPMWaitCard");
    auto* request = new ParamDisplayUsualCells;
    UsualDisplay& display = request->display;
    if (Current_Cell) display.cell_type = Current_Cell->Type_Of_Cell;
    CSentenceExpander wait;
    wait.concatCode(PHRASE_PLEASE_WAIT, "THESAU");
    engine::AddPhraseLine(display.formatted_text.Lines, wait);
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
}

// ---------------------------------------------------------------- reaction

int Action_React::React_To_LanceMPMGraphiques(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LanceMPMGraphiques");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_LANCE_MPM_GRAPHIQUES);
    // With no answered card of this kind there is nothing to react to: the list and the recording
    // manager stay as they are.
    if (!card) return 1;
    const StatusMPMGraphiques* answer = AnswerAs<StatusMPMGraphiques>(*card);
    // An answer of another class counts as an undefined key, so ReactToScreenKey is still called.
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    // The step is read from the request that was sent, not from the current cell. A request of
    // another class gives a null pointer, hence None, and then the manager is not freed.
    const auto* request = dynamic_cast<const ParamMPMGraphiques*>(card->request);
    const GraphStep mode = request ? StepOf(request->commande) : GraphStep::None;
    // A step back keeps the recording manager for the step asked again.
    return ReactToScreenKey(p_pList, IdCard::_LANCE_MPM_GRAPHIQUES, key, [mode] {
        // The mode is captured by value, so this test does not depend on the card still existing.
        // For example, "restitution" frees the manager, while "acquisition" keeps it for the graph
        // that follows.
        if (mode == GraphStep::Restitution || mode == GraphStep::ListGraph) CGestionMPM::freeInstance();
    });
}
