// What the session trace keeps of the session, read back from its print line by line, on the
// demo's own roads:
// - the diagnosis road, its trace printed in detail from the list of memorised traces: each usual
//   cell's text stands before the key that answered it, a key the question did not offer is not
//   there, and each fault read is printed with its label, status and localisation as the fault
//   report showed them;
// - the global test: its cells' texts before their keys; each fault read kept in the trace with
//   its label, status and localisation as its complete report gives them, and printed under its
//   family's reading;
// - the battery voltage measured at the end of the injection's diagnosis;
// - the pump's question with its answer, the injection's coding with its result;
// - the graph's recording, marked, in a session whose vehicle its road does not record again;
// - the gearbox's fault journal, a road of its own that starts the session's trace: its events
//   and the values they froze printed from the journal file the trace keeps, which goes with the
//   last kept trace that names it;
// - a session whose trace was given English, memorised at the root menu: it prints in English,
//   and the next session's trace in French, with no DAM number nobody gave;
// - the fault reading's screen, printed as it was shown, not as the parameters' screen again;
// - "Imprimer la trace de la session" with no trace running: told, nothing printed, nothing said
//   sent.
#include "walk.h"

#include "assist/TEvSaisieIdClient.h"
#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "forms/selection.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tracelib/tracelib.h"
#include "winlib/fichequalite.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TraceRecordsTest : public walk::DemoWalkTest {
protected:
    using walk::DemoWalkTest::PrintedJob;
    // The lines of the only print job, trimmed.
    std::vector<std::string> PrintedJob() {
        std::vector<std::string> lines;
        EXPECT_EQ(Display().PrintJobs().size(), 1u);
        if (Display().PrintJobs().empty()) return lines;
        for (const rt::PrintedLine& line : Display().PrintJobs()[0].lines)
            lines.push_back(Trimmed(line.text));
        return lines;
    }
    // The index of the first line at or after `from` that begins with the text; npos when none.
    static size_t Find(const std::vector<std::string>& lines, const std::string& begin, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(begin, 0) == 0) return i;
        return std::string::npos;
    }
    // The key line that follows a line beginning with the text, before the next card's separator
    // (an empty line); empty when there is none.
    static std::string KeyAfter(const std::vector<std::string>& lines, const std::string& begin) {
        const size_t at = Find(lines, begin);
        for (size_t i = at; at != std::string::npos && i < lines.size() && !lines[i].empty(); ++i)
            if (lines[i].rfind("Touche:", 0) == 0) return lines[i];
        return {};
    }
    // The lines of the fault whose code line is "Code défaut : <code>", up to the next fault's.
    static std::vector<std::string> Fault(const std::vector<std::string>& lines, const std::string& code,
                                          size_t from = 0) {
        std::vector<std::string> fault;
        const size_t at = Find(lines, "Code défaut : " + code, from);
        for (size_t i = at; at != std::string::npos && i < lines.size() && !lines[i].empty(); ++i) {
            if (i > at && lines[i].rfind("Code défaut : ", 0) == 0) break;
            fault.push_back(lines[i]);
        }
        return fault;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The root menu's global test, every family read, then its airbag diagnosis to the test's end:
    // the readings reach the trace with the global test's card, once its screen is answered.
    void WalkTheGlobalTestToItsEnd() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
        Display().WaitFor("every family read", [this] {
            const std::string screen = Display().ScreenText();
            const size_t form = screen.find("[CGlobalTestForm");
            return form != std::string::npos && screen.find("Entrée Valider", form) != std::string::npos;
        });
        Press(VK_RETURN);
        SeeAndPress("Diagnostic des coussins gonflables.", VK_RETURN);
        Display().WaitFor("the test's end", [] { return UsualShown("Le test global est terminé."); });
    }
};

