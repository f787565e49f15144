// What the program records and prints of a session is this session's, under its own label, and
// what it stores reads back, on the whole program and the demo's own roads:
// - the diagnosis road of the root menu runs a session trace of its own, which is memorised and
//   printed; the trace an earlier start of the program left in its file is never taken for it;
// - a graph recording made before any vehicle is chosen is listed and opens again;
// - the printed trace puts each value of its point-of-sale, identification, country, battery and
//   customer blocks under its own label, also as the technician prints it from the complementary
//   menu;
// - the demo vehicle reaches the HTML fault report, on the diagnosis road and in the global test;
// - the printed fault list and the HTML fault report name the vehicle, its VIN and mileage.
#include "demo_program.h"

#include "assist/CTracePrinter.h"
#include "assist/TEvSaisieIdClient.h"
#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/print.h"
#include "forms/selection.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "phrases/phrases.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvVBat.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "tracelib/tracelib.h"
#include "tree/Contexte.h"
#include "winlib/fichequalite.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

class SessionRecordsTest : public demo_program::DemoProgramTest {
protected:
    // The trace an earlier start of the program left in the running trace's file: another
    // vehicle, another customer.
    void EarlierSessionTrace() {
        rt::tracelib::TraceFile earlier;
        earlier.heading[TRH_DATE] = "02/01/2020";
        earlier.heading[TRH_TIME] = "08:00";
        earlier.heading[TRH_TYPE] = "DEMO FOURGON";
        earlier.heading[TRH_CLIENT] = "ANCIENCLIENT";
        earlier.records.push_back({1, 9, "DEBUT", ""});
        earlier.records.push_back({3, 6, "DEMO FOURGON", ""});
        earlier.records.push_back({1, 9, "FIN", ""});
        earlier.ended = true;
        inst.WriteFile("TRACES/TraceCourante.xml", rt::tracelib::WriteTrace(earlier));
    }
    static std::string JobText(const rt::PrintJob& job) {
        std::string text;
        for (const rt::PrintedLine& line : job.lines)
            text += line.text + "|";
        return text;
    }
    // The running session trace as the detailed print of the program lays it out, heading first.
    static std::string PrintedRunningTrace() {
        if (Print(0, 0) == 0) return "<no running trace>";
        CSetPrintElement set;
        AddTraceCartouche(&set, true, "", 0);
        CTracePrinter printer(nullptr, "Titre", "Sous-titre");
        printer.PrintTraceFile(&set, 1, "", 0, "", 1, "");
        EndPrint();
        std::string text;
        for (int i = 0; i < set.NbPrintElements(); ++i)
            text += set[i].GetTexte() + "|";
        return text;
    }
    // From the welcome cell through the vehicle type into the injection ECU's tree, past its
    // identification and live parameters, to its fault reading.
    // Up to the injection ECU's faults, by the root menu's item: 0 the type choice, 1 the direct
    // diagnosis road, which takes the desktop's type on its way.
    void ToTheFaultReading(int rootItem = 0) {
        WalkToTheInjectionTree(rootItem);
        Press(VK_F1);
    }
};

// A graph recording made from the root menu, before any vehicle is chosen: the graph's road takes
// the vehicle in hand, so the recording is stored under its name, listed with it and its ECU, and
// opened again by Enter.
TEST_F(SessionRecordsTest, ARecordingMadeBeforeAnyVehicleChoiceIsListedAndOpens) {
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Display().WaitFor("the root menu", [] { return MenuShown(); });
    Press(VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F2);
    WhenOnTop<CHtmlMpmScreen>([](CHtmlMpmScreen&) {});
    Press(VK_F7);
    AnswerBox(VK_F3); // stored
    std::string line, enter;
    int valid = -1;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) {
        for (int i = 0; i < list.Get_nb_item(); ++i) {
            if (list.GetItem(i).rfind("05 01 2026 - ", 0) != 0) continue; // the demo's are older
            line = list.GetItem(i);
            valid = list.GetValidite(i);
            list.SetSelIndex(i);
            list.setTouches();
            enter = list.GetKeyText(TT2KWindow::kEnterPosition);
        }
    });
    Press(VK_RETURN);
    bool opened = false;
    WhenOnTop<CHtmlMpmScreen>([&](CHtmlMpmScreen&) { opened = true; });
    Press(VK_F7);
    PressWhenOnTop<TEvMemoMPM>(VK_F1);
    SeeAndPress("Fin de l'enregistrement des paramètres", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_TRUE(inst.Exists("MPM/XML/20260105_0800_DEMO BERLINE_VF7ZKBERL00000001_NRC16.xml"))
        << ::testing::PrintToString(rt::ListFolder("MPM\\XML\\"));
    EXPECT_EQ(line, "05 01 2026 - 08:00 - DEMO BERLINE - VF7ZKBERL00000001 - NRC16");
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(enter, "Entrée Valider");
    EXPECT_TRUE(opened);
}

