// Application-function and coding cells: a whole ECU operation handed to the communication
// manager (manual coding, learning, a specific operation, a configuration coding), and the walk
// on by its result.
#include "base/StringTripperParams.h"
#include "cards/Answers.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/UsualDisplay.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"
#include "winlib/textwindow.h"

#include <string>

namespace {
// Parameter text that keeps a function on the screen: Exec_Treat_ExecFuncAppliFirst then sends no
// ECU or vehicle data with the request.
constexpr const char* ZQR_DESACTIVATION = "ZQR_DESACTIVATION";
// The same number is written out in the raw text "$PH$37431L" of React_To_ExecFuncAppli, so the
// two must change together.
constexpr long PHRASE_FAILED = 37431;

// Null when the cell, its content or its function is missing; the callers turn that into -1. The
// function stays owned by the cell's content.
ExecFuncAppli* FunctionOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.ExecFuncAppli.get();
}
} // namespace

// ---------------------------------------------------------------- application functions

int Action_Do::Exec_Treat_ExecFuncAppliFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_ExecFuncAppliFirst");
    ExecFuncAppli* function = FunctionOf(Current_Cell);
    if (!function) return -1;
    auto* request = new ParamExecFuncAppli;
    request->operation_kind = function->kind;
    request->operation_name = function->operation_type;
    // The addressee chosen here comes back on the answered card, where React_To_ExecFuncAppli uses
    // it to decide which class of answer to expect.
    int addressee = IdCard::SCREEN;
    if (function->param.text != ZQR_DESACTIVATION) {
        addressee = IdCard::COMMUNICATION;
        engine::TakeIdentifiedEcu(Context, function->calculo);
        // Within the same family Current_Calculo is left as it is, so an AccurateType already
        // found for that ECU is not lost.
        if (Current_Calculo.Familly != function->calculo.Familly) Current_Calculo = function->calculo;
        engine::TakeVehicle(Context, request->m_Car, request->m_b16Voies, request->moteur);
        request->test.calculo = function->calculo;
    }
    request->test.param = function->param;
    engine::AppendCard(p_pList, request, addressee);
    Usual_TreatFirst(p_pList, 0, 1);
    return 1;
}

int Action_Do::Exec_Treat_ExecFuncAppliSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_ExecFuncAppliSecond");
    if (!FunctionOf(Current_Cell)) return -1;
    // A function is never run again by walking back; a cell that cannot be left backward (a
    // malformed tree) is shown with its keys.
    if (MoveBack()) return 1;
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_React::React_To_ExecFuncAppli(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_ExecFuncAppli");
    ExecFuncAppli* function = FunctionOf(Current_Cell);
    if (!function) return -1;
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_EXEC_FUNC_APPLI);
    if (!card) return -1;
    // Read before any MoveNext, because MenuReturnCheck needs the flag of the cell being left, not
    // of the one reached.
    const int openFlag = MenuLevelFlag();

    if (card->addressee == IdCard::SCREEN) {
        const StatusStatus* answer = AnswerAs<StatusStatus>(*card);
        // No answer, or one of another class, counts as 0 and the walk goes on; the value 1 alone
        // ends the program.
        const int exit = answer ? answer->value : 0;
        // The value was copied into exit first, since answer points at data of the card destroyed
        // here.
        p_pList->Destroy_Given_Card(IdCard::_EXEC_FUNC_APPLI, List_IdCard::_STATUS);
        if (exit == 1) {
            engine::EndProgram();
            return 1;
        }
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, openFlag);
        return 1;
    }

    // An answer of another class is a failed function.
    const StatusExecFuncAppli* answer = AnswerAs<StatusExecFuncAppli>(*card);
    // Only _MISFUNCTION bars the zones. An answer with another error status still has its zones
    // pushed, and is then shown as a failure by the block below.
    if (card->addressee == IdCard::COMMUNICATION && answer && answer->status_1 != Status::_MISFUNCTION &&
        answer->calculos) {
        PushSessionZones(answer->calculo_name, *answer->calculos);
    }

    if (!answer || answer->status_1 != Status::_NO_ERROR) {
        // The cell stays with the failure added to its text; the technician leaves it by the keys
        // that remain.
        TCellContent& content = *Current_Cell->Content;
        // The displayed lines and their raw codes are two lists: the phrase goes into one and its
        // "$PH$" form into the other, so that both grow by one entry.
        content.Texte.Lines.StringArray::Add(new std::string(GetDicoPhrase(PHRASE_FAILED)));
        content.Texte.Lines.GetRawStrings().Add("$PH$37431L");
        Usual_TreatFirst(p_pList, 1, 0);
        p_pList->Destroy_Given_Card(IdCard::_EXEC_FUNC_APPLI, List_IdCard::_STATUS);
        p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
        return 1;
    }

    // With a test in the cell, the value is compared with its two references and a result of 1
    // means YES. Without one, a value of 1 or 2 gives YES, and 0 or -1 gives NO.
    bool yes = false;
    if (function->has_test) {
        const TestFromDoc test = function->test;
        yes = test.test.Test(static_cast<float>(answer->value), test.Ref1.value, test.Ref2.value) == 1;
    } else {
        yes = answer->value >= 1;
    }
    if (MoveNext(yes ? StringYES : StringNO)) MenuReturnCheck(p_pList, openFlag);
    p_pList->Destroy_Given_Card(IdCard::_EXEC_FUNC_APPLI, List_IdCard::_STATUS);
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
    return 1;
}

