/*
 * Runs one vehicle identification at a time through COM_Manager_REEL::runIdentification and
 * compares three things: the answer on the card, the name the manager keeps, and the requests
 * logged by a scripted fake driver. A test starts a manager on a scenario text, queues the
 * technician's keys on the headless display if dialogs are expected, then identifies a commercial
 * type. The keys must be queued first, because the dialogs run inside the call. The answer's name
 * and the manager's name are checked apart, since some rules change only one of them.
 */
#include "base/CModeRZ2000.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "managers/COM_Manager_REEL.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"
#include "support/launch.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Flattens the list so that a single comparison covers count, order and text; a null item becomes
// "<null>" and shows up as a mismatch instead of being dereferenced.
std::vector<std::string> Lignes(const ListString& liste) {
    std::vector<std::string> out;
    for (int i = 0; i < liste.GetItemsInContainer(); ++i)
        out.push_back(liste[i] ? *liste[i] : "<null>");
    return out;
}

class RunIdentificationTest : public InstallationTest {
protected:
    void TearDown() override {
        // The manager goes before the driver and the interface session, so whatever it still does
        // while being destroyed finds them in place.
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
        CModeRZ2000::FreeInstance();
    }
    COM_Manager_REEL& Start(const std::string& scenario) {
        // Tests call this once per case in a loop, so the previous manager is taken down first;
        // replacing the driver under a living manager would break the teardown order.
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
        driver.emplace(inst, scenario);
        // EXPECT rather than ASSERT: the fatal macros of GoogleTest need a function returning
        // void, and this one returns a reference.
        EXPECT_GT(driver->Load(), 0);
        manager.emplace();
        return *manager;
    }
    // Identifies the vehicle of that commercial type; the answer of the card.
    StatusIdentificationVehicule Identifier(const std::string& type) {
        List_IdCard liste;
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        auto* param = new ParamIdentificationVehicule;
        param->m_Car = TypeOfCar(1234, type);
        card->request = param;
        liste.Add(card);
        manager->runIdentification(&liste);
        auto* answer = AnswerAs<StatusIdentificationVehicule>(liste.Get_Card(IdCard::_IDENTIFICATION));
        EXPECT_NE(answer, nullptr);
        // Catches an identification that opened fewer dialogs than the test queued keys for.
        EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "every dialog answered";
        // Returned by value because the list holding the answer ends with this function. Without
        // an answer, a default one lets the caller's checks fail without a null access.
        return answer ? *answer : StatusIdentificationVehicule();
    }
    // The handle stands between the parenthesis and the name, as in
    // "CalcExecFunc(2,OPTIONSVEHICULE)", so the start and ",name" are matched separately. A longer
    // name with the same beginning would match too.
    bool FunctionRun(const std::string& name) const {
        for (const std::string& r : driver->Requests())
            if (r.find("CalcExecFunc(") == 0 && r.find("," + name) != std::string::npos) return true;
        return false;
    }
    std::optional<FakeDriver> driver;
    std::optional<COM_Manager_REEL> manager;
};

TEST_F(RunIdentificationTest, APortalLaunchNamesTheVehicleWithoutAskingIt) {
    StoreLauncherList("ppsNomInterne=R6,ppsSil=J,ppsMot=RFN,shtNoVin=VF7AB123456789012");
    // The scripted text says ZK where the launcher says R6, so a manager that read the ECU after
    // all would be given away by the name.
    COM_Manager_REEL& m = Start("CalcExecFunc(*,OPTIONSVEHICULE) : text=$pv$ ZK $s$ BMF\n");
    StatusIdentificationVehicule a = Identifier("Q35");
    EXPECT_FALSE(FunctionRun("OPTIONSVEHICULE"));
    EXPECT_EQ(driver->Count("CalcExecFunc("), 0);
    EXPECT_EQ(m.handle_vehicule_, 0) << "the vehicle session is closed";
    EXPECT_EQ(driver->Count("VehiculeClose("), 1);
    EXPECT_EQ(a.NomInterne, "R6");
    EXPECT_EQ(m.NomInterne, "R6");
    EXPECT_EQ(a.Silhouette, "CABRIOLET") << "the launcher's J is overridden";
    EXPECT_EQ(a.moteur, "RFN");
    EXPECT_EQ(a.vin, "VF7AB123456789012");
    EXPECT_EQ(Lignes(a.systemes), std::vector<std::string>{"BSI_ERREUR"});
    // The status is still 1 although the systems list holds only BSI_ERREUR: a caller has to look
    // at the list to notice it.
    EXPECT_EQ(a.status_1, 1);
}

