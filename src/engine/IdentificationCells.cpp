// Vehicle identification cells: the vehicle identified by the communication manager (completed
// from the launcher in portal mode), its identity spread over every holder of vehicle data, the
// auxiliary options confirmed by the technician; and the internal-name update of the
// communication library.
#include "base/CModeRZ2000.h"
#include "cards/DownloadRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/text.h"
#include "tracelib/vinkm.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <string>

namespace {
// An engine with this text is treated as unknown: the launcher may replace it, and it does not
// overwrite the engine type in Current_Calculo.
constexpr const char* UNDEFINED = "UNDEFINED";
constexpr long PHRASE_HELP_1 = 97754;
constexpr long PHRASE_HELP_2 = 97755;
constexpr long PHRASE_TITLE = 46986;

// The cell keeps ownership, so the pointer holds only as long as the cell's identification does.
// It is null without a cell, a content or an identification, and callers must test it.
Identification* IdentificationOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.Identification.get();
}

// A line of the list without its raw twin.
void AddLine(StringArray& list, const std::string& line) { list.Add(new std::string(line)); }

// The value of a label of the launcher's command line, in portal mode; empty otherwise.
std::string LauncherValue(const char* label) {
    CFacadeModeRZ2000 mode;
    // The mode is a set of bits, so the portal is tested with a mask and not by equality.
    if (!(mode.WhichMode() & CModeRZ2000::MODE_PORTAIL)) return std::string();
    CInfoBurDiag info;
    mode.GetInfoBurDiag(info);
    return info.getValue(label);
}

// The title of the option screen: the phrase without its star, trimmed, its first letter a
// capital.
std::string OptionTitle() {
    std::string title = GetDicoPhrase(PHRASE_TITLE);
    // A negative position means no star, and only the first star is removed. With "* options", the
    // erase leaves " options", the trim "options" and the capital "Options"; trimming has to come
    // first, or the capital would be tried on the blank.
    const int star = StrBidi(title).Find_bidi("*", 0);
    if (star >= 0 && static_cast<size_t>(star) < title.size()) title.erase(static_cast<size_t>(star), 1);
    if (!title.empty()) {
        title = rt::Trim(title);
        // Tested again because a title made only of blanks is empty after the trim, and title[0]
        // would then be no letter.
        if (!title.empty()) title[0] = rt::ToUpper(title[0]);
    }
    return title;
}

std::string HelpText() {
    // The line break is added even when the second phrase is empty: "A" and "B" give "A\nB", "A"
    // alone gives "A\n".
    std::string help = GetDicoPhrase(PHRASE_HELP_1) + "\n";
    const std::string second = GetDicoPhrase(PHRASE_HELP_2);
    if (!second.empty()) help += second;
    return help;
}
} // namespace

// ---------------------------------------------------------------- builders

int Action_Do::Exec_Treat_IdentificationFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_IdentificationFirst");
    auto* request = new ParamIdentificationVehicule;
    if (Context) {
        int32_t socket16 = 0;
        // socket16 is handed to this call and read on the next line, so the two must stay in this
        // order.
        request->m_Car.NameOf = Context->GetTypeCommercial(socket16);
        request->m_b16Voies = socket16;
        request->m_Car.SerialNumber = Context->GetSerialNumber();
    }
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    // Started from the diagnostic desktop with the vehicle named, the cell is not shown.
    if (LauncherValue("ppsNomInterne=").empty()) Usual_TreatFirst(p_pList, 0, 1);
    return 1;
}