// ---------------------------------------------------------------- configuration coding

int Action_Do::Exec_Treat_TelecodageFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TelecodageFirst");
    // A cell without content gets its usual card and no coding request, whereas content without a
    // coding returns -1 before any card is added.
    if (!Current_Cell || !Current_Cell->Content) {
        Usual_TreatFirst(p_pList, 0, 1);
        return 1;
    }
    const EnvTelecodage* coding = Current_Cell->Content->ExecDatas.EnvTelecodage.get();
    if (!coding) return -1;
    auto* request = new ParamTelecodage;
    engine::TakeVehicle(Context, request->m_Car, request->m_b16Voies, request->moteur);
    request->environnement.calculo_systeme = coding->calculo_systeme;
    request->environnement.calculo_famille = coding->calculo_famille;
    request->environnement.param = coding->param;
    engine::AppendCard(p_pList, request, IdCard::COMMUNICATION);
    Usual_TreatFirst(p_pList, 0, 1);
    return 1;
}

int Action_Do::Exec_Treat_TelecodageSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TelecodageSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    // A coding is never launched again by walking back.
    if (MoveBack()) return 1;
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_React::React_To_Telecodage(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_Telecodage");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_LANCE_TELECODAGE);
    if (!card) return 1;
    // The status is read from the base answer, so no answer at all counts as a misfunction, while
    // an answer of another class keeps the status it carries.
    const int status = card->answer ? card->answer->status_1 : Status::_MISFUNCTION;
    const StatusTelecodage* answer = AnswerAs<StatusTelecodage>(*card);
    TCellContent* content = Current_Cell ? Current_Cell->Content.get() : nullptr;
    if (card->addressee == IdCard::COMMUNICATION && answer && status != Status::_MISFUNCTION && answer->calculos)
        PushSessionZones(answer->calculo_name, *answer->calculos);

    CFacadePVN pvn;
    // The failure is only reported here, and not in PVN mode 1; the walk goes on to the next cell
    // in both cases.
    if (pvn.getModePVN() != 1 && status == Status::_MISFUNCTION) {
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander.clearText();
        expander.concatCode(PHRASE_FAILED, "THESAU");
        MessageBoxT2K(nullptr, "", "", "", expander.getRawData(), "", 4, "", -1);
    }
    // From here on answer must not be used, as it belongs to the destroyed card; status and
    // content do not depend on it.
    p_pList->Destroy_Given_Card(IdCard::_LANCE_TELECODAGE, List_IdCard::_STATUS);
    p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);

    const EnvTelecodage* coding = content ? content->ExecDatas.EnvTelecodage.get() : nullptr;
    if (coding && coding->has_test) {
        // The branch depends on the PVN state and not on the status of the coding: mode 3 with a
        // non-zero indicator gives YES, mode 3 with 0 gives NO, and so does every other mode.
        const bool yes = pvn.getModePVN() == 3 && pvn.getRAZIndicateur() != 0;
        // When the tree has no cell for the YES or NO branch, control falls through to the "Not
        // used" step below.
        if (MoveNext(yes ? StringYES : StringNO)) {
            MenuReturnCheck(p_pList, 0);
            return 1;
        }
    }
    MoveNext("Not used");
    return 1;
}

void Action_React::PushSessionZones(const std::string& p_sEcu, const SetOfCalculo& p_Ecus) {
    // A name already known is kept; the answer's name only fills an empty or undefined one. This
    // is done before ExtractZiInfo, just as the global test sets Current_Calculo before its own
    // extractions.
    if (Current_Calculo.AccurateType.empty() || Current_Calculo.AccurateType == TypeOfCalculo::UNDEFINED)
        Current_Calculo.AccurateType = p_sEcu;
    ConfigZi config(p_Ecus);
    ListString descrs, distants;
    std::string info;
    int motorOk = 0, ecuOk = 1, vehicleOk = 0;
    ExtractZiInfo(config, descrs, distants, info, motorOk, ecuOk, vehicleOk);
    if (Context) {
        Context->PushZi(descrs, distants);
        // Marks the cell as having pushed zones. It sits inside the Context check so that the mark
        // is not set when nothing was pushed.
        if (Current_Cell && Current_Cell->Content) Current_Cell->Content->ExecDatas.ZiPushed = 1;
    }
}
