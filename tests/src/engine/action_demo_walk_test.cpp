// The demo's new-vehicle preparation tree, reached from the root menu, and its vehicle tests and
// identification tree, walked by the engine through the dispatcher double.
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "engine_support.h"
#include "pvn/CFacadePVN.h"
#include "support/strings.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"

namespace {

// Stands in for the report manager and writes down, in order, each mode change and trace
// cancellation, so a test can compare the whole sequence at once. Reading the mode leaves no
// entry, so that comparison does not depend on how often the mode is read.
class ReportDouble : public CGestionPVN {
public:
    void setModePVN(int p_iMode) override {
        mode = p_iMode;
        calls.push_back("mode " + std::to_string(p_iMode));
    }
    int getModePVN() override { return mode; }
    void cancelTrace() override { calls.push_back("cancel"); }
    int mode = 0;
    std::vector<std::string> calls;
};

class ActionDemoWalkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture keeps a plain pointer to read the calls back and does not delete the double
        // itself. The double is installed after the base set-up and taken out through freeInstance
        // before the base tear-down, so it is in place for the whole of a test.
        report = new ReportDouble;
        CGestionPVN::setInstance(report);
    }
    void TearDown() override {
        CGestionPVN::freeInstance();
        EngineTest::TearDown();
    }
    // Plain substring search over the whole log: an expected card may be cut short, as with
    // "[Attelage" below, and neither its place nor how many times it occurs is checked.
    bool Logged(const std::string& card) { return dispatcher.Log().find(card) != std::string::npos; }
    ReportDouble* report = nullptr;
};

TEST_F(ActionDemoWalkTest, ThePreparationTreeOfTheRootMenuRunsAPreparationToItsReport) {
    dispatcher.Answer(IdCard::_LANCE_PVN, [](const IdCard&) {
        auto* answer = new StatusPVN;
        answer->SetHitKey(Key(Key::_VALID));
        return answer;
    });
    // The preparation's form reads the vehicle and its VIN from the context: the tree chooses the
    // type and identifies the vehicle first.
    dispatcher.AnswerStatus(IdCard::_CHGT_VEHICULE);
    // The answer takes over the request's own items and marks the first, so what is chosen depends
    // on the order in which they are listed: DEMO BERLINE comes first and is the type expected in
    // the context at the end. The cast to a reference throws if the request is of another class,
    // instead of going on with a null.
    dispatcher.Answer(IdCard::_CONTEXTEITEM, [](const IdCard& card) {
        auto* answer = new StatusContexteItems;
        answer->items = dynamic_cast<const ParamContexteItems&>(*card.request).items;
        answer->items[0]->selected = 1;
        return answer;
    });
    dispatcher.Answer(IdCard::_IDENTIFICATION, [](const IdCard&) {
        auto* answer = new StatusIdentificationVehicule;
        answer->systemes.Add("INJ");
        answer->vin = "VF7ZKBERL00000001";
        return answer;
    });
    ASSERT_EQ(dispatcher.Load("menu0000"), 1);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(2);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(40);
    // The walk began in menu0000, so ending in menu0005 also shows that the choice led into
    // another tree.
    ASSERT_EQ(Position(), "menu0005 6,1") << dispatcher.Log();
    for (const char* card : {"#3 menu [Choix du type.] [Diagnostic du véhicule de démonstration.] [Préparation du "
                             "véhicule neuf.]",
                             "#11 items [DEMO BERLINE] [DEMO BREAK] [DEMO FOURGON]", "1->2 #65 pvn start",
                             "1->2 #65 pvn test_batterie", "1->2 #65 pvn dommages", "1->2 #65 pvn stop",
                             "#4 usual RES"})
        EXPECT_TRUE(Logged(card)) << card << "\n" << dispatcher.Log();
    int32_t socket = 0;
    EXPECT_EQ(Engine().Context->GetTypeCommercial(socket), "DEMO BERLINE");
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getContext()->GetVIN(), "VF7ZKBERL00000001");
    EXPECT_FALSE(Logged("#69")) << "the battery test stays inside the preparation's report";
    // Equality on the whole list: one cancellation, then one change to mode 1. A repeated, missing
    // or reordered call fails here.
    EXPECT_EQ(report->calls, (std::vector<std::string>{"cancel", "mode 1"}));
}

TEST_F(ActionDemoWalkTest, TheVehicleTestsTreeTestsCodesAndIdentifiesWithTheTowbarChosen) {
    dispatcher.Answer(IdCard::_TESTACT, [](const IdCard&) { return new StatusTestActionneurs; });
    dispatcher.Answer(IdCard::_LANCE_TELECODAGE, [](const IdCard&) { return new StatusTelecodage; });
    dispatcher.Answer(IdCard::_IDENTIFICATION, [](const IdCard&) {
        auto* answer = new StatusIdentificationVehicule;
        answer->systemes.Add("INJ");
        answer->options.Add("CLIM");
        answer->moteur = "QV10";
        answer->NomInterne = "ZK";
        answer->vin = "VF7ZKBERL00000001";
        answer->km = "45210";
        return answer;
    });
    // Option 1 of the list is the towbar. The choice is added after what the identification
    // reported, which is why the context is expected to hold CLIM first and OPT_ATTELAGE second.
    dispatcher.Answer(IdCard::_OPTIONS_AUXILIAIRES, [](const IdCard&) {
        auto* answer = new StatusOptionsAuxiliaires;
        answer->nb_options = 1;
        answer->choisies = {1};
        return answer;
    });
    ASSERT_EQ(dispatcher.Load("more0004"), 1);
    dispatcher.Press(Key::_VALID);
    dispatcher.Press(Key::_YES);   // the pump ran
    dispatcher.Press(Key::_VALID); // the coding's end
    dispatcher.RunScript(40);
    ASSERT_EQ(Position(), "more0004 5,1") << dispatcher.Log();
    for (const char* card : {"1->3 #13 test [ACT_POMPE] ecu INJ/", "1->3 #66 coding [CODAGE_INJ] INJ/NRC16",
                             "1->3 #42 identification", "1->2 #43 options [Informations complémentaires] [Attelage"})
        EXPECT_TRUE(Logged(card)) << card << "\n" << dispatcher.Log();
    const ContexteEtat* top = Engine().Context->GetTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetEltType(), 12);
    EXPECT_EQ(Texts(top->GetIdentificationOptions()), (Strings{"CLIM", "OPT_ATTELAGE"}));
    EXPECT_NE(TraceTxt().find("$PH$26656$FES$10$TL$ACT_POMPE"), std::string::npos);
    EXPECT_NE(TraceTxt().find(" ***Moteur : QV10"), std::string::npos);
}

} // namespace
