// Actuator-test cells: a test run through an ECU or on the harness by the external tool, and the
// three special tests of the screen ("teleassistance", "zqr_desactivation") and of ZAVUZEV.
#include "cards/Answers.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <string>

namespace {
// The first three names are compared with the test's parameter text, ETATSYMPTOME with the ECU
// family. The text is looked at first, so the family counts only when the text is none of the
// three.
constexpr const char* TELEASSISTANCE = "teleassistance";
constexpr const char* ZQR_DESACTIVATION = "zqr_desactivation";
constexpr const char* ZAVUZEV = "zavuzev";
constexpr const char* ETATSYMPTOME = "ETATSYMPTOME";

// The pointer is borrowed from the cell's content and lasts no longer than that content. Null
// covers a missing cell, a missing content and a content without a test alike.
TestAct* TestOf(TreeCell* cell) {
    if (!cell || !cell->Content) return nullptr;
    return cell->Content->ExecDatas.TestAct.get();
}

const std::string& TypeOf(const TestActCalculo& test) { return test.param.text; }

// The TRACE.TXT block of a test on the harness: channel A's battery is "VBAT", channel B's "BAT".
void TraceHarness(Trace* trace, const Faisceau& harness) {
    if (!trace) return;
    // The number, frequency, ratio and trigger lines are written for both channels; the ground and
    // battery lines depend on their own flags. Channel A with both flags set gives MASSE and then
    // VBAT.
    const auto channel = [trace](const char* name, const VoieTot& voie, const char* battery) {
        trace->AddLigne(std::string("$TL$") + name);
        trace->AddLigne("$FES$10$TL$NUM " + std::to_string(voie.channel));
        if (voie.to_ground) trace->AddLigne("$FES$10$TL$MASSE");
        if (voie.to_battery) trace->AddLigne(std::string("$FES$10$TL$") + battery);
        trace->AddLigne("$FES$10$TL$F " + std::to_string(voie.frequency));
        trace->AddLigne("$FES$10$TL$R " + std::to_string(voie.ratio));
        trace->AddLigne("$FES$10$TL$T " + std::to_string(voie.trigger));
    };
    trace->AddLigne("$PH$26656");
    channel("VOIEA", harness.channel_a, "VBAT");
    channel("VOIEB", harness.channel_b, "BAT");
    trace->AddLigne("");
}
} // namespace

// The first pass on a test cell queues a card for the ECU test, one for the harness test, or both,
// and then has the cell itself shown. The answer comes back through React_To_TestAct.
int Action_Do::Exec_Treat_TestActFirst(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TestActFirst");
    // A cell without content ends here with 1, so the -1 below means a content that holds no test.
    if (!Current_Cell || !Current_Cell->Content) return 1;
    TestAct* test = TestOf(Current_Cell);
    if (!test) return -1;
    int withKeys = 0;

    if (test->ecu_test) {
        const std::string type = TypeOf(*test);
        // An addressee left at 0 means that no card is queued for the ECU part. ZAVUZEV and
        // ETATSYMPTOME leave it so and set withKeys instead.
        int addressee = 0;
        int answerType = IdCard::_STATUS;
        bool identity = false;
        if (rt::EqualNoCase(type, TELEASSISTANCE)) {
            addressee = IdCard::SCREEN;
            answerType = 0;
            identity = true;
        } else if (rt::EqualNoCase(type, ZQR_DESACTIVATION)) {
            addressee = IdCard::SCREEN;
            answerType = 0;
        } else if (rt::EqualNoCase(type, ZAVUZEV)) {
            withKeys = 1;
        } else if (rt::EqualNoCase(test->calculo.Familly, ETATSYMPTOME)) {
            withKeys = 1;
            // Outside a result cell the symptom state is only reported: withKeys stays 1 and the
            // cell is shown as usual.
            if (Current_Cell->Type_Of_Cell != PrimitivCell::CteTypeRES) {
                TraceLine("$TECH$$TL$*** ATTENTION : ETAT DE SYMPTOME DANS UNE CELLULE NON-RESULTAT (IGNORE)");
                engine::DebugText("Erreur arbre : état de symptôme dans une cellule non-résultat (ignoré)");
            }
        } else {
            addressee = IdCard::COMMUNICATION;
            // After a global test, the ECU identified for the family is the one tested; the cell
            // keeps it for its later passes.
            engine::TakeIdentifiedEcu(Context, test->calculo);
            // The comparison comes after the identified ECU has been taken, so it sees the ECU
            // that will really be tested. Only the family is compared.
            if (Current_Calculo.Familly != test->calculo.Familly) Current_Calculo = test->calculo;
        }
        if (addressee != 0) {
            auto* request = new ParamTestActionneurs;
            request->answer_type = answerType;
            // Only the teleassistance card carries the vehicle's identity; its answer may bring
            // back a VIN and a mileage for the context.
            if (identity && Context) {
                request->vin = Context->GetVIN();
                request->km = Context->GetKM();
                request->dam_present = Context->IsDAMPresent();
            }
            request->test.ecu_test = 1;
            request->test.harness_test = 0;
            engine::TakeVehicle(Context, request->m_Car, request->m_b16Voies, request->moteur);
            request->test.calculo = test->calculo;
            request->test.param = test->param;
            TraceLine("$PH$26656$FES$10$TL$" + type);
            engine::AppendCard(p_pList, request, addressee);
        }
    }

    // This is no alternative to the ECU part: a cell with both flags queues two cards, the ECU's
    // first, each with only its own flag set.
    if (test->harness_test) {
        auto* request = new ParamTestActionneurs;
        request->test.harness_test = 1;
        request->test.ecu_test = 0;
        request->test.faisceau = test->faisceau;
        TraceHarness(Trace, test->faisceau);
        engine::AppendCard(p_pList, request, IdCard::MEASURING_TOOL);
    }

    Usual_TreatFirst(p_pList, withKeys, 1);
    return 1;
}