// The brief's diagnosis road: the welcome cell, the diagnosis item of the root menu, the vehicle,
// the question answered Oui (after two Enters it does not take), the injection's end, its
// identification, parameters and fault report; then F7, F3, F8 and the detailed print.
TEST_F(TraceRecordsTest, TheDiagnosisRoadsPrintHoldsEachQuestionWithItsAnswerAndEachFaultAsShown) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(1);
    ConnectTheDemoVehicle();
    // A yes/no question: Enter is no answer, it stays on the screen until it is answered Oui.
    SeeAndPress("Le voyant moteur est-il allumé", VK_RETURN);
    SeeAndPress("Le voyant moteur est-il allumé", VK_RETURN);
    CheckTheInjectionCircuit();
    IntoTheInjectionEcu();
    ToTheInjectionFaults();
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F8);
    PrintTheDetailedTrace();
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::vector<std::string> lines = PrintedJob();
    const std::string all = Joined(lines);
    // Each cell's text before the key that answered it; the question once, with its answer.
    EXPECT_EQ(KeyAfter(lines, "Bienvenue dans la démonstration de l'outil de diagnostic."), "") << all;
    EXPECT_EQ(KeyAfter(lines, "Branchez l'outil"), "Touche: Valider.") << all;
    EXPECT_EQ(KeyAfter(lines, "Le voyant moteur est-il allumé"), "Touche: Oui.") << all;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Le voyant moteur est-il allumé", 0) == 0; }),
              1)
        << all;
    EXPECT_EQ(KeyAfter(lines, "Le circuit d'injection est en bon état"), "Touche: Valider.") << all;
    // No key stands without the text of its cell: every key line follows a text of its card.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("Touche:", 0) == 0) {
            EXPECT_TRUE(i > 0 && !lines[i - 1].empty()) << i << "\n" << all;
        }
    // The vehicle's identification, which the simulation answered with no screen showing it, is not
    // printed: neither its options nor its ECU families.
    EXPECT_EQ(Find(lines, "Options :"), std::string::npos) << all;
    EXPECT_EQ(Find(lines, "Équipements :"), std::string::npos) << all;
    // The faults as the report showed them: 21A, 22B, 31C permanent, 40D intermittent, 31C remote.
    struct Expected {
        const char* code;
        const char* label;
        const char* status;
        const char* localisation;
    };
    for (const Expected& e : {Expected{"21", "Défaut de signal", "Permanent", "Local"},
                              Expected{"22", "Défaut de circuit", "Permanent", "Local"},
                              Expected{"31", "Défaut de court-circuit", "Permanent", "Distant"},
                              Expected{"40", "Défaut fugitif", "Fugitif", "Local"}}) {
        const std::vector<std::string> fault = Fault(lines, e.code);
        const std::string text = Joined(fault);
        ASSERT_GE(fault.size(), 5u) << e.code << "\n" << all;
        EXPECT_EQ(fault[2].rfind(std::string("Libellé du défaut : ") + e.label, 0), 0u) << text;
        EXPECT_TRUE(Has(fault, std::string("Statut : ") + e.status)) << text;
        EXPECT_TRUE(Has(fault, std::string("Localisation : ") + e.localisation)) << text;
    }
}

// The global test of the root menu: the cells after it print their texts before their keys.
TEST_F(TraceRecordsTest, TheGlobalTestsPrintHoldsTheCellsTexts) {
    WalkTheGlobalTestToItsEnd();
    const std::vector<std::string> lines = PrintTheRunningTraceThenEnd();

    const std::string all = Joined(lines);
    EXPECT_EQ(KeyAfter(lines, "Diagnostic des coussins gonflables"), "Touche: Valider.") << all;
}