TEST_F(RunIdentificationTest, TheOptionsTextOfTheBodySystemsEcu) {
    // Each text is a run of $marker$ value pairs in free order. Values lose their outer blanks and
    // become upper case, and lists split at the bar: "$s$ inj | abs" gives INJ and ABS. Without
    // $s$ the systems are BSI_ERREUR.
    struct Cas {
        const char* texte;
        const char* nomInterne;
        std::vector<std::string> systemes;
        // In the first case CLIM and GPS are read from the text, then the body shape COUPE and
        // BSI_TRANS follow. The last case, also an R4, already names BSI_EV and gets no BSI_TRANS.
        std::vector<std::string> options;
        const char* silhouette;
        // Only a complete number is taken over: the sixteen characters of VF7AB12345678901 give an
        // empty one, the seventeen of VF7AB123456789012 are kept.
        const char* vin;
    } cas[] = {
        {"$silhouette$  coupe  $m$ rfn $k$ 12345 $pv$ r4 $s$ inj | abs $o$ clim|gps",
         "R4",
         {"INJ", "ABS"},
         {"CLIM", "GPS", "COUPE", "BSI_TRANS"},
         "COUPE",
         ""},
        {"$pv$ ZK $s$ BMF $codevin$ VF7AB12345678901", "ZK", {"BMF"}, {}, "", ""},
        {"$pv$ ZK $s$ BMF $codevin$ VF7AB123456789012", "ZK", {"BMF"}, {}, "", "VF7AB123456789012"},
        {"$pv$ ZK $o$ TOIT", "ZK", {"BSI_ERREUR"}, {"TOIT"}, "", ""},
        {"$pv$ R4 $s$ BMF $o$ BSI_EV", "R4", {"BMF"}, {"BSI_EV"}, "", ""},
    };
    for (const Cas& c : cas) {
        COM_Manager_REEL& m = Start(std::string("CalcExecFunc(*,OPTIONSVEHICULE) : text=") + c.texte + "\n");
        StatusIdentificationVehicule a = Identifier("ZK");
        EXPECT_TRUE(FunctionRun("OPTIONSVEHICULE")) << c.texte;
        EXPECT_EQ(a.NomInterne, c.nomInterne) << c.texte;
        EXPECT_EQ(m.NomInterne, c.nomInterne) << c.texte;
        EXPECT_EQ(Lignes(a.systemes), c.systemes) << c.texte;
        EXPECT_EQ(Lignes(a.options), c.options) << c.texte;
        EXPECT_EQ(a.Silhouette, c.silhouette) << c.texte;
        EXPECT_EQ(a.vin, c.vin) << c.texte;
        EXPECT_NE(m.handle_vehicule_, 0) << "the vehicle session stays open";
    }
    // The first case's other values.
    Start("CalcExecFunc(*,OPTIONSVEHICULE) : text=$m$ rfn $k$ 12345 $pv$ ZK $s$ BMF\n");
    StatusIdentificationVehicule a = Identifier("ZK");
    EXPECT_EQ(a.moteur, "RFN");
    EXPECT_EQ(a.km, "12345");
}

TEST_F(RunIdentificationTest, WithoutAVehicleSessionOnlyTheErrorIsAnswered) {
    // Other tests here answer dialogs for these types. No key is queued now, as the failed opening
    // has to end the identification before any question.
    for (const char* type : {"Q29", "Q51", "Q35"}) {
        COM_Manager_REEL& m = Start("VehiculeOpen : state=0\n");
        StatusIdentificationVehicule a = Identifier(type);
        EXPECT_EQ(Lignes(a.systemes), std::vector<std::string>{"BSI_ERREUR"}) << type;
        EXPECT_EQ(a.options.GetItemsInContainer(), 0) << type;
        EXPECT_EQ(a.NomInterne, "") << type;
        EXPECT_EQ(m.NomInterne, type) << "the name the vehicle session was asked with";
        EXPECT_EQ(a.status_1, 1) << type;
    }
}

TEST_F(RunIdentificationTest, AFailedOptionsReadingStillAppliesTheNameRules) {
    InstallDemoDatabases(inst);
    // The databases and the setup are in place before the manager is built; the name ZK for DEMO
    // BERLINE can only come from them, as the ECU reading fails.
    inst.WriteSetup(kDemoDatabaseSetup);
    COM_Manager_REEL& m = Start("CalcExecFunc(*,OPTIONSVEHICULE) : state=0\n");
    StatusIdentificationVehicule a = Identifier("DEMO BERLINE");
    EXPECT_EQ(a.NomInterne, "ZK") << "from the engine database";
    EXPECT_EQ(m.NomInterne, "ZK");
    EXPECT_EQ(Lignes(a.systemes), std::vector<std::string>{"BSI_ERREUR"});
}

