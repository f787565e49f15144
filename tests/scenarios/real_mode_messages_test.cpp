// What the technician is told in real mode when the driver's answers leave the tree nothing to
// show: an ECU the gearbox's reading does not recognise is named as the gearbox, and the values
// of a fault that the ECU gives as none are said to be none. And the rules the demo ships
// (demo/EXE/driver.scn) give each ECU its own zone: the gearbox is recognised and its faults read.
#include "real_mode.h"

#include "fault_report.h"

#include "cards/TestGlobal.h"
#include "cards/cLectureDefauts.h"
#include "faults/CGlobalTestForm.h"
#include "faults/CJddListPhase2.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "faults/TJDDWindow.h"
#include "measure/TFenetreBis.h"
#include "measure/TFenetreParam.h"
#include "runtime/text.h"
#include "winlib/dialvariable.h"
#include "winlib/menudialog.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

class RealModeMessagesTest : public real_mode::RealModeTest {
protected:
    void ToTheGearboxJournal() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(4);
        SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    }
    // The lines without the blanks that indent them.
    static std::vector<std::string> Unindented(std::vector<std::string> lines) {
        for (std::string& line : lines)
            line.erase(0, line.find_first_not_of(' '));
        return lines;
    }
    // From a journal list of the second layout back to the fault list: the list, the sort and the
    // mode each left by F1.
    void LeaveTheJournal() {
        PressWhenOnTop<TJDDWindowPhase2>(VK_F1);
        PressWhenOnTop<TDlgMenuWindow>(VK_F1);
        PressWhenOnTop<TDlgMenuWindow>(VK_F1);
    }
    void RunToTheEnd() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
};