// The global test of the root menu: each fault it read is kept in the session trace with the
// label, status and localisation its complete report gives it (21A, 22B permanent, 31C permanent
// and a remote ECU's, 40D intermittent). The detailed print holds the readings that follow a
// global test back, so the trace's own records are read.
TEST_F(TraceRecordsTest, TheGlobalTestsFaultsAreKeptWithTheirLabelStatusAndLocalisation) {
    WalkTheGlobalTestToItsEnd();
    std::string content;
    Display().Do("read the running trace and quit", [&] {
        EXPECT_TRUE(rt::ReadWholeFile(rt::tracelib::RunningTracePath(), content));
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    rt::tracelib::TraceFile trace;
    ASSERT_TRUE(rt::tracelib::ParseTrace(content, trace)) << content;
    // The faults of the injection's reading, one line each: code, characterisation, label,
    // remote flag, permanent flag.
    std::vector<std::string> faults;
    bool reading = false, injection = false;
    for (const rt::tracelib::TraceRecord& r : trace.records) {
        if (r.level == 2 && r.code == 102) {
            reading = r.text == "DEBUT";
            injection = false;
        } else if (reading && r.level == 3 && r.code == 12) {
            injection = faults.empty() && r.text == "INJ";
        } else if (reading && injection && r.level == 3) {
            if (r.code == 18) faults.push_back(r.text);
            if (!faults.empty() && (r.code == 23 || r.code == 103 || r.code == 126 || r.code == 25))
                faults.back() += " | " + r.text;
        }
    }
    EXPECT_EQ(faults, (std::vector<std::string>{"21 | A | @P8073-THESAU@T.@\\+@P8921-THESAU@T. | 0 | 1",
                                                "22 | B | @P52759-THESAU@T.@\\+@P8921-THESAU@T. | 0 | 1",
                                                "31 | C | @P58257-THESAU@T.@\\+@P82546-THESAU@T. | 1 | 1",
                                                "40 | D | @P10069-THESAU@T. | 0 | 0"}))
        << content;
}

// The battery measured at the end of the injection's diagnosis: its value is in the printed trace
// as the screen showed it, before the key that answered it.
TEST_F(TraceRecordsTest, TheMeasuredBatteryVoltageIsPrinted) {
    ListTheFaults();
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    ConsultEveryFault();
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    SeeAndPress("Les défauts ont été effacés", VK_RETURN);
    SeeAndPress("Valeur mesurée = 12.60 V", VK_RETURN);
    Display().WaitFor("the result", [] { return UsualShown("La tension de la batterie est correcte."); });
    const std::vector<std::string> lines = PrintTheRunningTraceThenEnd();

    const std::string all = Joined(lines);
    EXPECT_EQ(KeyAfter(lines, "Valeur mesurée = 12.60 V"), "Touche: Valider.") << all;
}

// The gearbox's fault journal, from the root menu: the road takes the vehicle, which starts the
// session's trace, so the journal's reading and its screen are in it.
TEST_F(TraceRecordsTest, TheGearboxJournalReachesTheTrace) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    PressWhenOnTop<TJDDWindow>(VK_F6);
    PressWhenOnTop<TJDDContextesWindow>(VK_F1);
    PressWhenOnTop<TJDDWindow>(VK_F1);
    std::vector<std::string> lines;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm&) { lines = PrintedRunningTrace(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::string all = Joined(lines);
    EXPECT_NE(Find(lines, "Type de véhicule choisi : DEMO BERLINE"), std::string::npos) << all;
    EXPECT_EQ(KeyAfter(lines, "Journal des défauts de la boîte de vitesses"), "Touche: Valider.") << all;
    EXPECT_NE(Find(lines, "Nombre de défauts : 4"), std::string::npos) << all;
    for (const char* code : {"0J", "12", "16", "1A"})
        EXPECT_NE(Find(lines, std::string("Code défaut : ") + code), std::string::npos) << code << "\n" << all;
}

// The gearbox's fault journal, its last row's context opened, left by F7 and F3 and printed in
// detail from the list of memorised traces: the trace names a journal file of its own, kept beside
// it, and the print holds the journal's events as its screen showed them (those of the faults the
// cell documents, not every event of the file), the values each froze, the VIN and the mileage,
// and no phrase reference.
TEST_F(TraceRecordsTest, TheJournalsEventsAndContextAreKeptAndPrinted) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    std::string screen;
    WhenOnTop<TJDDWindow>([&](TJDDWindow&) { screen = ScreenText(); });
    for (int i = 0; i < 3; ++i)
        PressWhenOnTop<TJDDWindow>(VK_DOWN);
    PressWhenOnTop<TJDDWindow>(VK_F6);
    std::vector<std::string> context;
    WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
        for (int i = 0; i < TJDDContextesWindow::kNbValeurs; ++i)
            context.push_back(w.GetValue(i));
    });
    Press(VK_F1);
    PressWhenOnTop<TJDDWindow>(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F8);
    PressWhenOnTop<TT2KSelectionWindow>(VK_DOWN);
    Press(VK_RETURN);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The context the screen showed: the last row, a disappearance alone.
    ASSERT_EQ(context.size(), static_cast<size_t>(TJDDContextesWindow::kNbValeurs));
    EXPECT_EQ((std::vector<std::string>(context.begin() + 8, context.begin() + 12)),
              (std::vector<std::string>{"14 V", "Moteur tournant", "---", "92 °C"}));

    // The trace names its own copy of the journal read, kept beside it in the traces' folder.
    rt::tracelib::TraceFile trace;
    ASSERT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace));
    std::vector<std::string> names;
    for (const rt::tracelib::TraceRecord& r : trace.records)
        if (r.level == 3 && r.code == 32) names.push_back(r.text);
    ASSERT_EQ(names, std::vector<std::string>{"JDD.BIN"});
    ASSERT_TRUE(inst.Exists("TRACES/JDD.BIN"));
    EXPECT_EQ(inst.ReadFile("TRACES/JDD.BIN"), inst.ReadFile("SIMU/JDD.BIN"));

    const std::vector<std::string> lines = PrintedJob();
    const std::string all = Joined(lines);
    // The heading: the desktop's VIN and the mileage the journal's screen showed.
    EXPECT_TRUE(Has(lines, "VIN : VF7DEMO0000000001")) << all;
    EXPECT_TRUE(Has(lines, "Kilométrage : 56762")) << all;
    // The journal: its total, each event's mileage, and the values each froze, under the labels
    // its screens write.
    EXPECT_TRUE(Has(lines, "Kilométrage total : 56762 km")) << all;
    for (const char* km : {"Apparition : 42000 km", "Disparition : 44003 km", "Apparition : 44022 km"})
        EXPECT_TRUE(Has(lines, km)) << km << "\n" << all;
    // The four events the screen showed, of the ten the file holds: none of a fault the cell does
    // not document; and no code, which no screen of the journal shows.
    EXPECT_EQ(Starting(lines, "État : "), 4u) << all;
    const auto journal = std::find(lines.begin(), lines.end(), "Kilométrage total : 56762 km");
    const std::vector<std::string> rows(journal, lines.end());
    EXPECT_EQ(Starting(rows, "Code défaut : "), 0u) << all;
    // The last row as the screen showed it, a disappearance alone, with the values it froze.
    const auto last = std::find(lines.begin(), lines.end(), "Disparition : 45311 km");
    ASSERT_NE(last, lines.end()) << all;
    ASSERT_GT(last - lines.begin(), 0);
    EXPECT_EQ(*(last - 1), "Apparition : ---") << all;
    const std::vector<std::string> frozen(last + 1, std::min(last + 8, lines.end()));
    for (const char* value :
         {"État : Défaut fugitif", "À la disparition :", "    Tension batterie : 14 V",
          "    État de la clé : Moteur tournant", "    Température extérieure : ---", "    Température d'eau : 92 °C"})
        EXPECT_TRUE(Has(frozen, std::string(value))) << value << "\n" << Joined(frozen);
    // Each row with the label and the count of the rows of its fault that the screen gave it.
    EXPECT_EQ(Starting(rows, "Libellé du défaut : "), 4u) << all;
    EXPECT_TRUE(Has(rows, "Libellé du défaut : Capteur de température d'huile.")) << all;
    EXPECT_EQ(Starting(rows, "Nombre d'occurrences : 1"), 4u) << all;
    // No phrase reference reaches the print.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("@P") != std::string::npos; }),
              0)
        << all;
}

