// The global test of the root menu, printed as a technician prints it: every family the vehicle
// gives is read and shown (the demo's air conditioning among them) on the screen, in its F8 print
// and in its complete report (F11); and the session trace, printed short and in detail after the
// complete report was opened and a family chosen, lists each family's reading once, as it was
// shown last: the report's. In real mode, with the rules the demo ships, the same, and the
// vehicle's identification, which a desktop's launch does not read from the vehicle and no screen
// showed, is not printed.
#include "fault_report.h"
#include "real_mode.h"
#include "walk.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "runtime/text.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    const char* label; // the family's line on the screen
    int faults;        // the faults its reading shown last lists
};

// The demo vehicle's families in simulated mode, in the order the simulation gives them.
const Family kSimulated[] = {{"INJ", "Injection diesel haute pression", 4},
                             {"ABS", "Antiblocage des roues", 2},
                             {"BSI", "Boîtier de servitude intelligent", 1},
                             {"CLIM", "Climatisation régulée d'habitacle", 2},
                             {"AIRBAG", "Coussins gonflables", 1}};

// The running trace's print, short (0) or detailed (1), one line an element.
std::vector<std::string> PrintedTrace(int detail) {
    std::vector<std::string> lines;
    if (Print(0, 0) == 0) return lines;
    CSetPrintElement set;
    CTracePrinter printer(nullptr, "Titre", "Sous-titre");
    printer.PrintTraceFile(&set, detail, "", 0, "", 1, "");
    EndPrint();
    for (int i = 0; i < set.NbPrintElements(); ++i) {
        std::string text = set[i].GetTexte();
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
            text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

// The lines between the global test's screen, answered by the family chosen, and the next cell's
// text: the readings the screen showed.
std::vector<std::string> Readings(const std::vector<std::string>& lines, const std::string& chosen,
                                  const std::string& next) {
    const auto from = std::find(lines.begin(), lines.end(), "Choix : " + chosen);
    const auto to = std::find(from, lines.end(), next);
    return from == lines.end() ? std::vector<std::string>() : std::vector<std::string>(from, to);
}

// Each family's reading once, its count as shown; and no other family.
void ExpectEachFamilyOnce(const std::vector<std::string>& readings, const std::vector<Family>& families,
                          const std::string& print) {
    ASSERT_FALSE(readings.empty()) << print;
    size_t choices = 0;
    for (const std::string& line : readings)
        if (line.rfind("Choix : ", 0) == 0) ++choices;
    // The screen's own line of the chosen family, then one line a family.
    EXPECT_EQ(choices, families.size() + 1) << print;
    for (const Family& f : families) {
        const std::string line = std::string("Choix : ") + f.name;
        EXPECT_EQ(std::count(readings.begin(), readings.end(), line), 1) << f.name << "\n" << print;
        const auto at = std::find(readings.begin(), readings.end(), line);
        if (at == readings.end() || at + 1 == readings.end()) continue;
        EXPECT_EQ(*(at + 1), "Nombre de défauts : " + std::to_string(f.faults)) << f.name << "\n" << print;
    }
}

// Walks to the global test of the root menu and waits until every family is read; `screen` gets the
// screen's part of the global test (the script runs with the program: it lives as long).
template <class Test> void ReadEveryFamily(Test& test, std::string& screen) {
    test.SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    test.ChooseInMenu(3);
    test.SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    test.Display().WaitFor("every family read", [&test, &screen] {
        const std::string text = test.Display().ScreenText();
        const size_t form = text.find("[CGlobalTestForm");
        if (form == std::string::npos || text.find("Entrée Valider", form) == std::string::npos) return false;
        screen = text.substr(form);
        return true;
    });
}

// F11, the report's page kept, F1 back to the global test; then the injection chosen (the first
// family, four lines up from the last read) and its first cell passed.
template <class Test> void OpenTheReportThenChooseTheInjection(Test& test, std::string& page) {
    test.Press(VK_F11);
    test.template WhenOnTop<CLectureDefautsHtmlForm>([&page, &test](CLectureDefautsHtmlForm& window) {
        std::string path = window.getFile();
        std::replace(path.begin(), path.end(), '\\', '/');
        page = rt::Utf8ToCp1252(test.inst.ReadFile(path));
    });
    test.Press(VK_F1);
    test.Display().WaitFor("the global test again", [] { return screen::TopWindowAs<CGlobalTestForm>() != nullptr; });
    for (int i = 0; i < 4; ++i)
        test.Press(VK_UP);
    test.Press(VK_RETURN);
    test.SeeAndPress("Diagnostic de l'injection", VK_RETURN);
}

class GlobalTestPrintTest : public walk::DemoWalkTest {
    template <class Test> friend void ReadEveryFamily(Test&, std::string&);
    template <class Test> friend void OpenTheReportThenChooseTheInjection(Test&, std::string&);
};

TEST_F(GlobalTestPrintTest, EveryFamilyReadIsShownAndTheTraceListsEachOnceAsShown) {
    std::string screen, page;
    ReadEveryFamily(*this, screen);
    Press(VK_F8);
    OpenTheReportThenChooseTheInjection(*this, page);
    std::vector<std::string> detailed, brief;
    Display().Do("print the running trace and quit", [&detailed, &brief] {
        detailed = PrintedTrace(1);
        brief = PrintedTrace(0);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The air conditioning, which the simulation gives faults, on the screen, in its print and in
    // its report, with the other families.
    std::vector<std::string> printed;
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    for (const rt::PrintedLine& line : Display().PrintJobs()[0].lines)
        printed.push_back(line.text);
    const std::string job = Joined(printed);
    std::vector<std::string> sections;
    for (const std::string& heading : faultreport::Headings(page))
        sections.push_back(heading.substr(0, heading.find(' ')));
    for (const Family& f : kSimulated) {
        EXPECT_NE(screen.find(f.label), std::string::npos) << f.label << "\n" << screen;
        EXPECT_NE(job.find(f.label), std::string::npos) << f.label << "\n" << job;
        EXPECT_NE(std::find(sections.begin(), sections.end(), f.name), sections.end()) << f.name << "\n" << page;
    }
    // Read twice (the screen's reading, the report's), each family is listed once.
    const std::vector<Family> families(std::begin(kSimulated), std::end(kSimulated));
    ExpectEachFamilyOnce(Readings(detailed, "Injection diesel haute pression", "Diagnostic de l'injection"), families,
                         Joined(detailed));
    ExpectEachFamilyOnce(Readings(brief, "Injection diesel haute pression", "Diagnostic de l'injection"), families,
                         Joined(brief));
}

// Every family read, F1 leaves the global test: the family the list stood on was not chosen, and
// the print, short or detailed, names no choice of the screen, only the key; a family chosen with
// Enter prints as the choice.
TEST_F(GlobalTestPrintTest, F1OutOfTheGlobalTestPrintsNoChoice) {
    std::string screen;
    ReadEveryFamily(*this, screen);
    PressWhenOnTop<CGlobalTestForm>(VK_F1);
    Display().WaitFor("the cell before the global test", [this] {
        return !screen::TopWindowAs<CGlobalTestForm>() &&
               Display().ScreenText().find("Test global du véhicule et diagnostic système.") != std::string::npos;
    });
    Display().Idle(1000); // the card's record is stored at the next step
    std::vector<std::string> detailed, brief;
    Display().Do("print the running trace and quit", [&detailed, &brief] {
        detailed = PrintedTrace(1);
        brief = PrintedTrace(0);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    for (const auto* lines : {&detailed, &brief}) {
        const std::string print = Joined(*lines);
        for (const Family& f : kSimulated)
            EXPECT_EQ(std::count(lines->begin(), lines->end(), std::string("Choix : ") + f.label), 0) << f.label << "\n"
                                                                                                      << print;
        EXPECT_EQ(std::count(lines->begin(), lines->end(), "Touche: Retour à l'écran précédent."), 1) << print;
    }
}

class GlobalTestPrintRealModeTest : public real_mode::RealModeTest {
    template <class Test> friend void ReadEveryFamily(Test&, std::string&);
    template <class Test> friend void OpenTheReportThenChooseTheInjection(Test&, std::string&);
};

// The injection's faults as its complete report gave them (the screen's reading keeps one), the
// other families' as read; and no identification nobody saw.
TEST_F(GlobalTestPrintRealModeTest, TheTraceListsEachFamilyOnceAsShownAndNoIdentificationNobodySaw) {
    Scenario(ShippedRules());
    std::string screen, page;
    ReadEveryFamily(*this, screen);
    OpenTheReportThenChooseTheInjection(*this, page);
    std::vector<std::string> detailed, brief;
    Display().Do("print the running trace and quit", [&detailed, &brief] {
        detailed = PrintedTrace(1);
        brief = PrintedTrace(0);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();

    const std::vector<Family> families = {
        {"INJ", "", 2}, {"ABS", "", 0}, {"BSI", "", 1}, {"AIRBAG", "", 0}, {"CLIM", "", 0}};
    const std::string all = Joined(detailed);
    ExpectEachFamilyOnce(Readings(detailed, "Injection diesel haute pression", "Diagnostic de l'injection"), families,
                         all);
    ExpectEachFamilyOnce(Readings(brief, "Injection diesel haute pression", "Diagnostic de l'injection"), families,
                         Joined(brief));
    // The injection's two faults, as its report's rows.
    EXPECT_EQ(faultreport::Rows(page).size(), 3u) << page;
    for (const char* code : {"P0120", "P0115"})
        EXPECT_EQ(std::count(detailed.begin(), detailed.end(), std::string("Code lu dans le calculateur : ") + code), 1)
            << code << "\n"
            << all;
    // The desktop named the vehicle: its identification read no system, and showed nothing.
    for (const char* line : {"Les systèmes du véhicule n'ont pas pu être lus", "Moteur : QT6", "Équipements :"})
        EXPECT_EQ(std::find(detailed.begin(), detailed.end(), line), detailed.end()) << line << "\n" << all;
}

} // namespace
