// Parameter-reading cells: one value read from an ECU or measured on the harness by the external
// tool, written to TRACE.TXT, shown with its unit, or tested against the documented bounds.
#include "base/StringTripperParams.h"
#include "cards/Answers.h"
#include "cards/DispatcherLink.h"
#include "cards/LectPar.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <charconv>
#include <string>

namespace {
constexpr long PHRASE_VALUE_LABEL = 20620;
constexpr long PHRASE_READ_FAILED = 37431;
constexpr long PHRASE_VALUE_TESTED = 92813;

LectPar* ParameterOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.LectPar.get();
}

// A value in fixed notation with that many decimals, whatever the program's locale.
std::string Fixed(double value, int decimals) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return "0";
    return std::string(text, written.ptr);
}

// Appends a line and its raw form to the cell's text.
void AppendLine(TCellContent& content, const std::string& shown, const std::string& raw) {
    content.Texte.Lines.StringArray::Add(new std::string(shown));
    content.Texte.Lines.GetRawStrings().Add(raw);
}

// The raw line that a tested value which the communication side showed leaves in the cell's text.
constexpr const char* kValueTestedRaw = "$PH$92813L";

// Whether the cell's text already ends with the line of a tested value not shown here.
bool ShowsTestedValue(const TCellContent& content) {
    const StringArray& raw = content.Texte.Lines.GetRawStrings();
    const int count = raw.GetItemsInContainer();
    return count > 0 && raw[count - 1] && *raw[count - 1] == kValueTestedRaw;
}

void TraceParameter(Trace* trace, const Param& param) {
    if (!trace) return;
    trace->AddLigne("$PH$57300$FES$10$TL$" + param.text);
    trace->AddLigne("");
}
} // namespace

int Action_Do::Exec_Treat_LectureParamFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LectureParamFirst");
    if (!Current_Cell || !Current_Cell->Content) return 1;
    LectPar* parameter = ParameterOf(Current_Cell);
    if (!parameter) return -1;
    if (parameter->has_test && ShowsTestedValue(*Current_Cell->Content)) {
        // The value was tested and shown by the communication side; its display offers no Enter.
        // Enter, pressed all the same, leaves the cell as it is: no new reading, no line again.
        Usual_TreatFirst(p_pList, 1, 0);
        return 1;
    }
    if (parameter->ecu_side) {
        auto* request = new ParamLectureParam;
        request->operation_type = parameter->m_eTypeOperation;
        engine::TakeVehicle(Context, request->m_Car, request->m_b16Voies, request->moteur);
        if (parameter->calculo.Familly != Current_Calculo.Familly) Current_Calculo = parameter->calculo;
        // After a global test, the ECU identified for the family is the one read.
        engine::TakeIdentifiedEcu(Context, Current_Calculo);
        request->m_Calculo = Current_Calculo;
        request->param = static_cast<const Param&>(parameter->value);
        TraceParameter(Trace, request->param);
        engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    }
    if (parameter->harness_side) {
        auto* request = new ParamLectureParam;
        request->faisceau = parameter->faisceau;
        request->param = static_cast<const Param&>(parameter->value);
        TraceParameter(Trace, request->param);
        engine::AppendCard(p_pList, request, IdCard::MEASURING_TOOL);
    }
    Usual_TreatFirst(p_pList, 0, 1);
    return 1;
}