// The journal's copy goes with the last kept trace that names it: memorised in two slots, it
// stays when the next session begins and when one slot is deleted, and goes with the other; the
// next session's copy goes when the session after it begins.
TEST_F(TraceRecordsTest, AJournalsCopyGoesWithTheLastTraceThatNamesIt) {
    std::vector<std::vector<std::string>> copies;
    auto note = [this, &copies] {
        Display().Do("the journal copies", [&copies] {
            std::vector<std::string> names;
            for (const std::string& name : rt::ListFolder("TRACES"))
                if (name.rfind("JDD", 0) == 0) names.push_back(name);
            copies.push_back(names);
        });
    };
    // A session: the journal read, then the diagnosis left, which lists the memorised traces.
    auto aSessionToTheMemorisedTraces = [this] {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(4);
        SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
        PressWhenOnTop<CLectureDefautsForm>(VK_F5);
        PressWhenOnTop<TJDDWindow>(VK_F7);
        AnswerBox(VK_F3);
    };
    auto run = [this] {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        Display().Clear();
        Display().SetBudget(10 * 60 * 1000, 200000);
    };
    aSessionToTheMemorisedTraces();
    for (int slot = 1; slot <= 2; ++slot) {
        if (slot > 1) {
            WhenOnTop<TEvMemoTrace>([](TEvMemoTrace& w) {
                // The next copy stands for another session's, which takes no earlier copy's place.
                NoteRunningTraceMemorised(0);
                w.setTouches();
            });
        }
        PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
        Press(VK_F2);
    }
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    run();
    aSessionToTheMemorisedTraces(); // the next session
    WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
    note();
    for (int slot = 1; slot <= 2; ++slot) {
        PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
        Press(VK_F6);
        AnswerBox(VK_F3);
        WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
        note();
    }
    Press(VK_F1);
    run();
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4); // the session after it
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    WhenOnTop<CLectureDefautsForm>([](CLectureDefautsForm&) {});
    note();
    Display().Do("quit", [] { PostQuitMessage(0); });
    run();

    using Names = std::vector<std::string>;
    EXPECT_EQ(copies, (std::vector<Names>{{"JDD.BIN", "JDD_2.BIN"}, {"JDD.BIN", "JDD_2.BIN"}, {"JDD_2.BIN"}, {}}));
}