// Handles a return to the cell: nothing is sent to the ECU or the harness from here, and the walk
// goes on backward where it can. Only ZAVUZEV with global-test results in the context has a second
// pass of its own.
int Action_Do::Exec_Treat_TestActSecond(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_Treat_TestActSecond");
    TestAct* test = TestOf(Current_Cell);
    if (!test) return -1;
    if (test->ecu_test && rt::EqualNoCase(TypeOf(*test), ZAVUZEV) && Context && Context->HasResultatsTestGlobal())
        return Exec_Treat_LanceZAVUZEVSecond(p_pList);
    // A test is never run again by walking back; a cell that cannot be left backward (a
    // malformed tree) is shown with its keys.
    if (MoveBack()) return 1;
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_React::React_To_TestAct(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_TestAct");
    if (!TestOf(Current_Cell)) return -1;
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_TESTACT);
    if (!card) return 1;
    // The flag depends on the tree of the current cell, so it is read before MoveNext can change
    // that cell. A tree of kind 6 or 7 gives 1, others 0.
    const int openFlag = MenuLevelFlag();

    if (card->addressee == IdCard::SCREEN) {
        // A request of another class leaves the type empty, and the card is then handled in the
        // plain StatusStatus branch.
        const auto* request = dynamic_cast<const ParamTestActionneurs*>(card->request);
        const std::string type = request ? TypeOf(request->test) : std::string();
        if (type == TELEASSISTANCE) {
            // A replayed session answers with a plain StatusStatus: nothing to copy then.
            if (const StatusTestActionneurs* answer = AnswerAs<StatusTestActionneurs>(*card); answer && Context) {
                // An empty field in the answer leaves the context's value as it was.
                if (!answer->vin.empty()) Context->SetVIN(answer->vin);
                if (!answer->km.empty()) Context->SetKM(answer->km);
            }
        } else {
            const StatusStatus* answer = AnswerAs<StatusStatus>(*card);
            // The value 1 ends the program without moving in the tree; another value, or no usable
            // answer, goes on to the next cell.
            if (answer && answer->value == 1) {
                p_pList->Destroy_Given_Card(IdCard::_TESTACT, List_IdCard::_STATUS);
                engine::EndProgram();
                return 1;
            }
        }
        p_pList->Destroy_Given_Card(IdCard::_TESTACT, List_IdCard::_STATUS);
    } else {
        // A failed test answers with another class: it pushes nothing and moves on all the same.
        const StatusTestActionneurs* answer = AnswerAs<StatusTestActionneurs>(*card);
        // Only an ECU test pushes zones. This has to precede the Destroy_Given_Card calls, because
        // the answer is read through the card.
        if (card->addressee == IdCard::COMMUNICATION && answer && answer->status_1 != Status::_MISFUNCTION &&
            answer->calculos) {
            PushSessionZones(answer->calculo_name, *answer->calculos);
        }
        p_pList->Destroy_Given_Card(IdCard::_TESTACT, List_IdCard::_STATUS);
        p_pList->Destroy_Given_Card(IdCard::_DISPLAYUSUALCELLS, List_IdCard::_STATUS);
    }
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, openFlag);
    return 1;
}