// The printed trace after each kind of record, read back from what the program recorded: every
// value stands under its own label.
struct PrintCase {
    const char* name;
    void (*walk)(SessionRecordsTest&);
    std::vector<std::string> lines;  // printed texts expected
    std::vector<std::string> absent; // a value under another's label
};

class PrintedTraceTest : public SessionRecordsTest, public ::testing::WithParamInterface<PrintCase> {
public:
    static void Identification(SessionRecordsTest& t) { static_cast<PrintedTraceTest&>(t).IdentificationWalk(); }
    static void Country(SessionRecordsTest& t) { static_cast<PrintedTraceTest&>(t).CountryWalk(); }
    static void Session(SessionRecordsTest& t) { static_cast<PrintedTraceTest&>(t).SessionWalk(); }
    static void Battery(SessionRecordsTest& t) { static_cast<PrintedTraceTest&>(t).BatteryWalk(); }
    static void Customer(SessionRecordsTest& t) { static_cast<PrintedTraceTest&>(t).CustomerWalk(); }

    std::string m_sPrinted; // the detailed trace as the program printed it, when the walk printed it

private:
    void ReportPage() {
        Display().WaitFor("the report page", [] {
            return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible();
        });
    }
    void IdentificationWalk() { MakeAReport(); }
    void CountryWalk() {
        ToComplementaryItem(15);
        SeeAndPress("Préparation mécanique du véhicule neuf", VK_RETURN);
        PressWhenOnTop<TEvTraceLangue>(VK_DOWN);
        Press(VK_RETURN);
        Display().WaitFor("the country on the context", [] {
            return g_pMirvanApp && !g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context->GetPays().empty();
        });
    }
    // The vehicle type chosen, which starts the session trace.
    void SessionWalk() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        Display().WaitFor("the connection cell", [] { return UsualShown("Branchez l'outil"); });
    }
    // The ignition prompt of the demo's vehicle, whose position cannot be detected.
    void Ignition(const std::string& prompt) {
        PressOn(prompt, VK_RETURN);
        PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    }
    // From the vehicle's tree back to the root menu, which starts a session of its own with the
    // new-vehicle preparation: the preparer's OPR number, the battery test, no damage, the report.
    void Preparation(bool p_bTesterResult) {
        ToComplementaryItem(2); // back to the root menu
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        PressWhenOnTop<TEvMemoTrace>(VK_F1); // the vehicle's session ends: its trace is offered
        ChooseInMenu(2);
        SeeAndPress("Préparation du véhicule neuf", VK_RETURN);
        WhenOnTop<TEvSaisieIdPVN>([](TEvSaisieIdPVN&) {}); // the demo's preparer, the OPR number to type
        Type("12000");
        Press(VK_RETURN);
        Press(VK_RETURN);
        Ignition("Coupez le contact");
        PressOn("Branchez le testeur de batterie", VK_RETURN);
        if (p_bTesterResult) {
            PressOn("Lancez le test sur le testeur de batterie", VK_RETURN);
            WhenOnTop<TStandardListWindow>([](TStandardListWindow& list) {
                const std::vector<std::string>& values = list.GetValues();
                EXPECT_NE(std::find(values.begin(), values.end(), "Batterie en bon état"), values.end())
                    << ::testing::PrintToString(values);
            });
            Press(VK_RETURN);
        } else {
            // The transfer stopped; no tester result, a hydrometer that cannot decide, the voltage.
            NoTesterResult();
            UndecidedHydrometerAndLights();
            WhenOnTop<CEvSaisieTentionBatterie>([](CEvSaisieTentionBatterie&) {});
            Type("12,6");
            Press(VK_RETURN);
            PressOn("Mettez le contact pour la suite de la préparation", VK_RETURN);
        }
        Ignition("Remettez le contact");
        PressWhenOnTop<TEvSaisieDamage>(VK_F3);
        ReportPage();
        Press(VK_RETURN);
    }
    // F5 on the cell on show, to the complementary menu.
    void ToComplementaryMenu(const std::string& p_sCell) {
        SeeAndPress(p_sCell, VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    }
    // The complementary menu's print item (that many lines below the one chosen), the detailed
    // trace.
    void PrintTheTrace(int p_iDowns) {
        ChooseInMenu(p_iDowns);
        SeeAndPress("Imprimer la trace de la session", VK_RETURN);
        PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN); // the detailed trace
        Press(VK_RETURN);
        SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
        Display().Do("read the printed trace", [this] {
            ASSERT_EQ(Display().PrintJobs().size(), 1u);
            m_sPrinted = JobText(Display().PrintJobs()[0]);
        });
    }
    void BatteryWalk() {
        Preparation(false);
        ToComplementaryMenu("Fin de la préparation du véhicule neuf");
        PrintTheTrace(7);
    }
    // The preparation with the tester's result, then the customer's identification in the same
    // session.
    void CustomerWalk() {
        Preparation(true);
        ToComplementaryMenu("Fin de la préparation du véhicule neuf");
        ChooseInMenu(5);
        SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
        Press(VK_DOWN);
        Type("Bruit moteur");
        Press(VK_DOWN);
        Type("Capteur regime");
        Press(VK_DOWN);
        Type("Remplacement du capteur");
        Press(VK_DOWN);
        Press(VK_RIGHT); // repaired
        Press(VK_DOWN);
        Type("RAS");
        Press(VK_DOWN);
        Press(VK_RETURN);
        PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
        // The quality sheet: stored without sending, and its list left.
        PressOn("Vous allez rédiger une fiche qualité", VK_RETURN);
        // A sheet is stored with its description.
        PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
        for (int i = 0; i < 3; ++i)
            Press(VK_DOWN);
        Type("Ralenti instable");
        Press(VK_F2);
        PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
        // Back on the complementary menu, the customer's item still chosen.
        SeeAndPress("Le client et la langue de la trace sont enregistrés", VK_RETURN);
        PrintTheTrace(2);
    }
};