// The global test of the root menu: the detailed print lists, after the global test's screen,
// each family's faults with their status and localisation, as the screen listed them.
TEST_F(TraceRecordsTest, TheGlobalTestsPrintListsEachFamilysFaults) {
    WalkTheGlobalTestToItsEnd();
    const std::vector<std::string> lines = PrintTheRunningTraceThenEnd();
    const std::string all = Joined(lines);
    // Each family's faults follow the global test's screen, its count first.
    const auto screen = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Défauts présents") != std::string::npos;
    });
    ASSERT_NE(screen, lines.end()) << all;
    struct Family {
        const char* name;
        int faults;
    };
    for (const Family& f : {Family{"INJ", 4}, Family{"ABS", 2}, Family{"BSI", 1}, Family{"AIRBAG", 1}}) {
        const auto reading = std::find(screen, lines.end(), std::string("Choix : ") + f.name);
        ASSERT_NE(reading, lines.end()) << f.name << "\n" << all;
        ASSERT_LT(reading + 1, lines.end());
        EXPECT_EQ(*(reading + 1), "Nombre de défauts : " + std::to_string(f.faults)) << all;
        // Each fault with its code, status and localisation, up to the reading's separator.
        const auto end = std::find(reading, lines.end(), std::string());
        const std::vector<std::string> block(reading, end);
        EXPECT_EQ(static_cast<int>(Starting(block, "Code défaut : ")), f.faults) << Joined(block);
        EXPECT_EQ(static_cast<int>(Starting(block, "Statut : ")), f.faults) << Joined(block);
        EXPECT_EQ(static_cast<int>(Starting(block, "Localisation : ")), f.faults) << Joined(block);
    }
}

