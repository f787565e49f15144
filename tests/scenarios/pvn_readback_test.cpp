// What the preparer types and what the battery test measures is read back, label by label, where
// the technician looks for it: the preparation's report, its page and the printed session trace.
// The new-vehicle preparation of the root menu with the OPR number 18000 on 16 December 2026 (a
// vehicle of 300 days), the tester's result "battery in good condition", no damage; then F5 and
// the detailed print of the session's trace. Nothing that nobody typed or measured is printed.
#include "demo_program.h"

#include "forms/selection.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr std::time_t kUsualDay = 1767600000;       // 5 January 2026, 08:00 UTC: the test clock's own
constexpr std::time_t k16December2026 = 1797408000; // 08:00 UTC; 18300 days after 8 November 1976

class PvnReadBackTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        DemoProgramTest::SetUp();
        rt::SetVirtualWallTime(k16December2026);
    }
    void TearDown() override {
        // The next tests of this process read the usual day of the test clock.
        rt::SetVirtualWallTime(kUsualDay);
        DemoProgramTest::TearDown();
    }
    void Ignition(const std::string& prompt) {
        PressOn(prompt, VK_RETURN);
        PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    }
    // From the welcome cell: the preparation with the demo's preparer and the OPR number typed
    // (after `refused`, when given, typed and its box answered), the tester's result taken, no
    // damage; the report's page is read while it is shown, and Enter keeps the report.
    void Preparation(const std::string& refused = "") {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(2);
        SeeAndPress("Préparation du véhicule neuf", VK_RETURN);
        WhenOnTop<TEvSaisieIdPVN>([](TEvSaisieIdPVN&) {});
        if (!refused.empty()) {
            Type(refused);
            Press(VK_RETURN);
            AnswerBox(VK_RETURN);
        }
        Type("18000");
        Press(VK_RETURN);
        Press(VK_RETURN);
        Ignition("Coupez le contact");
        PressOn("Branchez le testeur de batterie", VK_RETURN);
        PressOn("Lancez le test sur le testeur de batterie", VK_RETURN);
        PressWhenOnTop<TStandardListWindow>(VK_RETURN); // the tester's result
        Ignition("Remettez le contact");
        PressWhenOnTop<TEvSaisieDamage>(VK_F3);
        Display().WaitFor("the report page", [] {
            return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible();
        });
        Display().Do("read the page", [this] {
            for (const auto& e : Display().HtmlEvents())
                if (e.what == "open") rt::ReadWholeFile(e.text, m_sPage);
        });
        Press(VK_RETURN);
    }
    // F5 on the preparation's last cell, the complementary menu's print item, the detailed trace.
    void PrintTheTrace() {
        SeeAndPress("Fin de la préparation du véhicule neuf", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        ChooseInMenu(7);
        SeeAndPress("Imprimer la trace de la session", VK_RETURN);
        PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN); // the detailed trace
        Press(VK_RETURN);
        SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
        Display().Do("read the printed trace", [this] {
            ASSERT_EQ(Display().PrintJobs().size(), 1u);
            for (const rt::PrintedLine& line : Display().PrintJobs()[0].lines)
                m_sPrinted += line.text + "|";
        });
    }
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
    std::string Report() {
        for (const std::string& name : rt::ListFolder("CR\\PVN\\"))
            if (name.find("VF7ZKBERL00000001") != std::string::npos) return inst.ReadFile("CR/PVN/" + name);
        return {};
    }
    std::string m_sPage;
    std::string m_sPrinted;
};

TEST_F(PvnReadBackTest, TheOprNumberAndTheVehicleAgeReachTheReportAndItsPage) {
    Preparation();
    Quit();
    const std::string report = Report();
    ASSERT_FALSE(report.empty()) << ::testing::PrintToString(rt::ListFolder("CR\\PVN\\"));
    // The typed number with the preparer, the age it gives with its rating.
    EXPECT_TRUE(std::regex_search(report, std::regex("<IDENTIFICATION>[^]*<NomPreparateur>MARTIN</NomPreparateur>"
                                                     "[^]*<Numero_OPR>18000</Numero_OPR>[^]*</IDENTIFICATION>")))
        << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("<PVN_COMPLETE>\\s*<PC_Phrase>@P135911-THESAU</PC_Phrase>\\s*"
                                                     "<PC_Synthese>NOK</PC_Synthese>\\s*"
                                                     "<Age_Vehicule>300</Age_Vehicule>\\s*</PVN_COMPLETE>")))
        << report;
    // The page is UTF-8: "Numéro OPR", "Âge du véhicule en jours".
    EXPECT_TRUE(std::regex_search(m_sPage, std::regex("<th>Num\xC3\xA9ro OPR</th>\\s*<td>18000</td>"))) << m_sPage;
    EXPECT_TRUE(
        std::regex_search(m_sPage, std::regex("<th>\xC3\x82ge du v\xC3\xA9hicule en jours</th>\\s*<td>300</td>")))
        << m_sPage;
}

