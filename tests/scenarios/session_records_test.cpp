// What the program records and prints of a session is this session's, under its own label, and
// what it stores reads back, on the whole program and the demo's own roads:
// - the diagnosis road of the root menu runs a session trace of its own, which is memorised and
//   printed; the trace an earlier start of the program left in its file is never taken for it;
// - a graph recording made before any vehicle is chosen is listed and opens again;
// - the printed trace puts each value of its identification and country blocks under its own
//   label;
// - the demo vehicle reaches the HTML fault report, on the diagnosis road and in the global test.
#include "demo_program.h"

#include "assist/CTracePrinter.h"
#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/print.h"
#include "forms/selection.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvVBat.h"
#include "pvn/TEvIdPVN.h"
#include "assist/TEvSaisieIdClient.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "tracelib/tracelib.h"
#include "tree/Contexte.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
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
    void PressOn(const std::string& text, UINT key) {
        Display().WaitFor("a screen showing " + text, [text] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && CSentenceExpander::Expand(w->GetMessage()).find(text) != std::string::npos;
        });
        Press(key);
    }
};

// A graph recording made from the root menu, before any vehicle is chosen: stored under a name
// that reads back, listed with its ECU, and opened again by Enter.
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

    EXPECT_TRUE(inst.Exists("MPM/XML/20260105_0800_-_VFxxxxxxxxxxxxxxx_NRC16.xml"))
        << ::testing::PrintToString(rt::ListFolder("MPM\\XML\\"));
    EXPECT_EQ(line, "05 01 2026 - 08:00 - - - VFxxxxxxxxxxxxxxx - NRC16");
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

private:
    void ReportPage() {
        Display().WaitFor("the report page", [] {
            return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible();
        });
    }
    void IdentificationWalk() {
        ToComplementaryItem(9);
        SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
        WhenOnTop<TEvSaisieIdPVN>([](TEvSaisieIdPVN&) {});
        Type("VF7DEMO0000000002");
        for (int i = 0; i < 4; ++i)
            Press(VK_RETURN);
        Type("12000");
        Press(VK_RETURN);
        Press(VK_RETURN);
        ReportPage();
    }
    void CountryWalk() {
        ToComplementaryItem(15);
        SeeAndPress("Préparation mécanique du véhicule neuf", VK_RETURN);
        PressWhenOnTop<TEvTraceLangue>(VK_DOWN);
        Press(VK_RETURN);
        Display().WaitFor("the country on the context", [] {
            return g_pMirvanApp && !g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context->GetPays().empty();
        });
    }
};

TEST_P(PrintedTraceTest, EachValueStandsUnderItsLabel) {
    const PrintCase& c = GetParam();
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    c.walk(*this);
    std::string printed;
    Display().Do("print the running trace and quit", [&] {
        printed = PrintedRunningTrace();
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
        PrintCase{"Identification", &PrintedTraceTest::Identification,
                  {"|Mode: 1|Version: 0.1 démo|Date: ", "|Heure: 08:", "|Modèle du compte-rendu: COMPLET|"},
                  {"Calculateur:", "Numéro OPR:", "Véhicule: COMPLET", "Heure: 0.1"}},
        PrintCase{"Country", &PrintedTraceTest::Country, {"|Pays: Belgique|"}, {"Marque:", "PAYSFR"}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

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
    // This session's date and the VIN its identification read, this session's vehicle.
    EXPECT_EQ(memorised.substr(0, 6), "05/01/") << memorised;
    EXPECT_NE(memorised.find("\nVF7ZKBERL00000001"), std::string::npos) << memorised;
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
