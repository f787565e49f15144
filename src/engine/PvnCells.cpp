// New-vehicle preparation (PVN) and battery-test cells: one PVN step or the battery test asked
// of the main window, the report mode set through the report facade, the coding context of the
// PVN coding screens opened and closed, and the walk on by the technician's key.
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/coding_dialog.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <algorithm>
#include <string>

namespace {
constexpr long PHRASE_MILEAGE_READ = 82504;

// At most `size` characters of the text, as a fixed buffer of the coding screens holds them.
std::string Cut(const std::string& text, size_t size) { return text.substr(0, std::min(text.size(), size)); }

// The coding context of the PVN coding screens: country, VIN, OPR number, engine type, mileage.
void OpenCodingContext(Contexte* context) {
    CApiIhmTlcdPVN::CreateInstance();
    CApiIhmTlcdPVN* screens = CApiIhmTlcdPVN::GetInstance();
    if (!screens) return;
    std::string name, vin, opr;
    CFacadePVN().getInfoVehiculeEx2(name, vin, opr);
    const std::string pays = context ? context->GetPays() : std::string();
    const std::string contextVin = context ? context->GetVIN() : std::string();
    const std::string engine = context ? context->GetCalculo().TypeMoteur : std::string();
    screens->insertContext(0, Cut(pays, 1023));
    screens->insertContext(3, Cut(contextVin, 17));
    screens->insertContext(4, Cut(opr, 5));
    screens->insertContext(5, Cut(engine, 3));
    screens->insertContext(6, "-1");
}

void CloseCodingContext() {
    if (CApiIhmTlcdPVN* screens = CApiIhmTlcdPVN::GetInstance()) screens->removeAllContext();
    CApiIhmTlcdPVN::DeleteInstance();
}

// The report calls of an action, on the first pass or on a walk back; 1 when the action is the
// mileage reading.
int ApplyAction(const std::string& action, bool firstPass, Contexte* context) {
    CFacadePVN pvn;
    if (action == "start" || action == "reprise") {
        pvn.cancelTrace();
        pvn.setModePVN(1);
    } else if (action == "list") {
        pvn.setModePVN(1);
    } else if (action == "dcustart") {
        pvn.setModePVN(3);
        if (firstPass) pvn.flushDCUData();
    } else if (action == "dculist") {
        pvn.setModePVN(3);
    } else if (action == "start_telecodage") {
        if (firstPass) OpenCodingContext(context);
    } else if (action == "stop_telecodage") {
        if (firstPass) CloseCodingContext();
    } else if (action == "get_km") {
        return firstPass ? 1 : 0;
    }
    return 0;
}
} // namespace

// ---------------------------------------------------------------- builders

int Action_Do::Exec_Treat_LancePVN(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LancePVN");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    const std::string action = Current_Cell->Content->ActionPVN;
    auto* request = new ParamPVN;
    request->commande = action;
    request->contexte = Context;
    const int mileage = ApplyAction(action, true, Context);
    engine::AppendCard(p_pList, request, mileage ? IdCard::COMMUNICATION : IdCard::SCREEN);
    if (mileage) engine::AppendNotification(p_pList, engine::PhraseAndSymbol(PHRASE_MILEAGE_READ, '.'));
    return 1;
}

int Action_Do::Exec_Treat_LancePVNSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LancePVNSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    const std::string action = Current_Cell->Content->ActionPVN;
    auto* request = new ParamPVN;
    request->commande = action;
    request->contexte = Context;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    ApplyAction(action, false, Context);
    return 1;
}

int Action_Do::Exec_Treat_LanceTestBatterie(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceTestBatterie");
    engine::AppendCard(p_pList, new ParamTestBatterie, IdCard::SCREEN);
    CFacadePVN pvn;
    pvn.cancelTrace();
    pvn.setModePVN(5);
    return 1;
}

int Action_Do::Exec_Treat_LanceTestBatterieSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_LanceTestBatterieSecond");
    if (!Current_Cell || !Current_Cell->Content) return -1;
    engine::AppendCard(p_pList, new ParamTestBatterie, IdCard::SCREEN);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_LancePVN(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LancePVN");
    return ReactToPreparationKey(p_pList, IdCard::_LANCE_PVN);
}

int Action_React::React_To_LanceTestBatterie(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LanceTestBatterie");
    return ReactToPreparationKey(p_pList, IdCard::_TESTER_BATTERIE);
}

int Action_React::ReactToPreparationKey(List_IdCard* p_pList, int p_iCode) {
    const IdCard* card = p_pList->Get_Answered_Card(p_iCode);
    if (!card) return 1;
    return ReactToScreenKey(p_pList, p_iCode, engine::KeyOf(*card));
}

int Action_React::ReactToScreenKey(List_IdCard* p_pList, int p_iCode, int p_iKey,
                                   const std::function<void()>& p_AfterNext) {
    if (p_iKey == Key::_RESTART) {
        PushRestartCard(p_pList);
    } else if (p_iKey == Key::_PREV) {
        if (MoveBack()) BackMenuReturnCheck(p_pList);
    } else {
        MoveNext("Not used");
        if (p_AfterNext) p_AfterNext();
    }
    p_pList->Destroy_Given_Card(p_iCode, List_IdCard::_STATUS);
    return 1;
}