int Action_Do::Exec_Treat_LectureParamSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LectureParamSecond");
    LectPar* parameter = ParameterOf(Current_Cell);
    if (!parameter) return -1;
    const std::string& kind = parameter->value.text;
    if (parameter->ecu_side &&
        (kind.compare(0, 15, "MESUREPARAMETRE") == 0 || kind.compare(0, 14, "IDENTIFICATION") == 0)) {
        // Such cells are passed when the technician walks back; a cell that cannot be left
        // backward (a malformed tree) is shown again.
        if (MoveBack()) return 1;
    }
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_React::React_To_LectureParam(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LectureParam");
    LectPar* parameter = ParameterOf(Current_Cell);
    if (!parameter) return -1;
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_LECTPAR);
    if (!card) return 1;
    TCellContent& content = *Current_Cell->Content;

    // An answer of another class is a failed reading with the status it carries.
    StatusFloat* answer = AnswerAs<StatusFloat>(*card);
    const int status = card->answer ? card->answer->status_1 : Status::_MISFUNCTION;
    float value = answer ? answer->value : 0.0f;
    int noDisplay = answer ? answer->sans_afficher_valeur : 0;
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    const int addressee = card->addressee;
    const auto* request = dynamic_cast<const ParamLectureParam*>(card->request);
    const Param param = request ? request->param : static_cast<const Param&>(parameter->value);

    if (addressee == IdCard::COMMUNICATION && status != Status::_MISFUNCTION && answer && answer->calculos) {
        if (Current_Calculo.AccurateType.empty() || Current_Calculo.AccurateType == TypeOfCalculo::UNDEFINED)
            Current_Calculo.AccurateType = answer->calculo_name;
        ConfigZi config(*answer->calculos);
        ListString descrs, distants;
        std::string info;
        int motorOk = 0, ecuOk = 1, vehicleOk = 0;
        ExtractZiInfo(config, descrs, distants, info, motorOk, ecuOk, vehicleOk);
        if (Context) {
            Context->PushZi(descrs, distants);
            content.ExecDatas.ZiPushed = 1;
        }
    }
    if (DispatcherLink::IsTraceSimulating()) noDisplay = 1;

    // The keys of the failure display: no answer keys after an ECU failure in a menu-level tree.
    const int keepAnswerKeys = status == -2 || !MenuLevelFlag() ? 1 : 0;
    const int openFlag = MenuLevelFlag();

    if (noDisplay) {
        p_pList->Destroy_Given_Card(IdCard::_LECTPAR, List_IdCard::_STATUS);
        p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
        if (parameter->has_test && status == Status::_NO_ERROR) {
            AppendLine(content, GetDicoPhrase(PHRASE_VALUE_TESTED), kValueTestedRaw);
            Usual_TreatFirst(p_pList, 1, 0);
            return 1;
        }
        if (status != Status::_NO_ERROR) {
            AppendLine(content, GetDicoPhrase(PHRASE_READ_FAILED), "$PH$37431L");
            Usual_TreatFirst(p_pList, 1, keepAnswerKeys);
            return 1;
        }
        if (key == Key::_RESTART) {
            PushRestartCard(p_pList);
        } else if (Current_Cell->Owner_Tree && MoveNext("Not used")) {
            MenuReturnCheck(p_pList, openFlag);
        }
        return 1;
    }

    if (addressee == IdCard::MEASURING_TOOL && value < 0) value = -value;
    const std::string unit = param.unit == "UNDEFINED" ? std::string() : param.unit;
    if (!(param.text == "RESISTANCE" && unit == "kohm")) value *= param.factor;

    std::string valueText = Fixed(value, 6);
    if (addressee == IdCard::MEASURING_TOOL) valueText += " " + unit;
    TraceLine("$FCT$$FPT$$PH$16566$PR$ $FES$10$TL$" + valueText);
    p_pList->Destroy_Given_Card(IdCard::_LECTPAR, List_IdCard::_STATUS);
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);

    if (parameter->has_test && status == Status::_NO_ERROR) {
        const TestFromDoc test = parameter->test;
        const bool passed = test.test.Test(value, test.Ref1.value, test.Ref2.value) == 1;
        TraceLine(passed ? "$FCT$$FPT$$PH$61110$FES$10$PH$473" : "$FCT$$FPT$$PH$61110$FES$10$PH$14053");
        if (Current_Cell->Owner_Tree && MoveNext(passed ? StringYES : StringNO)) MenuReturnCheck(p_pList, openFlag);
        return 1;
    }
    if (status == Status::_NO_ERROR) {
        const std::string shownValue = Fixed(value, 2) + " " + unit;
        std::string shown = shownValue;
        if (Dico) {
            const std::string label = Dico->GetPhrase(PHRASE_VALUE_LABEL);
            shown =
                LEXA_GlobalExternalData::gObj()->getBidi() ? shownValue + " = " + label : label + " = " + shownValue;
        }
        // Its raw twin says what the line says, label included, for the session trace to print it.
        AppendLine(content, shown, "$PH$20620$TL$= " + shownValue);
        TraceLine("$PH$20620$TL$ = " + shownValue);
        Usual_TreatFirst(p_pList, 1, 1);
        return 1;
    }
    AppendLine(content, GetDicoPhrase(PHRASE_READ_FAILED), "$PH$37431L");
    Usual_TreatFirst(p_pList, 1, keepAnswerKeys);
    return 1;
}
