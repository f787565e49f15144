// Identification-zone cells: the zone reading of an ECU and its comparison with the vehicle and
// the ECU the diagnosis works on, and the flash identification reading.
#include "cards/Answers.h"
#include "cards/LectureZi.h"
#include "cards/VehicleRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <string>

namespace {
// Accurate type with its own path: ExtractZiInfo does not require it among the versions read, and
// replaces it by the first version listed once the comparison succeeds.
constexpr const char* RECO_V4 = "RECO_V4";

CContext* FormsContext() { return ZORVANE_GlobalExternalData::gObj()->getContext(); }

// Gives a borrowed pointer, which the cell's content keeps owning. It is null when there is no
// cell, no content or no zone reading, so callers test it before use.
LectureZi* ZoneOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.LectureZi.get();
}

// A line of the list without its raw twin, as the comparison adds its descriptors.
void AddLine(ListString& list, const std::string& line) { list.StringArray::Add(new std::string(line)); }
} // namespace

// ---------------------------------------------------------------- builders

int Action_Do::Exec_Treat_LectureZiFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LectureZiFirst");
    // Saved before Current_Calculo is overwritten by the cell's own ECU: a RECO_V4 cell takes this
    // motor type back further down.
    const std::string keptMotor = Current_Calculo.TypeMoteur;
    // The set is emptied before the zone is looked up, so a cell without a zone returns -1 with
    // Calculos already flushed.
    Calculos.Flush();
    LectureZi* zone = ZoneOf(Current_Cell);
    if (!zone) return -1;
    auto* request = new ParamLectureZi;
    CContext* forms = FormsContext();
    if (Context) {
        int32_t socket16 = 0;
        // socket16 is handed to the call and read only after it, so this line has to stay ahead of
        // the m_b16Voies assignment. Without a Context the request keeps its default car.
        request->m_Car.NameOf = Context->GetTypeCommercial(socket16);
        request->m_b16Voies = socket16;
        request->m_Car.SerialNumber = Context->GetSerialNumber();
        forms->SetVehiculeType(request->m_Car.NameOf);
    }
    Current_Calculo = zone->calculo;
    // Must come before the context, the request and the forms take the ECU, so that all three get
    // the kept motor type and not the one written in the cell.
    if (Current_Calculo.AccurateType == RECO_V4) Current_Calculo.TypeMoteur = keptMotor;
    if (Context) Context->SetCalculo(Current_Calculo);
    request->m_Calculo = Current_Calculo;
    forms->SetCalculatorFamilly(Current_Calculo.Familly);
    forms->SetCalculatorType(Current_Calculo.AccurateType);
    forms->SetMotorType(Current_Calculo.TypeMoteur);
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    Usual_TreatFirst(p_pList, 0, 1);
    return 1;
}

int Action_Do::Exec_Treat_LectureZiSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LectureZiSecond");
    LectureZi* zone = ZoneOf(Current_Cell);
    if (!zone) return -1;
    // State 1 means ExtractZiInfo recognised the ECU and pushed one line in the historic, so that
    // line is popped here. State 2 pushed nothing, hence no pop. Both go back to 0, and the next
    // reading is compared without the leniency of state 2.
    if (zone->calculo.AccurateType == RECO_V4 && Context) {
        if (Context->GetEtatRecoV4() == 1) FacadeClientHistoric().Pop(1);
        Context->SetEtatRecoV4(0);
    }
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_Do::Exec_Treat_LectureZiFlashFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LectureZiFlashFirst");
    // The flash reading sends its request from the cell's data alone. Unlike the zone reading, it
    // leaves Calculos, the context's ECU and the forms' context as they are.
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->ExecDatas.LectureZiFlash) return -1;
    const LectureZiFlash& flash = *Current_Cell->Content->ExecDatas.LectureZiFlash;
    auto* request = new ParamLectureZiFlash;
    if (Context) {
        int32_t socket16 = 0;
        request->m_Car.NameOf = Context->GetTypeCommercial(socket16);
        request->m_b16Voies = socket16;
        request->m_Car.SerialNumber = Context->GetSerialNumber();
    }
    Current_Calculo = flash.calculo;
    request->m_Calculo = Current_Calculo;
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    Usual_TreatFirst(p_pList, 0, 1);
    return 1;
}

// ---------------------------------------------------------------- the comparison

