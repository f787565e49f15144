// The session trace printed, on the whole program:
// - from the demo's complementary menu: the print menu offers its four choices, and the detailed
//   trace goes to the printer with the cards of the session played back;
// - read back label by label, as a technician prints it on the demo's own roads. On the diagnosis
//   road, left from the injection ECU's fault report (F7, F3) and printed from the list of
//   memorised traces (F8 on the running session's trace): every fault of the reading is listed,
//   each once under its own labels, the ECU's zone as it named itself, and no serial number
//   nobody typed. On the new-vehicle preparation, with the battery tester's code typed by hand
//   and a damage code entered: both reach the print, and the report's mode prints as what it
//   means. In both, no label stands without its value and no value is a placeholder nobody gave.
#include "demo_program.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/selection.h"
#include "measure/TFenetreParam.h"
#include "pvn/EvBatMid.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "runtime/clock.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PrintTraceTest : public demo_program::DemoProgramTest {};

TEST_F(PrintTraceTest, TheDetailedSessionTraceIsPrinted) {
    ToComplementaryItem(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    std::vector<std::string> choices;
    WhenOnTop<TT2KSelectionWindow>([&](TT2KSelectionWindow& menu) {
        for (int i = 0; i < menu.GetCount(); ++i)
            choices.push_back(menu.GetString(i));
    });
    Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    std::vector<rt::PrintJob> jobs;
    Display().Do("read the jobs and quit", [&] {
        jobs = Display().PrintJobs();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(choices,
              (std::vector<std::string>{"Imprimer la trace", "Imprimer la trace détaillée",
                                        "Imprimer l'en-tête de la trace", "Imprimer l'en-tête détaillé de la trace"}));
    ASSERT_EQ(jobs.size(), 1u);
    std::string text;
    int separators = 0;
    for (const rt::PrintedLine& line : jobs[0].lines) {
        text += line.text + "|";
        if (line.flags & 16) ++separators;
    }
    // The detailed heading, then the session's cards, each closed by its separator.
    EXPECT_NE(text.find("Date de la trace : "), std::string::npos) << text;
    EXPECT_NE(text.find("Type de véhicule choisi : DEMO BERLINE|"), std::string::npos) << text;
    EXPECT_NE(text.find("|Saisie : 123456|"), std::string::npos) << text;
    EXPECT_NE(text.find("|Choix du menu : Imprimer la trace de la session |Touche: Valider.|"), std::string::npos)
        << text;
    EXPECT_GE(separators, 4) << text;
}

class PrintedSessionTraceTest : public walk::DemoWalkTest {
protected:
    // The titles of a block whose lines follow them: the faults read, the vehicle's options and
    // equipment, the item list.
    const std::vector<std::string> kHeadings = {
        "Lecture des défauts :", "Options :", "Équipements :", "Liste des éléments :"};
    // The lines of the only print job.
    std::vector<std::string> PrintedLines() {
        std::vector<std::string> lines;
        EXPECT_EQ(Display().PrintJobs().size(), 1u);
        if (Display().PrintJobs().empty()) return lines;
        for (const rt::PrintedLine& line : Display().PrintJobs()[0].lines)
            lines.push_back(line.text);
        return lines;
    }
    static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // The lines that give a label without a value, or a value nobody gave: "UNDEFINED" stands for
    // what an ECU never named. The headings that open a block end with " : " by themselves.
    static std::vector<std::string> LinesWithoutTheirValue(const std::vector<std::string>& lines,
                                                           const std::vector<std::string>& headings) {
        std::vector<std::string> wrong;
        for (const std::string& line : lines) {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
                text.pop_back();
            const bool heading = std::find(headings.begin(), headings.end(), text) != headings.end();
            if ((!text.empty() && text.back() == ':' && !heading) || line.find("UNDEFINED") != std::string::npos)
                wrong.push_back(line);
        }
        return wrong;
    }
};

// The tester's road: root menu, the diagnosis of the demonstration vehicle, the injection ECU's
// identification, parameters and fault report (faults 21, 22, 31 and 40D, none with a code of
// the ECU's own or a label), then F7, F3 and F8 on the running session's trace.
TEST_F(PrintedSessionTraceTest, TheDiagnosisRoadsPrintListsEveryFaultUnderItsOwnLabels) {
    WalkToTheInjectionTree(1);
    PressWhenOnTop<TFenetreParam>(VK_F1);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F7);
    AnswerBox(VK_F3);
    std::string row;
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) { row = w.GetItem(0); });
    Press(VK_F8);
    PrintTheDetailedTrace();
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(row, "Trace de la session en cours");
    const std::vector<std::string> lines = PrintedLines();
    const std::string all = Joined(lines);
    EXPECT_EQ(Count(lines, "Nombre de défauts : 4"), 1u) << all;
    // The four faults in their order, each code once with its characterisation, every other
    // value of the fault left out where the ECU gave none.
    std::vector<std::string> faults;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("Code défaut :", 0) == 0)
            faults.push_back(lines[i] + "|" + (i + 1 < lines.size() ? lines[i + 1] : std::string()));
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "Code défaut : 21|Caractérisation : A", "Code défaut : 22|Caractérisation : B",
                          "Code défaut : 31|Caractérisation : C", "Code défaut : 40|Caractérisation : D"}))
        << all;
    // The ECU's zone as it named itself.
    EXPECT_NE(all.find("Choix : INJ\nRéférence : NRC16\nMoteur : QV10\n"), std::string::npos) << all;
    // The desktop gave no serial number and nobody typed one.
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Saisie", 0) == 0; }),
              lines.end())
        << all;
    EXPECT_EQ(LinesWithoutTheirValue(lines, kHeadings), std::vector<std::string>{}) << all;
}