// Sends no new identification request; it only shows the cell, with 1 where the first pass gives 0
// to Usual_TreatFirst.
int Action_Do::Exec_Treat_IdentificationSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_IdentificationSecond");
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_Do::Exec_Treat_MAJNomInterneCOM(List_IdCard* p_pList, const std::string& p_sNomInterne) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_MAJNomInterneCOM");
    auto* request = new ParamMAJNomInterneCOM;
    request->nom_interne_ = p_sNomInterne;
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_IdentificationVehicule(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_IdentificationVehicule");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_IDENTIFICATION);
    if (!card) return 1;
    Identification* identification = IdentificationOf(Current_Cell);
    // An answer of another class spreads empty texts, as an empty answer does.
    StatusIdentificationVehicule answer;
    // Working on a copy lets the launcher's values complete the answer, and keeps the texts usable
    // after the card's status is destroyed further down.
    if (const StatusIdentificationVehicule* given = AnswerAs<StatusIdentificationVehicule>(*card)) answer = *given;

    CFacadeModeRZ2000 mode;
    if (mode.WhichMode() & CModeRZ2000::MODE_PORTAIL) {
        // The launcher only fills gaps: a VIN read from the vehicle is kept, and so is an engine
        // other than "UNDEFINED". This has to precede the spreading below, so that every holder
        // gets the completed values.
        if (answer.vin.empty()) answer.vin = LauncherValue("shtNoVin=");
        if (answer.moteur.empty() || answer.moteur == UNDEFINED) answer.moteur = LauncherValue("ppsMot=");
    }

    // Finalisation_Identification reads the VIN, the mileage and the internal name back from this
    // context, possibly a whole screen later, so they must be stored here.
    CContext* forms = ZORVANE_GlobalExternalData::gObj()->getContext();
    forms->SetVIN(answer.vin);
    forms->SetKM(answer.km);
    forms->SetSilhouette(answer.Silhouette);
    // Read from the vehicle, shown by no screen: not the trace's heading.
    SetVehicleAnswered(answer.vin, answer.km);
    if (Context) Context->SetSilhouette(answer.Silhouette);
    // A VIN of just "VF" counts as none and stays out of the history.
    if (!answer.vin.empty() && answer.vin != "VF") FacadeClientHistoric().Push(4, answer.vin, 0);
    // An unknown engine leaves the former type in Current_Calculo, whereas the forms context below
    // receives the text as it is, "UNDEFINED" included.
    if (!answer.moteur.empty() && answer.moteur != UNDEFINED) Current_Calculo.TypeMoteur = answer.moteur;
    forms->SetMotorType(answer.moteur);
    // Kept in the cell because the answer is gone by the time Finalisation_Identification needs
    // the engine, systems and options.
    if (identification) identification->SetMoteurEtOptions(answer.moteur, answer.systemes, answer.options);
    forms->SetNomInterne(answer.NomInterne);

    if (Trace) {
        Trace->AddLigne("***Résultats Identification véhicule :");
        Trace->AddLigne(" ***NomInterne :");
        Trace->AddLigne("    " + answer.NomInterne);
        Trace->AddLigne(" ***Systèmes :");
        for (int i = 0; i < answer.systemes.GetItemsInContainer(); ++i)
            if (answer.systemes[i]) Trace->AddLigne("    " + *answer.systemes[i]);
        Trace->AddLigne(" ***Options :");
        for (int i = 0; i < answer.options.GetItemsInContainer(); ++i)
            if (answer.options[i]) Trace->AddLigne("    " + *answer.options[i]);
        Trace->AddLigne(" ***Moteur : " + answer.moteur);
        Trace->AddLigne(" ***NomInterne : " + answer.NomInterne);
    }

    const int systems = answer.systemes.GetItemsInContainer();
    // The entry itself may be null, even when the count is not zero; it then reads as an empty
    // text.
    const std::string first = systems > 0 && answer.systemes[0] ? *answer.systemes[0] : std::string();
    const bool noOption = !identification || identification->noms_options.GetItemsInContainer() == 0;
    // At least one system is needed to skip the screen. Two systems starting with "BSI_ERREUR"
    // skip it; two others skip it only if the cell has no options; with no system the screen is
    // asked for in every case.
    const bool skipOptions = systems > 0 && (first == "NON_MUX" || first == "BSI_ERREUR" || noOption);

    p_pList->Destroy_Given_Card(IdCard::_IDENTIFICATION, List_IdCard::_STATUS);

    CFacadePVN pvn;
    if (pvn.IsOptTestRoutierActive()) {
        StringArray descrs;
        AddLine(descrs, "opt_test_routier_pvn");
        if (pvn.IsTempCRPVNExist(answer.vin)) AddLine(descrs, "reprise_pvn");
        // Pushed before either way on, so the context already holds these lines when
        // Finalisation_Identification gives it to NextCell.
        if (Context) Context->PushReprisePvnDescrs(descrs);
        if (Trace) {
            std::string line = " ***ReprisePVN :";
            for (int i = 0; i < descrs.GetItemsInContainer(); ++i)
                if (descrs[i]) line += " " + *descrs[i];
            Trace->AddLigne(line);
        }
    }

    if (skipOptions) return Finalisation_Identification(p_pList);

    auto* request = new ParamOptionsAuxiliaires;
    // The screen gets the texts, while its answer is matched by position with noms_options: both
    // arrays must list the same options in the same order.
    if (identification) request->options = identification->textes_options;
    request->message_aide = HelpText();
    request->fen_titre = OptionTitle();
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_React::React_To_OptionsAuxiliaires(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_OptionsAuxiliaires");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_OPTIONS_AUXILIAIRES);
    if (!card) return 1;
    if (Identification* identification = IdentificationOf(Current_Cell)) {
        // Only the options the cell documents can be chosen: the answer's count, its selections
        // and the cell's descriptors bound the walk alike.
        ListString chosen;
        if (const StatusOptionsAuxiliaires* answer = AnswerAs<StatusOptionsAuxiliaires>(*card)) {
            const StringArray& names = identification->noms_options;
            for (int i = 0; i < answer->nb_options; ++i) {
                // With nb_options at 5, four selections and three names, the walk stops at i = 3
                // and only the first three options are looked at.
                if (static_cast<size_t>(i) >= answer->choisies.size() || i >= names.GetItemsInContainer()) break;
                // Any value but 0 means chosen: selections 1, 0, 1 over the names A, B, C keep A
                // and C.
                if (answer->choisies[static_cast<size_t>(i)] != 0 && names[i]) AddLine(chosen, *names[i]);
            }
        }
        // Replaces the former choice; an answer of another class therefore leaves no option
        // chosen.
        identification->options_choisies = chosen;
    }
    p_pList->Destroy_Given_Card(IdCard::_OPTIONS_AUXILIAIRES, List_IdCard::_STATUS);
    return Finalisation_Identification(p_pList);
}

// Common end of both ways: straight from the identification, or after the option screen. It
// gathers what the cell and the forms context hold, gives it to the tree's context and moves to
// the next cell.
int Action_React::Finalisation_Identification(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::Finalisation_Identification");
    std::string moteur;
    ListString systemes, options;
    if (Identification* identification = IdentificationOf(Current_Cell)) {
        identification->GetMoteurEtOptions(moteur, systemes, options);
        // The confirmed options are added after those obtained from the identification, in the
        // same list.
        for (int i = 0; i < identification->options_choisies.GetItemsInContainer(); ++i)
            if (identification->options_choisies[i]) AddLine(options, *identification->options_choisies[i]);
    }
    CContext* forms = ZORVANE_GlobalExternalData::gObj()->getContext();
    const std::string km = forms->GetKM();
    const std::string vin = forms->GetVIN();
    const std::string nomInterne = forms->GetNomInterne();
    // Must precede NextCell, which is given this same context to find the way on.
    if (Context) Context->PushIdentification(systemes, options, moteur, nomInterne, vin, km);

    if (!Current_Cell || !Current_Cell->Owner_Tree) {
        engine::DebugText("RefTree");
        return 1;
    }
    // Current_Cell is replaced only once a next cell is found; otherwise it stays and is shown
    // again.
    TreeCell* next = Current_Cell->Owner_Tree->NextCell(Current_Cell, Context, "Not used");
    if (!next) {
        // The cell is shown with its keys at the next step, as after a step back.
        Tree::RetourArriere = 1;
        return 1;
    }
    // Set before MenuReturnCheck, so that the check runs with the new cell as the current one.
    Current_Cell = next;
    MenuReturnCheck(p_pList, 0);
    return 1;
}

// The status is destroyed unread: the outcome of the name update changes nothing in the current
// cell.
int Action_React::React_To_MAJNomInterneCOM(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_MAJNomInterneCOM");
    p_pList->Destroy_Given_Card(IdCard::_LANCER_MAJNOMINTERNE_COM, List_IdCard::_STATUS);
    return 1;
}