void Action_React::ExtractZiInfo(ConfigZi& p_Config, ListString& p_Descrs, ListString& p_Distants, std::string& p_sInfo,
                                 int& p_iMotor, int& p_iEcu, int& p_iVehicle) {
    ENGINE_SCOPE("Action_React::ExtractZiInfo");
    // The three flags are in and out. The caller starts them at motor 0, ECU 1, vehicle 0; the
    // comparison raises motor and vehicle and lowers the ECU, so a check that does not run leaves
    // its starting value. State 2 below is the one case that raises all three.
    const std::string family = Current_Calculo.Familly;
    int ziOk = 0;
    // With no ECU in the answer the flags keep the caller's values and p_Distants is not filled.
    // The motor flag is then still 0, which makes the caller take its failure path.
    if (p_Config.GetItemsInContainer() == 0 || !p_Config[0]) {
        AddLine(p_Descrs, family + "_ERREUR");
        FormsContext()->SetZIOk(0);
        return;
    }
    ListInformationZi lines;
    for (int i = 0; i < p_Config[0]->Other_Descrs.GetItemsInContainer(); ++i)
        if (const std::string* line = p_Config[0]->Other_Descrs[i]) AddLine(lines, *line);

    int32_t socket16 = 0;
    const std::string vehicle = Context ? Context->GetTypeCommercial(socket16) : std::string();
    const std::string ecu = Current_Calculo.AccurateType;
    const std::string motor = Current_Calculo.TypeMoteur;
    const ListString motors = lines.GetListeM();
    const ListString vehicles = lines.GetListePV();
    const ListString versions = lines.GetListeC();
    const ListString descriptors = lines.GetListePD();
    p_Distants = lines.GetListeDD();
    engine::DebugText("Vehicule : " + vehicle + " Famille : " + family + " Calculateur : " + ecu +
                      " Moteur : " + motor);
    engine::DebugText("Moteurs : " + ListInformationZi::JoinWithSpaces(motors));
    engine::DebugText("Vehicules : " + ListInformationZi::JoinWithSpaces(vehicles));
    engine::DebugText("Calculateurs : " + ListInformationZi::JoinWithSpaces(versions));

    // The motor is refused only when it is known, the zone lists motors and it is not one of them.
    // With motor "A", an empty list passes, {"A","B"} passes and {"B"} leaves the flag at 0.
    if (motor == TypeOfCalculo::UNDEFINED || motors.IsEmpty() || lines.ContainsM(motor)) p_iMotor = 1;
    // An empty vehicle list restricts nothing, so the vehicle passes. When the descriptors are
    // empty too, the zone says nothing usable and the ECU counts as unknown.
    if (vehicles.IsEmpty()) {
        p_iVehicle = 1;
        if (descriptors.IsEmpty()) p_iEcu = 0;
    } else if (lines.ContainsPV(vehicle)) {
        p_iVehicle = 1;
    }
    // NEW_VERSION or BSI_ERROR among the versions rejects the ECU even when its accurate type is
    // listed, and for RECO_V4 as well.
    if ((!lines.ContainsC(ecu) && ecu != RECO_V4) || lines.ContainsC("NEW_VERSION") || lines.ContainsC("BSI_ERROR"))
        p_iEcu = 0;

    // State 2 was left by an earlier RECO_V4 comparison that failed. A further mismatch is then
    // let through: flags 0, 1, 1 become 1, 1, 1 and the reading goes on as recognised.
    if (Context && Context->GetEtatRecoV4() == 2 && !(p_iMotor && p_iEcu && p_iVehicle))
        p_iMotor = p_iEcu = p_iVehicle = 1;

    if (ecu == RECO_V4) {
        engine::DebugText("Action_React::ExtractZiInfo => RECO_V4");
        if (p_iMotor == 1 && p_iEcu == 1 && p_iVehicle == 1) {
            std::string label;
            // The first version listed becomes the accurate type and opens the label. With no
            // version listed, RECO_V4 stays in place and the label holds at most the motors.
            if (!versions.IsEmpty() && versions[0]) {
                Current_Calculo.AccurateType = *versions[0];
                if (Context) Context->SetCalculo(Current_Calculo);
                label = *versions[0];
            }
            if (!motors.IsEmpty()) {
                // A known motor that is listed is shown alone. Otherwise a single listed motor is
                // adopted as the type, while several are only shown: version "V1" with motors "A"
                // and "B" gives the label "V1 A B".
                if (motor != TypeOfCalculo::UNDEFINED && lines.ContainsM(motor)) {
                    label += " " + motor;
                } else if (motors.GetItemsInContainer() == 1) {
                    const std::string only = motors[0] ? *motors[0] : std::string();
                    Current_Calculo.TypeMoteur = only;
                    label += " " + only;
                } else {
                    for (int i = 0; i < motors.GetItemsInContainer(); ++i)
                        label += " " + (motors[i] ? *motors[i] : std::string());
                }
            }
            // The push and state 1 go together: Exec_Treat_LectureZiSecond pops one historic line
            // when it finds that state.
            FacadeClientHistoric().Push(1, label, 0);
            if (Context) Context->SetEtatRecoV4(1);
        } else if (Context) {
            Context->SetEtatRecoV4(2);
        }
    }

    // The last descriptor carries the verdict. For a family "X" it is "X_SUITE" when all three
    // flags are 1, "X_ARRET" when the ECU is known but the motor or vehicle does not fit, and
    // "X_INCONNU" or "BSI_ERREUR" when the ECU is not recognised. Only the first sets ziOk to 1.
    if (p_iEcu == 1 && p_iMotor == 1 && p_iVehicle == 1) {
        p_Descrs = descriptors;
        if (motor != TypeOfCalculo::UNDEFINED) AddLine(p_Descrs, motor);
        AddLine(p_Descrs, family + "_SUITE");
        ziOk = 1;
    } else if (p_iEcu == 1) {
        p_sInfo = ListInformationZi::JoinWithSpaces(vehicles) + " " + ListInformationZi::JoinWithSpaces(versions) +
                  " " + ListInformationZi::JoinWithSpaces(motors);
        if (p_iMotor == 1) p_Descrs = descriptors;
        AddLine(p_Descrs, family + "_ARRET");
    } else {
        AddLine(p_Descrs, lines.ContainsC("BSI_ERROR") ? std::string("BSI_ERREUR") : family + "_INCONNU");
    }
    FormsContext()->SetZIOk(ziOk);
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_LectureZi(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LectureZi");
    if (p_pList->Given_Card_Inside(IdCard::_LECTUREZI, List_IdCard::_STATUS) != 1) return 1;
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_LECTUREZI);
    if (Context) {
        Context->SetCalculoDefaut(Current_Calculo.Familly);
        Context->SetCodeDefaut("");
    }
    // With no answer on the card these values stand, and the cell is treated as not passed at the
    // end.
    int motorOk = 0, ecuOk = 1, vehicleOk = 0;
    if (card && card->answer) {
        // An answer of another class holds no ECU: a failed read.
        const StatusListe* answer = AnswerAs<StatusListe>(*card);
        // A failed read becomes an empty configuration, which sends ExtractZiInfo into its
        // "_ERREUR" branch.
        ConfigZi config(answer ? answer->calculos : SetOfCalculo());
        ListString descrs, distants;
        std::string info;
        ExtractZiInfo(config, descrs, distants, info, motorOk, ecuOk, vehicleOk);
        const bool read = config.GetItemsInContainer() > 0;
        // The text follows the outcome: read error, stop, or not recognised. When all three flags
        // are 1 no branch applies and the text stays unchanged.
        if (LectureZi* zone = ZoneOf(Current_Cell)) {
            if (!read) {
                zone->text = zone->etat.erreur;
            } else if (ecuOk == 1 && (motorOk == 0 || vehicleOk == 0)) {
                zone->text = zone->etat.arret;
                // The last full stop of the first line is taken out because the zone's items are
                // added after it: "Stop." becomes "Stop", then info follows as the next entry.
                if (zone->text.GetItemsInContainer() > 0 && zone->text[0]) {
                    std::string& first = *zone->text[0];
                    const size_t dot = first.rfind('.');
                    if (dot != std::string::npos) first.erase(dot, 1);
                }
                zone->text.Add(info);
            } else if (ecuOk == 0) {
                zone->text = zone->etat.nonreco;
            }
        }
        if (!read) {
            // The ECU that did not answer is kept among the vehicle's ECUs.
            auto* ecu = new TypeOfCalculo;
            ecu->Familly = Current_Calculo.Familly;
            // A refused Add leaves the object with this method, which deletes it; otherwise the
            // set keeps it.
            if (!Calculos.Add(ecu)) delete ecu;
        }
        if (Trace) {
            Trace->AddLigne("$FCT$$FPT$$PH$298$PR$ ");
            for (int i = 0; i < descrs.GetItemsInContainer(); ++i)
                if (descrs[i]) Trace->AddLigne("$FES$2$TL$" + *descrs[i]);
            Trace->AddLigne("");
        }
        if (Context) Context->PushZi(descrs, distants);
    }
    // The answer read above belongs to this card, so the card is destroyed only once its content
    // has been used.
    p_pList->Destroy_Given_Card(IdCard::_LECTUREZI, List_IdCard::_STATUS);
    // Only a full match moves on to the next cell. Any other outcome treats the current cell
    // again, with the same arguments as Exec_Treat_LectureZiSecond.
    if (motorOk == 1 && ecuOk == 1 && vehicleOk == 1) {
        if (Current_Cell && Current_Cell->Owner_Tree && MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    } else {
        Usual_TreatFirst(p_pList, 1, 1);
    }
    return 1;
}

int Action_React::React_To_LectureZiFlash(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LectureZiFlash");
    if (p_pList->Given_Card_Inside(IdCard::_LECTUREZIFLASH, List_IdCard::_STATUS) != 1) return 1;
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_LECTUREZIFLASH);
    const StatusStrings* answer = card ? AnswerAs<StatusStrings>(*card) : nullptr;
    // A missing answer, or one of another class, pushes an empty list. Nothing is compared here,
    // so the move to the next cell follows in either case.
    if (Context) Context->PushFlash(answer ? answer->strings : ListString());
    p_pList->Destroy_Given_Card(IdCard::_LECTUREZIFLASH, List_IdCard::_STATUS);
    if (Current_Cell && Current_Cell->Owner_Tree && MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    return 1;
}
