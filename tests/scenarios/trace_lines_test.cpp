// The lines the session trace keeps, read back from the print the program made:
// - a trace whose language is English, on roads that clear the faults, code an ECU and wait: its
//   print holds no French line, a fault's label of two sentences whole, the live parameters and
//   the battery's state of charge once;
// - the serial number given by the desktop prints as the screen showed it;
// - in real mode, a global test's lines that say an ECU does not match the vehicle or is not
//   recognised print in the trace's language.
#include "real_mode.h"
#include "walk.h"

#include "forms/selection.h"
#include "winlib/remotewindows.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TraceLinesTest : public walk::DemoWalkTest {
protected:
    // The French texts of the dictionary's phrases that read otherwise in English (asterisks
    // taken off), of five characters or more: none may stand in an English print.
    std::vector<std::string> FrenchOnlyTexts() {
        auto read = [this](const char* file) {
            std::map<std::string, std::string> phrases;
            std::istringstream in(inst.ReadFile(file));
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const size_t tab = line.find('\t');
                if (tab == std::string::npos) continue;
                std::string text = line.substr(tab + 1);
                text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
                while (!text.empty() && text.back() == ' ')
                    text.pop_back();
                phrases[line.substr(0, tab)] = text;
            }
            return phrases;
        };
        const auto french = read("DICO/THESAUFR.DBZ"), english = read("DICO/THESAUGB.DBZ");
        std::vector<std::string> texts;
        for (const auto& [number, text] : french) {
            const auto other = english.find(number);
            if (text.size() >= 5 && (other == english.end() || other->second != text)) texts.push_back(text);
        }
        return texts;
    }
    // The lines of the print that hold a French text.
    std::vector<std::string> FrenchLines(const std::vector<std::string>& lines) {
        const std::vector<std::string> french = FrenchOnlyTexts();
        std::vector<std::string> found;
        for (const std::string& line : lines)
            for (const std::string& text : french)
                if (line.find(text) != std::string::npos) {
                    found.push_back(line + "  <- " + text);
                    break;
                }
        return found;
    }
    // The detailed print of the running trace, from the memorised traces' window on top.
    void PrintTheRunningTrace() {
        PressWhenOnTop<TEvMemoTrace>(VK_F8);
        PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN);
        Press(VK_RETURN);
    }
    // The program quit, the lines of its only print, with no line in French.
    std::vector<std::string> QuitThenTheEnglishPrint() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        const std::vector<std::string> lines = PrintedJob(0, 1);
        EXPECT_EQ(FrenchLines(lines), std::vector<std::string>()) << Joined(lines);
        return lines;
    }
};

// The diagnosis road in a trace given English: the serial number, the vehicle, the injection's
// identification and live parameters (six seconds on the screen), its faults consulted, cleared,
// then the battery's state of charge measured; the trace printed at the road's end cell.
TEST_F(TraceLinesTest, TheDiagnosisRoadInAnEnglishTracePrintsNoFrenchLineAndEachScreenOnce) {
    ListTheFaults();
    WalkToTheInjectionTree();
    Display().Do("the trace in English", [] { StoreHeading(TRH_LANGUE, "THESAUGB"); });
    uint32_t shown = 0;
    Display().Do("the parameters shown", [&shown] { shown = GetTickCount(); });
    Display().WaitFor("six seconds of parameters", [&shown] { return GetTickCount() - shown >= 6000; });
    Press(VK_F1);
    ConsultEveryFault();
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    SeeAndPress("Les défauts ont été effacés", VK_RETURN);
    SeeAndPress("Valeur mesurée = 12.60 V", VK_RETURN);
    SeeAndPress("La tension de la batterie est correcte.", VK_RETURN);
    PrintTheRunningTrace();
    PressWhenOnTop<TEvMemoTrace>(VK_F1);

    const std::vector<std::string> lines = QuitThenTheEnglishPrint();
    const std::string all = Joined(lines);
    // The clearing's waits and its result, in English.
    for (const char* line : {"Fault clearing.", "Please wait.", "The faults were cleared"})
        EXPECT_EQ(Starting(lines, line), 1u) << line << "\n" << all;
    // A label of two sentences, whole.
    EXPECT_EQ(Starting(lines, "Fault label : Signal fault. Permanent fault."), 1u) << all;
    // The parameters shown for six seconds, once; the state of charge read, once.
    EXPECT_EQ(Starting(lines, "Engine speed :"), 1u) << all;
    EXPECT_EQ(Starting(lines, "State of charge"), 1u) << all;
    EXPECT_EQ(Starting(lines, "Measured value = 12.60 V"), 1u) << all;
}