TEST_P(PrintedTraceTest, EachValueStandsUnderItsLabel) {
    const PrintCase& c = GetParam();
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    c.walk(*this);
    std::string printed;
    Display().Do("print the running trace and quit", [&] {
        printed = m_sPrinted.empty() ? PrintedRunningTrace() : m_sPrinted;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    for (const std::string& line : c.lines)
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    for (const std::string& text : c.absent)
        EXPECT_EQ(printed.find(text), std::string::npos) << text << "\n" << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PrintedTraceTest,
    ::testing::Values(
        PrintCase{"Identification",
                  &PrintedTraceTest::Identification,
                  {"|Mode: Préparation du véhicule neuf|Version: 0.1|Date: ", "|Heure: 08:", "|Numéro OPR: 12000|",
                   "|Modèle du compte-rendu: COMPLET|"},
                  {"Calculateur:", "Véhicule: COMPLET", "Heure: 0.1", "Mode: 1"}},
        PrintCase{"Country", &PrintedTraceTest::Country, {"|Pays: Belgique|"}, {"Marque:", "PAYSFR"}},
        // The heading's point of sale, from the workshop's INFOPDV.INI: what the file holds, each
        // under its label, and no label without its value.
        PrintCase{"PointOfSale",
                  &PrintedTraceTest::Session,
                  {"|Version du micrologiciel : 02.14\n|",
                   "|Raison sociale : Garage des Tilleuls|Adresse : 12 avenue des Tilleuls|"
                   "Complément d'adresse : Zone artisanale Est|Code client : 0451207|",
                   "|Ville : Valmont-sur-Lys|Contact : Paul Renaud|E-mail : atelier@garage-tilleuls.example|",
                   "|Téléphone : 03 00 00 12 34|Fax : 03 00 00 12 35|Pays : FR|Langue : FR|"},
                  {"Adresse : Garage", "Ville : Paul", "Télécopie", "Saisie : \n|"}},
        // Measured by hand: the hydrometer that cannot decide (its light colour), the voltage typed;
        // the age from the OPR number 12000 (days since 8 November 1976) on 5 January 2026. Each
        // value under the words of the screen that took it, none under a label no screen had.
        PrintCase{"Battery",
                  &PrintedTraceTest::Battery,
                  {"|Test de la batterie|Âge du véhicule en jours: 5955|",
                   "|Hydromètre de la batterie |Quelle couleur montre l'hydromètre ? |Couleur claire ou jaune "
                   "|Touche: Valider.|",
                   "|Mesurez la tension de la batterie avec un voltmètre |Tension de la batterie (V) : 12,6 "
                   "|Touche: Valider.|"},
                  {"Date de la batterie", "Code du test", "Valeur du pèse-acide", "État de charge",
                   "Configuration du véhicule : Test de la batterie", "12.600000"}},
        // The tester's result "Batterie en bon état", on the screen that showed it: nothing measured
        // by hand, so no hydrometer and no voltage; then the customer's form, whose answers head
        // the print in words under their own labels, without the names and the warranty date
        // nobody typed.
        PrintCase{"Customer",
                  &PrintedTraceTest::Customer,
                  {"|Test de la batterie|Âge du véhicule en jours: 5955|",
                   "|Résultat du test de la batterie |État de la batterie : Batterie en bon état "
                   "|Code du test : A1B2C3D-4E5F6G7 |Touche: Valider.|",
                   "Client|Intervention de sécurité : Non|Véhicule en panne : Non|Constatation : Bruit moteur|"
                   "Cause diagnostiquée : Capteur regime|Remède apporté : Remplacement du capteur|"
                   "Résultat : Réparé|Remarque : RAS|"},
                  {"Date de la batterie", "Résultat du testeur", "État de charge", "Code du test du testeur",
                   "Cause diagnostiquée : Bruit moteur", "Remède : Capteur regime", "Valeur du pèse-acide",
                   "Tension de la batterie", "Interlocuteur", "Début de garantie", "31121900",
                   "Intervention de sécurité : 0"}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// The faults printed from their list (F8): the date, then the vehicle chosen on the road, its VIN
// and mileage as the identification read them, then the ECU.
class FaultReadingRoadTest : public SessionRecordsTest, public ::testing::WithParamInterface<int> {};

TEST_P(FaultReadingRoadTest, ThePrintedFaultListNamesTheVehicle) {
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    ListTheFaults();
    ToTheFaultReading(GetParam());
    PressWhenOnTop<CLectureDefautsForm>(VK_F8);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    const std::string printed = JobText(Display().PrintJobs()[0]);
    EXPECT_EQ(printed.rfind("05/01/2026 08:00|Véhicule : DEMO BERLINE|VIN : VF7ZKBERL00000001|Kilométrage : 45210|"
                            "Injection diesel haute pression||NRC16||    ",
                            0),
              0u)
        << printed;
}

// The HTML fault report of the same road names the vehicle, its VIN, its mileage and the date.
TEST_P(FaultReadingRoadTest, TheHtmlFaultReportNamesTheVehicle) {
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    ToTheFaultReading(GetParam());
    std::string page;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        std::string file = window.getFile();
        std::replace(file.begin(), file.end(), '\\', '/');
        page = inst.ReadFile(file);
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // The page is UTF-8: "Véhicule", "Kilométrage".
    const std::regex rows("<table class=\"vehicule\">\\s*"
                          "<tr>\\s*<th>V\xC3\xA9hicule</th>\\s*<td>DEMO BERLINE</td>\\s*</tr>\\s*"
                          "<tr>\\s*<th>VIN</th>\\s*<td>VF7ZKBERL00000001</td>\\s*</tr>\\s*"
                          "<tr>\\s*<th>Kilom\xC3\xA9trage</th>\\s*<td>45210</td>\\s*</tr>\\s*"
                          "<tr>\\s*<th>Date</th>\\s*<td>05/01/2026 08:00</td>\\s*</tr>\\s*</table>");
    EXPECT_TRUE(std::regex_search(page, rows)) << page;
}

INSTANTIATE_TEST_SUITE_P(Roads, FaultReadingRoadTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "TypeChoice" : "DiagnosisRoad");
                         });

// The demo vehicle takes the complete fault reading: its HTML fault report is reached from the
// root menu, on the diagnosis road as in the global test (F11), without anything set aside.
TEST_F(SessionRecordsTest, TheGlobalTestOffersTheCompleteReadingAndItsHtmlReport) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    std::string f11;
    Display().WaitFor("every family read", [this] {
        const std::string screen = Display().ScreenText();
        const size_t form = screen.find("[CGlobalTestForm");
        return form != std::string::npos && screen.find("Entrée Valider", form) != std::string::npos;
    });
    WhenOnTop<CGlobalTestForm>([&](CGlobalTestForm& form) { f11 = form.GetKeyText(10); });
    Press(VK_F11);
    bool report = false;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm&) { report = true; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_NE(f11, "");
    EXPECT_TRUE(report);
}

// The diagnosis road of the root menu takes the desktop's vehicle type on its way, which starts
// the session's own trace: the end-of-trace cell offers it as the running trace and F2 memorises
// it with this vehicle. The trace an earlier start left in the running trace's file is never
// taken for it.
TEST_F(SessionRecordsTest, TheDiagnosisRoadsTraceIsMemorisedAsThisSessions) {
    EarlierSessionTrace();
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(1);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_RETURN);
    SeeAndPress("Le voyant moteur est-il allumé", VK_F3);
    SeeAndPress("Contrôle du circuit d'injection", VK_RETURN);
    SeeAndPress("Vérifiez le fusible de l'injection", VK_RETURN);
    SeeAndPress("Le circuit d'injection est en bon état", VK_RETURN);
    std::string running, memorised, vehicle;
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) { running = w.GetItem(0); });
    Press(VK_DOWN);
    Press(VK_F2);
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) {
        memorised = w.GetItem(1);
        vehicle = w.GetSecond(1);
    });
    Press(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(running, "Trace de la session en cours");
    // This session's date and vehicle; not the VIN its identification read, which no screen
    // showed.
    EXPECT_EQ(memorised.substr(0, 6), "05/01/") << memorised;
    EXPECT_EQ(memorised.find("VF7ZKBERL00000001"), std::string::npos) << memorised;
    EXPECT_EQ(vehicle.substr(0, vehicle.find('\n')), "DEMO BERLINE") << vehicle;
    std::string trace;
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\traces1.xml", trace));
    EXPECT_NE(trace.find("DEMO BERLINE"), std::string::npos);
    EXPECT_EQ(trace.find("DEMO FOURGON"), std::string::npos);
    EXPECT_EQ(trace.find("ANCIENCLIENT"), std::string::npos);
}

// On the same road, the complementary menu prints the session's own trace: this vehicle type and
// the serial number entered, nothing of the earlier start's trace.
TEST_F(SessionRecordsTest, TheDiagnosisRoadsTraceIsPrintedAsThisSessions) {
    EarlierSessionTrace();
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(1);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    WhenOnTop<TT2KSelectionWindow>([](TT2KSelectionWindow&) {});
    Press(VK_DOWN); // the detailed trace
    Press(VK_RETURN);
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    std::vector<rt::PrintJob> jobs;
    Display().Do("read the jobs and quit", [&] {
        jobs = Display().PrintJobs();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_EQ(jobs.size(), 1u);
    const std::string text = JobText(jobs[0]);
    EXPECT_NE(text.find("Type de véhicule choisi : DEMO BERLINE|"), std::string::npos) << text;
    EXPECT_NE(text.find("|Saisie : 123456|"), std::string::npos) << text;
    EXPECT_EQ(text.find("DEMO FOURGON"), std::string::npos) << text;
    EXPECT_EQ(text.find("ANCIENCLIENT"), std::string::npos) << text;
    EXPECT_EQ(text.find("2020"), std::string::npos) << text;
}

} // namespace