// The gearbox journal's zone reading, the driver answering the zone of an injection ECU: the
// gearbox is named, not the injection ECU; and a gearbox that does not answer likewise.
TEST_F(RealModeMessagesTest, TheGearboxsZoneReadingNamesTheGearbox) {
    const struct {
        const char* rule;
        const char* told;
    } cases[] = {
        {"CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$NRC16 $PD$9661234580\n",
         "Calculateur de boîte de vitesses non reconnu"},
        {"CalcExecFunc(*,LECTUREZI) : state=0 general=3 com=7\n", "Le calculateur de boîte de vitesses ne répond pas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Scenario(c.rule);
        ToTheGearboxJournal();
        std::string screen;
        Display().WaitFor(c.told, [this, &c, &screen] {
            if (!UsualShown(c.told)) return false;
            screen = Display().ScreenText();
            return true;
        });
        Display().Do("quit", [] { PostQuitMessage(0); });
        RunToTheEnd();
        EXPECT_EQ(screen.find("injection"), std::string::npos) << screen;
        m_Seen.clear();
        ResetForAnotherRun();
    }
}

// With the rules the demo ships, the gearbox reads its own zone, then its fault count and its
// faults, which the journal's cell documents.
TEST_F(RealModeMessagesTest, TheShippedRulesReadTheGearboxsOwnZoneAndFaults) {
    Scenario(ShippedRules());
    ToTheGearboxJournal();
    std::vector<std::string> listed;
    WhenOnTop<CLectureDefautsForm>([&listed](CLectureDefautsForm& form) {
        CalculoFlaws* faults = form.GetLectureDefauts()->GetResultat();
        for (int i = 0; faults && i < faults->GetItemsInContainer(); ++i)
            listed.push_back((*faults)[i]->GetCodeMethode() + (*faults)[i]->GetCaracterisation());
        PostQuitMessage(0);
    });
    RunToTheEnd();
    EXPECT_EQ(listed, (std::vector<std::string>{"0JZ", "12Z"}));
    EXPECT_TRUE(DriverAsked("CalcOpen", "BVM")) << DriverLogText();
    EXPECT_NE(DriverLogText().find("Donne_Nb_Defauts() ->"), std::string::npos) << DriverLogText();
}

// With the rules the demo ships, the global test reads every family of the vehicle, each ECU
// recognised by its own zone.
TEST_F(RealModeMessagesTest, TheShippedRulesReadEveryFamilyOfTheGlobalTest) {
    Scenario(ShippedRules());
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
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToTheEnd();
    for (const char* family : {"INJ", "ABS", "BSI", "AIRBAG"})
        EXPECT_TRUE(DriverAsked("CalcOpen", family)) << family << "\n" << DriverLogText();
    for (const char* line :
         {"Injection diesel haute pression\n", "Antiblocage des roues\n", "Boîtier de servitude intelligent\n"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    EXPECT_EQ(screen.find("non reconnu"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Erreur"), std::string::npos) << screen;
}

// With the rules the demo ships, the global test's list and its complete report (F11) tell one
// story: each family the list says has faults has its section in the report, and no other; and
// each fault, as the trace kept it (the report's reading, which read the family again) and as the
// report shows it, has the same code, label, status and localisation, the status and the localisation
// that the ECU gave, and a label the demo's data knows.
TEST_F(RealModeMessagesTest, TheShippedRulesGlobalTestsListAndReportAgree) {
    Scenario(ShippedRules());
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    std::vector<std::string> withFaults;
    std::string screen;
    Display().WaitFor("every family read", [this, &withFaults, &screen] {
        CGlobalTestForm* form = screen::TopWindowAs<CGlobalTestForm>();
        const std::string text = Display().ScreenText();
        if (!form || text.find("Entrée Valider", text.find("[CGlobalTestForm")) == std::string::npos) return false;
        screen = text.substr(text.find("[CGlobalTestForm"));
        withFaults.clear();
        for (int i = 0; i < form->getNbFamilles(); ++i)
            if (const ResultatTestGlobal* family = form->getResFamille(i);
                family && family->defauts.GetItemsInContainer() > 0)
                withFaults.push_back(family->famille);
        return true;
    });
    Press(VK_F11);
    std::string page;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        std::string path = window.getFile();
        std::replace(path.begin(), path.end(), '\\', '/');
        page = rt::Utf8ToCp1252(inst.ReadFile(path));
    });
    Press(VK_F1);
    Press(VK_RETURN);
    SeeAndPress("Diagnostic des coussins gonflables.", VK_RETURN);
    Display().WaitFor("the test's end", [] { return UsualShown("Le test global est terminé."); });
    std::vector<std::string> lines;
    Display().Do("print the running trace and quit", [&lines] {
        lines = PrintedRunningTrace();
        PostQuitMessage(0);
    });
    RunToTheEnd();

    std::vector<std::string> sections;
    for (const std::string& heading : faultreport::Headings(page))
        sections.push_back(heading.substr(0, heading.find(' ')));
    std::sort(withFaults.begin(), withFaults.end());
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, withFaults) << page;
    EXPECT_NE(std::find(sections.begin(), sections.end(), "BSI"), sections.end()) << page;

    // The report's faults, "code | label | status | localisation".
    std::vector<std::string> reported = faultreport::Rows(page);
    std::sort(reported.begin(), reported.end());
    reported.erase(std::unique(reported.begin(), reported.end()), reported.end());
    EXPECT_EQ(reported.size(), 3u) << page;
    for (const std::string& row : reported) {
        EXPECT_EQ(row.find(" |  |"), std::string::npos) << row;
        EXPECT_NE(row.back(), ' ') << row;
        EXPECT_EQ(row.find("non répertorié"), std::string::npos) << row;
        EXPECT_EQ(row.find("sans libellé"), std::string::npos) << row;
    }
    // The faults of both readings as the print holds them, in the same form: those the screen's
    // reading found and those the report's found are the report's.
    std::vector<std::string> traced;
    const auto value = [](const std::string& line, const std::string& label) {
        return line.rfind(label + " : ", 0) == 0 ? line.substr(label.size() + 3) : std::string();
    };
    std::string code, label, status;
    for (const std::string& line : lines) {
        if (line.rfind("Code défaut : ", 0) == 0) code = label = status = "";
        if (const std::string v = value(line, "Code lu dans le calculateur"); !v.empty()) code = v;
        if (const std::string v = value(line, "Libellé du défaut"); !v.empty()) label = v;
        if (const std::string v = value(line, "Statut"); !v.empty()) status = v;
        if (const std::string v = value(line, "Localisation"); !v.empty())
            traced.push_back(code + " | " + label + " | " + status + " | " + v);
    }
    // Read again by the report before the screen was answered, each family's reading is the
    // report's, once.
    EXPECT_EQ(traced.size(), 3u) << Joined(lines);
    std::sort(traced.begin(), traced.end());
    traced.erase(std::unique(traced.begin(), traced.end()), traced.end());
    EXPECT_EQ(traced, reported) << Joined(lines) << page;

    // The injection ECU, which does not match the vehicle's engine, and the tree, which gives no
    // stop text: its line holds the ECU and its engine alone, on the screen and in the print, and
    // no line of the screen, the print or the report ends with a stray full stop.
    EXPECT_NE(screen.find("\n  NRC16 QV10\n"), std::string::npos) << screen;
    EXPECT_EQ(Starting(lines, "    NRC16 QV10"), 1u) << Joined(lines);
    std::istringstream shown(screen);
    std::vector<std::string> all{faultreport::PlainText(page)};
    for (std::string line; std::getline(shown, line);)
        all.push_back(line);
    all.insert(all.end(), lines.begin(), lines.end());
    for (const std::string& line : all)
        EXPECT_FALSE(line.size() >= 2 && line.compare(line.size() - 2, 2, " .") == 0) << line;
}

// With the rules the demo ships, the injection ECU's faults are listed and cleared on the diagnosis
// road, and the vehicle tests run the pump's test and the coding, both done.
TEST_F(RealModeMessagesTest, TheShippedRulesWalkTheFaultsAndTheVehicleTests) {
    ListTheFaults();
    Scenario(ShippedRules());
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    std::vector<std::string> listed;
    WhenOnTop<CLectureDefautsForm>([&listed](CLectureDefautsForm& form) {
        CalculoFlaws* faults = form.GetLectureDefauts()->GetResultat();
        for (int i = 0; faults && i < faults->GetItemsInContainer(); ++i)
            listed.push_back((*faults)[i]->GetCodeMethode() + (*faults)[i]->GetCaracterisation());
    });
    for (int fault = 0; fault < 2; ++fault) {
        WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
        Press(VK_RETURN);
        SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
        SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
    }
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    Display().WaitFor("the faults cleared", [] { return UsualShown("Les défauts ont été effacés"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToTheEnd();
    EXPECT_EQ(listed, (std::vector<std::string>{"21A", "22B"}));
    EXPECT_TRUE(DriverAsked("CalcExecFunc", "EFFDEF")) << DriverLogText();

    m_Seen.clear();
    ResetForAnotherRun();
    ToComplementaryItem(4);
    SeeAndPress("Identification et tests du véhicule", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
    Display().WaitFor("the coding done", [] { return UsualShown("Le codage du calculateur d'injection est terminé"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToTheEnd();
    EXPECT_TRUE(DriverAsked("CalcExecFunc", "ACT_POMPE")) << DriverLogText();
    EXPECT_TRUE(DriverAsked("CalcExecFunc", "CODAGE_INJ")) << DriverLogText();
    EXPECT_TRUE(m_Boxes.empty()) << ::testing::PrintToString(m_Boxes);
}

// With the rules the demo ships, the gearbox keeps a fault journal of the second layout, which the
// driver writes where the setup says: the fault list offers F5, the journal's expert screen lists
// the gearbox's events, and the trace's print holds them once the screen is left, and not the events
// of an ECU the journal's screen does not know.
TEST_F(RealModeMessagesTest, TheShippedRulesGiveTheGearboxAJournalThatTheTraceKeeps) {
    Scenario(ShippedRules());
    inst.WriteFile("JDD_BVM.BIN", inst.ReadFile("EXE/JDD_BVM.BIN")); // beside the rules, as they ship
    ToTheGearboxJournal();
    std::string faults;
    WhenOnTop<CLectureDefautsForm>([this, &faults](CLectureDefautsForm&) { faults = ScreenText(); });
    Press(VK_F5);
    for (int menu = 0; menu < 2; ++menu) { // the expert screen, sorted by mileage
        PressWhenOnTop<TDlgMenuWindow>(VK_DOWN);
        Press(VK_RETURN);
    }
    std::vector<std::string> rows, lines;
    WhenOnTop<TJDDWindowPhase2>([&](TJDDWindowPhase2& window) {
        for (int i = 0; window.GetList() && i < window.GetList()->GetCount(); ++i) {
            std::string row;
            window.GetList()->GetString(row, i);
            rows.push_back(row.substr(0, row.find('\t')));
        }
    });
    LeaveTheJournal();
    WhenOnTop<CLectureDefautsForm>([&lines](CLectureDefautsForm&) { lines = Unindented(PrintedRunningTrace()); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToTheEnd();

    EXPECT_NE(faults.find("F5 Journal"), std::string::npos) << faults;
    EXPECT_EQ(inst.ReadFile("C/TMP/JDD.BIN"), inst.ReadFile("EXE/JDD_BVM.BIN")) << DriverLogText();
    EXPECT_EQ(rows, (std::vector<std::string>{"61020 km", "61544 km", "62310 km", "63012 km"}));
    const std::string all = Joined(lines);
    for (const char* line :
         {"Kilométrage total : 63480 km", "Code défaut : P0730", "Code défaut : P0850", "Kilométrage : 61020 km",
          "Kilométrage : 61544 km", "Kilométrage : 62310 km", "Kilométrage : 63012 km"})
        EXPECT_EQ(Starting(lines, line), 1u) << line << "\n" << all;
    EXPECT_EQ(Starting(lines, "Code défaut : P0715"), 2u) << all;
    EXPECT_EQ(Starting(lines, "Code défaut : 0100"), 0u) << all;
    EXPECT_EQ(Starting(lines, "Code défaut : P0100"), 0u) << all;
}

// The journal of the second layout as the technician sorts it: the print lists its events once, in
// the order the screen listed them (by family: from the highest mileage down), each with the code,
// the label and the event the screen gave it and the values of its context page, row for row; the
// mode and the sort once, however many keys the list took.
TEST_F(RealModeMessagesTest, TheGearboxJournalPrintsEachEventsContextInTheScreensOrder) {
    Scenario(ShippedRules());
    inst.WriteFile("JDD_BVM.BIN", inst.ReadFile("EXE/JDD_BVM.BIN"));
    ToTheGearboxJournal();
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    PressWhenOnTop<TDlgMenuWindow>(VK_DOWN); // the expert screen
    Press(VK_RETURN);
    PressWhenOnTop<TDlgMenuWindow>(VK_RETURN); // sorted by family
    std::vector<std::string> rows;
    WhenOnTop<TJDDWindowPhase2>([&](TJDDWindowPhase2& window) {
        for (int i = 0; window.GetList() && i < window.GetList()->GetCount(); ++i) {
            std::string row;
            window.GetList()->GetString(row, i);
            rows.push_back(row);
        }
    });
    // The context pages of the first two events, each left by Enter.
    std::vector<std::vector<std::string>> pages;
    for (int event = 0; event < 2; ++event) {
        if (event > 0) PressWhenOnTop<TJDDWindowPhase2>(VK_DOWN);
        PressWhenOnTop<TJDDWindowPhase2>(VK_RETURN);
        WhenOnTop<TFenetreBis>([&pages](TFenetreBis& page) {
            std::vector<std::string> values;
            for (const TParamIHM& row : page.getEcranParam().getParams()) {
                std::string value = row.m_strValeur;
                std::string unit = row.m_strUnite;
                unit.erase(0, unit.find_first_not_of(' '));
                if (!unit.empty()) value += " " + unit;
                values.push_back(row.m_strLibelle + " : " + value);
            }
            pages.push_back(values);
        });
        Press(VK_RETURN);
    }
    LeaveTheJournal();
    std::vector<std::string> lines;
    WhenOnTop<CLectureDefautsForm>([&lines](CLectureDefautsForm&) { lines = Unindented(PrintedRunningTrace()); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToTheEnd();

    const std::string all = Joined(lines);
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& [row, km, label] : {std::tuple{0, "63012 km", "Contacteur de position du levier"},
                                         std::tuple{1, "62310 km", "Électrovanne de séquence"},
                                         std::tuple{2, "61544 km", "Capteur de vitesse de sortie"},
                                         std::tuple{3, "61020 km", "Capteur de vitesse de sortie"}}) {
        EXPECT_EQ(rows[static_cast<size_t>(row)].rfind(km, 0), 0u) << rows[static_cast<size_t>(row)];
        EXPECT_NE(rows[static_cast<size_t>(row)].find(label), std::string::npos) << rows[static_cast<size_t>(row)];
        EXPECT_NE(rows[static_cast<size_t>(row)].find(" - "), std::string::npos) << rows[static_cast<size_t>(row)];
    }
    // Each event once, in the screen's order, with its code, label, event and context.
    const std::vector<std::string> blocks[] = {
        {"Code défaut : P0850", "Libellé du défaut : Contacteur de position du levier", "Événement : Apparition",
         "Kilométrage : 63012 km"},
        {"Code défaut : P0730", "Libellé du défaut : Électrovanne de séquence", "Événement : Apparition",
         "Kilométrage : 62310 km"},
        {"Code défaut : P0715", "Libellé du défaut : Capteur de vitesse de sortie", "Événement : Disparition",
         "Kilométrage : 61544 km"},
        {"Code défaut : P0715", "Libellé du défaut : Capteur de vitesse de sortie", "Événement : Apparition",
         "Kilométrage : 61020 km"},
    };
    size_t at = 0;
    for (const auto& block : blocks)
        for (const std::string& line : block) {
            const auto found = std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), line);
            ASSERT_NE(found, lines.end()) << line << "\n" << all;
            at = static_cast<size_t>(found - lines.begin()) + 1;
        }
    // The context pages shown, row for row, under their events.
    ASSERT_EQ(pages.size(), 2u);
    for (size_t page = 0; page < pages.size(); ++page) {
        const auto head = std::find(lines.begin(), lines.end(), blocks[page][3]);
        ASSERT_NE(head, lines.end()) << all;
        EXPECT_GE(pages[page].size(), 5u);
        for (size_t row = 0; row < pages[page].size(); ++row)
            EXPECT_EQ(head + static_cast<std::ptrdiff_t>(row) < lines.end() ? *(head + static_cast<std::ptrdiff_t>(row))
                                                                            : std::string(),
                      pages[page][row])
                << all;
    }
    for (const char* line : {"Tension batterie : 14.50 V", "Température d'eau : 92.00 °C", "Clé absente"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    EXPECT_EQ(Starting(lines, "Mode: Affichage expert"), 1u) << all;
    EXPECT_EQ(Starting(lines, "Fichier du journal: Tri par famille"), 1u) << all;
    for (const char* code : {"Code défaut : 0715", "Code défaut : 0730", "Code défaut : 0850"})
        EXPECT_EQ(Starting(lines, code), 0u) << code << "\n" << all;
    EXPECT_EQ(all.find("Libellé du défaut non disponible"), std::string::npos) << all;
}

// F6 on a fault that the driver says has associated values, but gives none: the dialog says so
// under its heading.
TEST_F(RealModeMessagesTest, F6OnAFaultWithoutValuesSaysThereAreNone) {
    ListTheFaults();
    Scenario("CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$NRC16 $PD$9661234580\n"
             "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
             real_mode::Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                            "VERSION_LOGICIEL=12") +
             "\nCalcExecFunc(*,MPM_LECTURE) : hex=" + real_mode::Hex("REGIME=850\nTEMPERATURE_EAU=88") +
             "\nCalcGetInfo(*,11) : text=0\n"
             "CalcGetInfo(*,7) : hex=341200\n"
             "Donne_Nb_Defauts : text=1\n"
             "Donne_Defaut(0) : text=21A\n"
             "Defaut_Possede_VA : answer=1\n"
             "Donne_Nb_VA : text=0\n");
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    WhenOnTop<CLectureDefautsForm>([](CLectureDefautsForm& form) { form.SetSelIndex(0); });
    Press(VK_F6);
    std::vector<std::string> shown;
    size_t values = 99;
    WhenOnTop<DialVariableAssocieeForm>([&](DialVariableAssocieeForm& dialog) {
        values = dialog.GetVariables().size();
        shown = Display().WindowTexts(dialog.GetHandle());
    });
    Press(VK_F1);
    WhenOnTop<CLectureDefautsForm>([](CLectureDefautsForm&) { PostQuitMessage(0); });
    RunToTheEnd();
    EXPECT_EQ(values, 0u);
    std::string texts;
    for (const std::string& t : shown)
        texts += t + "|";
    EXPECT_NE(texts.find("Aucune valeur n'a été enregistrée avec ce défaut."), std::string::npos) << texts;
    EXPECT_NE(DriverLogText().find("Donne_Nb_VA(0) ->"), std::string::npos) << DriverLogText();
}

// With the rules the demo ships, the body computer's automatic coding reads its references (its
// three numbers) and goes on to the VIN entry, then to the remote coding, which the remote
// services, offline in real mode, cannot do: the technician is told so, and the coding ends.
TEST_F(RealModeMessagesTest, TheShippedRulesReadTheBodyComputersReferencesForItsCoding) {
    Scenario(ShippedRules());
    ToComplementaryItem(8);
    SeeAndPress("Télécodage automatique du boîtier de servitude", VK_RETURN);
    EnterTheVinTwice("VF7ZKBERL00000001");
    Display().WaitFor("the remote service out of reach", [this] {
        return Display().ScreenText().find("Le service à distance du constructeur ne peut pas être joint") !=
               std::string::npos;
    });
    Press(VK_RETURN);
    Display().WaitFor("the coding's end", [] { return UsualShown("Fin du télécodage du boîtier de servitude"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    RunToTheEnd();
    EXPECT_TRUE(DriverAsked("CalcExecFunc", "IDENTIF_GC")) << DriverLogText();
}

} // namespace