// The new-vehicle preparation with the tester's code typed by hand (the tester sent nothing) and
// one damage code, printed from the complementary menu.
TEST_F(PrintedSessionTraceTest, ThePreparationsPrintHoldsTheTypedTesterCodeAndTheDamages) {
    rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(2);
    SeeAndPress("Préparation du véhicule neuf", VK_RETURN);
    WhenOnTop<TEvSaisieIdPVN>([](TEvSaisieIdPVN&) {});
    Type("12000");
    Press(VK_RETURN);
    Press(VK_RETURN);
    PressOn("Coupez le contact", VK_RETURN);
    PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    PressOn("Branchez le testeur de batterie", VK_RETURN);
    PressOn("Lancez le test sur le testeur de batterie", VK_F4);
    PressOn("Le résultat du testeur n'a pas été reçu", VK_RETURN);
    // The tester's code and its verdict "battery good", copied by hand.
    WhenOnTop<CEvTestMidtronicsBatterie>([](CEvTestMidtronicsBatterie&) {});
    Type("abcdefg1234567");
    Press(VK_RETURN);
    Press(VK_SPACE);
    Press(VK_RETURN);
    PressOn("Remettez le contact", VK_RETURN);
    PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    WhenOnTop<TEvSaisieDamage>([](TEvSaisieDamage&) {});
    Type("AB12");
    Press(VK_RETURN);
    Press(VK_F3);
    Display().WaitFor("the report page",
                      [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); });
    Press(VK_RETURN);
    SeeAndPress("Fin de la préparation du véhicule neuf", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PrintTheDetailedTrace();
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::vector<std::string> lines = PrintedLines();
    const std::string all = Joined(lines);
    EXPECT_EQ(Count(lines, "Mode: Préparation du véhicule neuf"), 1u) << all;
    // The tester's code and its verdict, once, as the tester's form showed them.
    std::vector<std::string> shown;
    for (const std::string& line : lines)
        shown.push_back(Trimmed(line));
    EXPECT_EQ(Count(shown, "Code du test du testeur : ABCDEFG-1234567"), 1u) << all;
    EXPECT_EQ(Count(shown, "Batterie en bon état"), 1u) << all;
    EXPECT_EQ(Count(lines, "Configuration du véhicule : Saisie des dommages"), 1u) << all;
    EXPECT_EQ(Count(lines, "Code dommage : AB12"), 1u) << all;
    // The damage form left with its F3 "Oui": the key printed is F3's.
    const auto damage = std::find(lines.begin(), lines.end(), "Code dommage : AB12");
    const auto key = std::find_if(damage, lines.end(), [](const std::string& l) { return l.rfind("Touche", 0) == 0; });
    ASSERT_NE(key, lines.end()) << all;
    EXPECT_EQ(*key, "Touche: Oui.") << all;
    EXPECT_EQ(LinesWithoutTheirValue(lines, kHeadings), std::vector<std::string>{}) << all;
}

} // namespace