// The vehicle's tests of the complementary menu: the pump's question with the technician's answer,
// the injection's coding with its result, in the printed trace.
TEST_F(TraceRecordsTest, ThePumpsAnswerAndTheCodingsResultArePrinted) {
    SeeAndPress("Bienvenue dans la démonstration", VK_RETURN);
    ChooseInMenu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
    SeeAndPress("Le codage du calculateur d'injection est terminé", VK_RETURN);
    Display().WaitFor("the option screen's card", [] { return PendingScreenCard(IdCard::_OPTIONS_AUXILIAIRES); });
    const std::vector<std::string> lines = PrintTheRunningTraceThenEnd();

    const std::string all = Joined(lines);
    EXPECT_EQ(KeyAfter(lines, "La pompe à carburant a-t-elle fonctionné"), "Touche: Oui.") << all;
    // The coding of the vehicle's tests, no new-vehicle preparation's.
    const size_t coding = Find(lines, "Télécodage");
    ASSERT_NE(coding, std::string::npos) << all;
    EXPECT_NE(lines[coding + 1].find("Terminé"), std::string::npos) << all;
    EXPECT_EQ(all.find("PVN"), std::string::npos) << all;
}

// The graph of the complementary menu, in the session of a vehicle already chosen: its road takes
// the vehicle again, which is not recorded twice; the recording's start, end and storing are.
TEST_F(TraceRecordsTest, TheGraphsRecordingIsMarkedAndItsVehicleNotRecordedAgain) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN);
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F2);
    WhenOnTop<CHtmlMpmScreen>([](CHtmlMpmScreen&) {});
    Press(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoMPM>(VK_F1);
    Display().WaitFor("the graph's end", [] { return UsualShown("Fin de l'enregistrement des paramètres"); });
    const std::vector<std::string> lines = PrintTheRunningTraceThenEnd();

    const std::string all = Joined(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Type de véhicule choisi : DEMO BERLINE"), 1) << all;
    // The road's identification, which no screen showed, is recorded once and not printed.
    EXPECT_EQ(Starting(lines, "Kilométrage"), 0u) << all;
    rt::tracelib::TraceFile trace;
    ASSERT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace));
    EXPECT_EQ(std::count_if(
                  trace.records.begin(), trace.records.end(),
                  [](const rt::tracelib::TraceRecord& r) { return r.level == 2 && r.code == 18 && r.text == "DEBUT"; }),
              1);
    const size_t start = Find(lines, "Début de l'enregistrement du graphique");
    ASSERT_NE(start, std::string::npos) << all;
    const size_t end = Find(lines, "Fin de l'enregistrement du graphique", start);
    ASSERT_NE(end, std::string::npos) << all;
    EXPECT_NE(Find(lines, "Enregistrement du graphique mémorisé", end), std::string::npos) << all;
}

