// A measurement graph of the demo's injection ECU in simulated mode, on the demo's own road (the
// complementary menu's graph, whose four graph cells run it): the technician ticks two
// parameters, records them until the period ends, sees the graph, stores it and finds it in the
// list of stored recordings, with the vehicle, VIN and ECU of the demo's road.
#include "demo_program.h"

#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "com/COM_Manager.h"
#include "db/mesuro.h"
#include "files/gatha.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "runtime/clock.h"
#include "runtime/paths.h"

namespace {

class MeasurementGraphTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        demo_program::DemoProgramTest::SetUp();
        CGestionMPM::freeInstance();
        ContexteMpm::SetModeCommunicationSimulee(1);
    }
    void TearDown() override {
        ContexteMpm::SetModeCommunicationSimulee(0);
        CGestionMPM::freeInstance();
        COM_Manager_Factory::freeInstance();
        // The tests after this one meet the date they all start from, not the one set here.
        rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
        demo_program::DemoProgramTest::TearDown();
    }
    std::vector<std::string> Scripts() {
        std::vector<std::string> scripts;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "script") scripts.push_back(e.text);
        return scripts;
    }
};

TEST_F(MeasurementGraphTest, TwoParametersRecordedOverThePeriodShownStoredAndListed) {
    rt::SetVirtualWallTime(1709648400); // 5 March 2024, 14:20:00 (the demo keeps one of 14:17)
    // The demo's own road: the vehicle type of the desktop, the complementary menu's graph, whose
    // tree reads the injection ECU's identification before the parameters are chosen.
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    for (int i = 0; i < 4; ++i)
        Press(VK_DOWN);
    Press(VK_RETURN); // the coolant temperature
    Press(VK_F5);

    // "acquisition": the simulated manager records in the HTML parameter window until the period
    // of the demo setup (10 s) has passed since F2.
    uint64_t debut = 0;
    std::vector<std::string> enregistrement;
    WhenOnTop<TFenetreParamHtml>([&](TFenetreParamHtml& f) {
        enregistrement.push_back(f.GetSubtitle());
        debut = rt::NowMs();
    });
    Press(VK_F2);
    Display().Do("recording", [&] {
        if (auto* f = screen::TopWindowAs<TFenetreParamHtml>())
            enregistrement.push_back(f->getEcranParamHtml().getAide());
    });

    // "restitution": the graph of the recording just made, stored with F7 and the question's F3.
    uint64_t duree = 0;
    long echantillons = 0;
    std::vector<std::string> selection;
    WhenOnTop<CHtmlMpmScreen>([&](CHtmlMpmScreen&) {
        duree = rt::NowMs() - debut;
        echantillons = CGestionMPM::getInstance()->m_lNbEchantillons;
        selection = CGestionMPM::getInstance()->getListeParamsSelectionnes();
    });
    Press(VK_F7);
    AnswerBox(VK_F3);

    // "list_graph": the stored recording is listed first, with its identity, beside the demo's.
    std::string premier;
    int valide = 0;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& liste) {
        premier = liste.GetItem(0);
        valide = liste.GetValidite(0);
    });
    Press(VK_F1);
    SeeAndPress("Fin de l'enregistrement des paramètres", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(selection, (std::vector<std::string>{"REGIME", "TEMP_EAU"}));
    ASSERT_EQ(enregistrement.size(), 2u);
    EXPECT_EQ(enregistrement[1], "Enregistrement en cours");
    EXPECT_GE(duree, 10000u);
    EXPECT_GE(echantillons, 15) << "a cycle every half second";
    const std::vector<std::string> scripts = Scripts();
    ASSERT_GE(scripts.size(), 4u);
    EXPECT_EQ(scripts[0], "javascript: updateValueEx('0', '780');");
    EXPECT_EQ(scripts[1], "javascript: updateValueEx('1', '82.5');");
    EXPECT_EQ(scripts[2], "javascript: updateValueEx('0', '812');");

    // The stored recording and its CSV, named by the road's vehicle, VIN and ECU.
    std::string nom;
    for (const std::string& fichier : rt::ListFolder("MPM\\XML\\"))
        if (fichier.rfind("20240305_142", 0) == 0 && fichier.size() > 4 && fichier.substr(fichier.size() - 4) == ".xml")
            nom = fichier.substr(0, fichier.size() - 4);
    ASSERT_FALSE(nom.empty()) << ::testing::PrintToString(rt::ListFolder("MPM\\XML\\"));
    EXPECT_NE(nom.find("_DEMO BERLINE_"), std::string::npos) << nom;
    // The ECU as the demo's simulation names the injection's, read by the tree's identification.
    const std::string ecu = nom.substr(nom.rfind('_') + 1);
    EXPECT_EQ(ecu, "NRC16") << nom;
    EXPECT_TRUE(inst.Exists("MPM/XML/" + nom + ".csv"));
    const std::string vin = nom.substr(nom.find("_DEMO BERLINE_") + 14, 17);
    EXPECT_EQ(premier, "05 03 2024 - " + nom.substr(9, 2) + ":" + nom.substr(11, 2) + " - DEMO BERLINE - " + vin +
                           " - " + ecu);
    EXPECT_EQ(valide, 1);
    const std::string enregistre = inst.ReadFile("MPM/XML/" + nom + ".xml");
    EXPECT_NE(enregistre.find("identifiant=\"TEMP_EAU\""), std::string::npos);
    EXPECT_NE(enregistre.find("v=\"82.500000\""), std::string::npos);
}

} // namespace