// The vehicles that cannot tell their variant: the technician answers.
TEST_F(RunIdentificationTest, TheTechnicianTellsTheVariant) {
    struct Cas {
        const char* type;
        std::function<void(HeadlessDisplay&)> reponses;
        const char* nomInterne;
        const char* vin;
    } cas[] = {
        {"Q51",
         [](HeadlessDisplay& d) {
             // The number is entered twice, and both entries are consumed. Fifteen characters are
             // typed and VF is put in front, which makes seventeen.
             for (int i = 0; i < 2; ++i) {
                 d.TypeText("17M456789012345");
                 d.PressKey(VK_RETURN);
             }
         },
         "R7", "VF17M456789012345"},
        {"Q51",
         [](HeadlessDisplay& d) {
             for (int i = 0; i < 2; ++i) {
                 d.TypeText("17K456789012345");
                 d.PressKey(VK_RETURN);
             }
         },
         "Q51", "VF17K456789012345"},
        {"Q51",
         [](HeadlessDisplay& d) {
             // The M is now the second typed character. Only the first case, with M in third
             // place, becomes R7; here and with 17K the name stays Q51.
             for (int i = 0; i < 2; ++i) {
                 d.TypeText("7M3456789012345");
                 d.PressKey(VK_RETURN);
             }
         },
         "Q51", "VF7M3456789012345"},
        {"Q51", [](HeadlessDisplay& d) { d.PressKey(VK_F1); }, "", ""},
        {"Q29", [](HeadlessDisplay& d) { d.PressKey(VK_F3); }, "R3_CAN", ""},
        {"Q29", [](HeadlessDisplay& d) { d.PressKey(VK_F4); }, "Q29", ""},
        {"Q62", [](HeadlessDisplay& d) { d.PressKey(VK_F3); }, "HXCAN", ""},
        {"Q78", [](HeadlessDisplay& d) { d.PressKey(VK_F4); }, "N52", ""},
    };
    for (const Cas& c : cas) {
        // The text carries no $pv$, so the name in the answer has to come from the dialogs.
        COM_Manager_REEL& m = Start("CalcExecFunc(*,OPTIONSVEHICULE) : text=$s$ BMF\n");
        c.reponses(inst.Display());
        StatusIdentificationVehicule a = Identifier(c.type);
        EXPECT_EQ(a.NomInterne, c.nomInterne) << c.type;
        // A cancelled dialog leaves the name the vehicle session was asked with.
        EXPECT_EQ(m.NomInterne, *c.nomInterne ? c.nomInterne : c.type) << c.type;
        EXPECT_EQ(a.vin, c.vin) << c.type;
        EXPECT_EQ(Lignes(a.systemes), std::vector<std::string>{"BMF"}) << c.type;
    }
}

TEST_F(RunIdentificationTest, ADegradedR4IsIdentifiedByTheTechnician) {
    COM_Manager_REEL& m = Start("CalcExecFunc(*,OPTIONSVEHICULE) : text=$s$ BMF\n");
    HeadlessDisplay& d = inst.Display();
    // The keys follow the order of the questions: the whole number, typed once with its VF, then
    // the body shape, then the option. Lower case is accepted and comes back in upper case.
    d.TypeText("VF7ab123456789012");
    d.PressKey(VK_RETURN);
    d.PressKey(VK_F3); // berline
    d.PressKey(VK_F3); // BSI_R4_2003
    StatusIdentificationVehicule a = Identifier("Q35");
    EXPECT_EQ(a.NomInterne, "R4");
    EXPECT_EQ(m.NomInterne, "R4");
    EXPECT_EQ(a.vin, "VF7AB123456789012");
    EXPECT_EQ(a.Silhouette, "BERLINE");
    EXPECT_EQ(Lignes(a.options), std::vector<std::string>{"BSI_R4_2003"});
}

TEST_F(RunIdentificationTest, APortalLaunchOfTheSocketVehiclesAsksNothing) {
    // With this launcher entry Q62 becomes HX, not the HXCAN a technician can choose, and Q29
    // keeps its name. The ECU is still read, unlike in the launch that names the vehicle.
    StoreLauncherList("ppsVehArchi=A1");
    for (const auto& [type, nom] : {std::pair{"Q62", "HX"}, std::pair{"Q29", "Q29"}}) {
        COM_Manager_REEL& m = Start("CalcExecFunc(*,OPTIONSVEHICULE) : text=$s$ BMF\n");
        StatusIdentificationVehicule a = Identifier(type);
        EXPECT_TRUE(FunctionRun("OPTIONSVEHICULE"));
        EXPECT_EQ(a.NomInterne, nom);
        EXPECT_EQ(m.NomInterne, type) << "the manager's name is not changed by the rule";
        EXPECT_EQ(Lignes(a.systemes), std::vector<std::string>{"BMF"});
    }
}

} // namespace