// The coding of the complementary menu in a trace given English on the same menu: its waits and
// its result print in English.
TEST_F(TraceLinesTest, ACodingInAnEnglishTracePrintsNoFrenchLine) {
    TraceInEnglish();
    for (int i = 0; i < 8; ++i)
        Press(VK_UP);
    ChooseInMenu(4);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
    SeeAndPress("Le codage du calculateur d'injection est terminé", VK_RETURN);
    PressWhenOnTop<TOptionsAuxiliairesWindow>(VK_RETURN);
    SeeAndPress("Fin des tests du véhicule", VK_RETURN);
    Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    for (int i = 0; i < 8; ++i)
        Press(VK_UP);
    ChooseInMenu(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);

    const std::string all = Joined(QuitThenTheEnglishPrint());
    // A coding of the vehicle's tests, no new-vehicle preparation's.
    const size_t coding = all.find("Coding \tNRC16");
    EXPECT_EQ(all.find("PVN"), std::string::npos) << all;
    ASSERT_NE(coding, std::string::npos) << all;
    EXPECT_NE(all.find("\nFinished.", coding), std::string::npos) << all;
}

// The serial number the desktop gave (none: 0), shown on the way back as "Numéro de série = 0",
// prints as the screen showed it.
TEST_F(TraceLinesTest, TheSerialNumberPrintsAsShown) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(1);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F1);
    SeeAndPress("Numéro de série = 0", VK_RETURN);
    std::vector<std::string> lines;
    Display().WaitFor("the connection again", [] { return UsualShown("Branchez l'outil"); });
    Display().Do("print the running trace and quit", [&lines] {
        lines = PrintedRunningTrace();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::string all = Joined(lines);
    EXPECT_EQ(Starting(lines, "Numéro de série = 0"), 1u) << all;
    EXPECT_EQ(Starting(lines, "0Numéro"), 0u) << all;
}

// The global test in real mode, through the fake driver on the demo's rules, but for the ABS ECU
// whose zone is of a version the tree does not know; the global test's cell gives the states'
// texts of a workshop's tree.
class GlobalTestTraceLinesTest : public TraceLinesTest {
protected:
    void SetUp() override {
        TraceLinesTest::SetUp();
        real_mode::InstallTheFakeDriver(inst);
        std::ifstream shipped(std::string(RZ_DEMO_DIR) + "/EXE/driver.scn", std::ios::binary);
        std::stringstream rules;
        rules << "CalcExecFunc(*,LECTUREZI) : ecu=ABS text=$C$NEW_VERSION $PD$4541200080\n" << shipped.rdbuf();
        inst.WriteFile("driver.scn", rules.str());
        std::string tree = inst.ReadFile("DATA/MENU/00/menu0040.S");
        const size_t end = tree.find("</testglobal>");
        ASSERT_NE(end, std::string::npos);
        std::string states = "<etat>\r\n";
        for (const auto& [state, phrase] : {std::pair<const char*, int>{"arret", 960103}, {"nonreco", 123988}})
            states += std::string("<") + state + ">\r\n<par>\r\n<phrase code=" + std::to_string(phrase) +
                      ">\r\n</phrase>\r\n</par>\r\n</" + state + ">\r\n";
        tree.insert(end, states + "</etat>\r\n");
        inst.WriteFile("DATA/MENU/00/menu0040.S", tree);
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        TraceLinesTest::TearDown();
    }
};

// The global test's lines in a trace given English: the injection ECU that does not match the
// vehicle's engine and the ABS ECU not recognised print in English, as do the matching families'
// lines, the vehicle and its ECUs as read.
TEST_F(GlobalTestTraceLinesTest, TheGlobalTestsLinesInAnEnglishTracePrintInEnglish) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    std::string screen;
    Display().WaitFor("every family read", [this, &screen] {
        const std::string text = Display().ScreenText();
        const size_t form = text.find("[CGlobalTestForm");
        if (form == std::string::npos || text.find("Entrée Valider", form) == std::string::npos) return false;
        screen = text.substr(form);
        return true;
    });
    Display().Do("the trace in English", [] { StoreHeading(TRH_LANGUE, "THESAUGB"); });
    Press(VK_RETURN);
    SeeAndPress("Diagnostic des coussins gonflables.", VK_RETURN);
    SeeAndPress("Le test global est terminé.", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);

    const std::vector<std::string> lines = QuitThenTheEnglishPrint();
    // The screen in the interface's language.
    EXPECT_NE(screen.find("Le calculateur ne correspond pas au véhiculeNRC16 QV10 ."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Calculateur non reconnu"), std::string::npos) << screen;
    // The print in the trace's.
    const std::string all = Joined(lines);
    EXPECT_EQ(Starting(lines, "    The ECU does not match the vehicle NRC16 QV10 ."), 1u) << all;
    EXPECT_EQ(Starting(lines, "    ECU not recognised"), 1u) << all;
}

} // namespace