// The trace's language chosen English on the complementary menu, then the session ended by the
// menu's way back to the root menu, whose offer memorises its trace; a second session, the
// diagnosis road, to its end cell, whose list prints both: the running trace in French, the
// memorised one in English. The memorised trace's heading holds no DAM number: none was given.
TEST_F(TraceRecordsTest, AnEnglishTraceMemorisedPrintsInEnglishAndTheNextSessionInFrench) {
    TraceInEnglish();
    for (int i = 0; i < 8; ++i)
        Press(VK_UP);
    ChooseInMenu(2); // "Retour au menu principal."
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN); // the session's end: its trace memorised in slot 1
    Press(VK_F2);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    ReadMenu();
    for (int i = 0; i < 8; ++i)
        Press(VK_UP);
    ChooseInMenu(1);
    ConnectTheDemoVehicle();
    CheckTheInjectionCircuit();
    PressWhenOnTop<TEvMemoTrace>(VK_F8); // the running trace
    PrintTheDetailedTrace();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F8); // slot 1
    PrintTheDetailedTrace();
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    rt::tracelib::TraceFile memorised;
    Display().Do("read and quit", [&] {
        rt::tracelib::ReadTraceFile(rt::tracelib::MemorisedTracePath(1), memorised);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::vector<std::string> running = PrintedJob(0, 2), english = PrintedJob(1, 2);
    const std::string all = Joined(running) + "----\n" + Joined(english);
    EXPECT_GT(Starting(running, "Touche:"), 0u) << all;
    EXPECT_EQ(Starting(running, "Key:"), 0u) << all;
    EXPECT_EQ(KeyAfter(running, "Le voyant moteur est-il allumé"), "Touche: Oui.") << all;
    EXPECT_GT(Starting(english, "Key:"), 0u) << all;
    EXPECT_EQ(Starting(english, "Touche:"), 0u) << all;
    EXPECT_NE(Find(english, "Customer identification and trace language"), std::string::npos) << all;
    EXPECT_EQ(memorised.heading[TRH_LANGUE], "THESAUGB");
    EXPECT_EQ(memorised.heading.count(TRH_DAM), 0u) << memorised.heading[TRH_DAM];
    EXPECT_EQ(Starting(english, "Entry :"), 0u) << all;
}

// A session walked with the interface in French, the interface then switched to English: the
// session's print is in French throughout, its headings and keys with its screens' texts.
TEST_F(TraceRecordsTest, AFrenchSessionPrintsInFrenchOnceTheInterfaceIsEnglish) {
    WalkToTheMemorisedTraces();
    WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
    std::string french;
    Display().Do("the interface in English", [&french] {
        Path_File folders;
        french = SetDBZFileFullName(Path_File::PATH_DICO + "THESAUGB.DBZ");
    });
    PressWhenOnTop<TEvMemoTrace>(VK_F8); // the running trace
    PrintTheDetailedTrace();
    WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
    Display().Do("the interface back in French, and quit", [&french] {
        Path_File folders;
        SetDBZFileFullName(french.empty() ? Path_File::PATH_DICO + "THESAUFR.DBZ" : french);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::vector<std::string> lines = PrintedJob(0, 1);
    const std::string all = Joined(lines);
    EXPECT_EQ(KeyAfter(lines, "Branchez l'outil"), "Touche: Valider.") << all;
    EXPECT_EQ(KeyAfter(lines, "Le voyant moteur est-il allumé"), "Touche: Oui.") << all;
    EXPECT_EQ(Starting(lines, "Key:"), 0u) << all;
    EXPECT_EQ(Starting(lines, "Vehicle"), 0u) << all;
}

// The injection ECU's parameters, then its fault reading: the reading's screen prints as it said
// "Lecture des défauts du calculateur d'injection", and the parameters' heading prints once.
TEST_F(TraceRecordsTest, TheFaultReadingPrintsItsOwnScreenNotTheParametersAgain) {
    WalkToTheInjectionTree(1);
    PressWhenOnTop<TFenetreParam>(VK_F1);
    std::vector<std::string> lines;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm&) { lines = PrintedRunningTrace(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    const std::string all = Joined(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Mesure des paramètres du moteur"), 1) << all;
    const size_t faults = Find(lines, "Nombre de défauts : 4");
    ASSERT_NE(faults, std::string::npos) << all;
    EXPECT_NE(Find(lines, "Lecture des défauts du calculateur d'injection", faults), std::string::npos) << all;
}

// The welcome cell's complementary menu, before any vehicle was chosen: no session trace runs.
// "Imprimer la trace de la session" says so, prints nothing and steps back to its cell, never on
// to the cell that says the trace was sent.
TEST_F(TraceRecordsTest, WithNoTraceRunningThePrintCellSaysSoAndPrintsNothing) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    for (int i = 0; i < 7; ++i)
        Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    AnswerBox(VK_RETURN);
    bool sentShown = false;
    Display().WaitFor("the print cell again", [&sentShown] {
        sentShown = sentShown || UsualShown("La trace de la session est envoyée à l'impression.");
        return UsualShown("Imprimer la trace de la session") && screen::TopWindowAs<TT2KBoxWindow>() == nullptr;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_FALSE(sentShown);
    EXPECT_TRUE(Display().PrintJobs().empty());
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"Aucune trace de session en cours|"}));
}

} // namespace