// The OPR number 70000 (an entry into service in 2168) is refused at its entry with its line; the
// number typed then gives the report its age, and no age below zero reaches the report.
TEST_F(PvnReadBackTest, AnOprNumberAfterTodayIsRefusedAtItsEntry) {
    Preparation("70000");
    Quit();
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("Le numéro OPR 70000 donne une mise en service après aujourd'hui : vérifiez-le."),
              std::string::npos)
        << m_Boxes[0];
    const std::string report = Report();
    EXPECT_NE(report.find("<Numero_OPR>18000</Numero_OPR>"), std::string::npos) << report;
    EXPECT_EQ(report.find("70000"), std::string::npos) << report;
    EXPECT_NE(report.find("<Age_Vehicule>300</Age_Vehicule>"), std::string::npos) << report;
    EXPECT_EQ(report.find("<Age_Vehicule>-"), std::string::npos) << report;
}

TEST_F(PvnReadBackTest, ThePrintedTraceReadsBackWhatWasTypedAndMeasuredAndNothingElse) {
    Preparation();
    PrintTheTrace();
    Quit();
    const std::string& printed = m_sPrinted;
    // Each line as the technician reads it back, in the order printed.
    for (const char* line : {
             // the workshop's file, each value under its label, the client code and e-mail too
             "|Raison sociale : Garage des Tilleuls|Adresse : 12 avenue des Tilleuls|"
             "Complément d'adresse : Zone artisanale Est|Code client : 0451207|Ville : Valmont-sur-Lys|"
             "Contact : Paul Renaud|E-mail : atelier@garage-tilleuls.example|Téléphone : 03 00 00 12 34|",
             // the preparer's block under its own heading, with the OPR number typed
             "|Configuration du véhicule : Identification|",
             "|Numéro VIN: VF7ZKBERL00000001|Numéro OPR: 18000|Nom: MARTIN|Prénom: Paul|",
             // the battery: the age from the OPR number, then the tester's verdict and the code of
             // its test on the screen that showed them, under its words
             "|Test de la batterie|Âge du véhicule en jours: 300|",
             "|Résultat du test de la batterie |État de la batterie : Batterie en bon état "
             "|Code du test : A1B2C3D-4E5F6G7 |Touche: Valider.|",
             // the report's end: its page under the title the page gave itself, its key, and no
             // file that no screen named
             "|Compte rendu de préparation du véhicule neuf|Touche: Valider.|",
             // F5 named as its key bar names it
             "|Touche: Compléments.|",
         })
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    for (const char* absent : {
             "Identification du calculateur",     // no ECU in the preparer's block
             "Tension de la batterie",            // no voltage was measured
             "Valeur du pèse-acide",              // no hydrometer was read
             "État de charge: 2",                 // a code, not a verdict
             "Télécopie",                         // the workshop's file holds no such text
             "Saisie : |",                        // nobody typed a DAM
             "Interlocuteur : |",                 // nobody typed a contact
             "Fichier HTML",                      // the page was deleted once shown
             "Fichier XML",                       // no screen named the report's file
             "État de charge",                    // no screen had that label
             "Code du test du testeur",           // the tester's screen says "Code du test"
             "Arbre",                             // a file is not a tree
             "Touche: Aide.",                     // F5 is not the help key
             "Configuration du véhicule : Arrêt", // the page has its own title
         })
        EXPECT_EQ(printed.find(absent), std::string::npos) << absent << "\n" << printed;
}

// The battery-charge report made after the preparation, from the complementary menu: its file
// name and its identification name the vehicle, as the preparation's did.
class BatteryChargeRoadTest : public PvnReadBackTest, public ::testing::WithParamInterface<int> {};

TEST_P(BatteryChargeRoadTest, TheBatteryChargeReportNamesTheVehicle) {
    if (GetParam() == 0) {
        Preparation();
        SeeAndPress("Fin de la préparation du véhicule neuf", VK_F5);
    } else {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_F5);
    }
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(16);
    SeeAndPress("Rapport de charge de la batterie", VK_RETURN);
    PressOn("Coupez le contact", VK_RETURN);
    PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    PressOn("Branchez le testeur de batterie", VK_RETURN);
    PressOn("Lancez le test sur le testeur de batterie", VK_RETURN);
    PressWhenOnTop<TStandardListWindow>(VK_RETURN);
    Display().WaitFor("the report page",
                      [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); });
    Press(VK_RETURN);
    Display().WaitFor("the end of the report", [] { return UsualShown("Fin du rapport de charge de la batterie"); });
    Quit();
    std::vector<std::string> names;
    for (const std::string& name : rt::ListFolder("CR\\BAT\\"))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) names.push_back(name);
    ASSERT_EQ(names.size(), 1u) << ::testing::PrintToString(rt::ListFolder("CR\\BAT\\"));
    EXPECT_EQ(names[0], "20261216_0800_DEMO BERLINE_VF7ZKBERL00000001.xml");
    EXPECT_NE(inst.ReadFile("CR/BAT/" + names[0]).find("<Vehicule>DEMO BERLINE</Vehicule>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Roads, BatteryChargeRoadTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "AfterThePreparation" : "FromTheWelcomeCell");
                         });

} // namespace
