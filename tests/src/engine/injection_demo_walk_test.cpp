// The demo's injection ECU diagnosis walked through the dispatcher double: the zone read and
// recognised, the faults read and shown, the clearing, and the battery voltage shown and tested.
#include "cards/Answers.h"
#include "cards/ScreenAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine_support.h"
#include "tree/Contexte.h"

namespace {

class InjectionDemoWalkTest : public EngineTest {};

TEST_F(InjectionDemoWalkTest, TheInjectionEcuIsIdentifiedReadClearedAndMeasured) {
    ASSERT_EQ(dispatcher.Load("menu0003"), 1);
    Engine().Context->PushCommercialType("DEMO BERLINE", 0);
    dispatcher.Answer(IdCard::_LECTUREZI, [](const IdCard&) {
        auto* answer = new StatusListe;
        auto* ecu = new TypeOfCalculo;
        for (const char* line : {"$PV$DEMO BERLINE", "$C$NRC16", "$M$QV10", "$PD$9661234580|9663456780"})
            ecu->Other_Descrs.Add(new std::string(line));
        answer->calculos.Add(ecu);
        return answer;
    });
    dispatcher.Answer(IdCard::_LECTUREDEF, [](const IdCard&) {
        auto* answer = new StatusDoubleListe;
        auto* ecu = new CalculoFlaws;
        ecu->Familly = "INJ";
        auto* fault = new CodeDefault;
        fault->SetValues("21", "A", "", -1, 0, "", "", 0);
        ecu->Add(fault);
        answer->defauts.Add(ecu);
        return answer;
    });
    dispatcher.Answer(IdCard::_AFFLECTUREDEF, [](const IdCard&) {
        auto* answer = new StatusAffLectureDef;
        answer->hit_key = Key(Key::_NEXT);
        return answer;
    });
    dispatcher.Answer(IdCard::_EFFDEF, [](const IdCard&) {
        auto* answer = new StatusStatus;
        answer->value = 1;
        return answer;
    });
    dispatcher.Answer(IdCard::_LECTPAR, [](const IdCard& card) {
        auto* answer = new StatusFloat;
        const auto* request = dynamic_cast<const ParamLectureParam*>(card.request);
        const std::string name = request ? request->param.text : std::string();
        if (name == "MESUREPARAMETRES_MOTEUR" || name == "IDENTIFICATION_INJ") {
            // The live parameter window (the ECU's identification, then its engine parameters),
            // left with F1.
            answer->value = 200000.0f;
            answer->sans_afficher_valeur = 1;
            answer->SetHitKey(Key(Key::_NEXT));
        } else {
            answer->value = 12.5f;
        }
        return answer;
    });
    dispatcher.Press(Key::_VALID);     // the entry cell
    dispatcher.Press(Key::_UNDEFINED); // the zone's wait display
    dispatcher.Press(Key::_UNDEFINED); // the identification's wait display
    dispatcher.Press(Key::_UNDEFINED); // the live parameters' wait display
    dispatcher.Press(Key::_UNDEFINED); // the faults' wait display
    dispatcher.Press(Key::_YES);       // the question before the clearing
    dispatcher.Press(Key::_VALID);     // the clearing's result
    dispatcher.Press(Key::_UNDEFINED); // the voltage's wait display
    dispatcher.Press(Key::_VALID);     // the voltage shown
    dispatcher.Press(Key::_UNDEFINED); // the measurement's wait display
    dispatcher.RunScript(40);
    ASSERT_EQ(Position(), "menu0003 6,1") << dispatcher.Log();
    const std::string log = dispatcher.Log();
    EXPECT_NE(log.find("1->3 #7"), std::string::npos);
    EXPECT_NE(log.find("1->2 #18"), std::string::npos);
    EXPECT_NE(log.find("1->3 #9"), std::string::npos);
    EXPECT_NE(log.find("1->3 #12"), std::string::npos);
    const std::string trace = TraceTxt();
    EXPECT_NE(trace.find("$FES$2$TL$INJ_SUITE\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("$FNT$$TL$INJ$FES$2$TL$21$FES$1$TL$A\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("$FCT$$FPT$$PH$33300$TL$   OK\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("$FCT$$FPT$$PH$16566$PR$ $FES$10$TL$12.500000\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("$PH$20620$TL$ = 12.50 V\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("$FCT$$FPT$$PH$61110$FES$10$PH$473\r\n"), std::string::npos) << trace;
}

} // namespace
