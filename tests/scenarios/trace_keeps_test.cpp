// What the session trace keeps and prints, on the whole program, read back from the print line by
// line and from the files:
// - a remark typed on the customer form and left with F1 is kept with the other rows;
// - each trace prints in the language it records: the one chosen for the running trace, and the
//   interface's for a trace that records none (the next session's), the customer form's labels
//   with them;
// - the memorised traces are deleted only once the technician said yes, and only those said;
// - "Imprimer la trace de la session" with no trace running tells it and does not go on to the
//   cell that says the trace was sent;
// - the battery-charge report's state and tester's code are in its trace and its print.
#include "demo_program.h"
#include "held_key.h"

#include "assist/TEvSaisieIdClient.h"
#include "forms/selection.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvVBat.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "runtime/paths.h"
#include "tracelib/tracelib.h"
#include "winlib/fichequalite.h"
#include "winlib/htmlwindow.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TraceKeepsTest : public demo_program::DemoProgramTest {
protected:
    // The lines of the print job `index`.
    std::vector<std::string> PrintedLines(size_t index = 0) {
        std::vector<std::string> lines;
        if (index >= Display().PrintJobs().size()) return lines;
        for (const rt::PrintedLine& line : Display().PrintJobs()[index].lines)
            lines.push_back(line.text);
        return lines;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Notes, under `name`, whether the deletion question stands and the memorised trace of slot 1
    // is kept.
    void NoteWhatStands(std::vector<std::string>& seen, const std::string& name) {
        Display().Do("what stands", [&seen, name] {
            const bool asked = screen::TopWindowAs<TT2KBoxWindow>() != nullptr;
            seen.push_back(name + (asked ? " asked" : " not asked") +
                           (rt::FileExists("TRACES\\traces1.xml") ? ", kept" : ", deleted"));
        });
    }
    // Leaves the memorised traces and the program, which ends in order.
    void LeaveTheTracesAndQuit() {
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        SeeAndPress("Contrôle terminé", VK_RETURN);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
    // The battery test with the ignition cut and the tester's result not received: its code typed
    // by hand and its verdict, "battery good", chosen.
    void TestTheBatteryByHand() {
        PressOn("Coupez le contact", VK_RETURN);
        PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
        PressOn("Branchez le testeur de batterie", VK_RETURN);
        PressOn("Lancez le test sur le testeur de batterie", VK_F4);
        PressOn("Le résultat du testeur n'a pas été reçu", VK_RETURN);
        WhenOnTop<CEvTestMidtronicsBatterie>([](CEvTestMidtronicsBatterie&) {});
        Type("abcdefg1234567");
        Press(VK_RETURN);
        Press(VK_SPACE);
        Press(VK_RETURN);
    }
    // The customer form of the complementary menu: a finding and a remark typed on their rows,
    // then F1 at once.
    void FillTheCustomerFormThenF1() {
        ToComplementaryItem(5);
        SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
        Press(VK_DOWN);
        Type("Bruit au ralenti");
        for (int i = 0; i < 4; ++i)
            Press(VK_DOWN);
        Type("RAS");
        Press(VK_F1);
    }
    // The customer rows of the running trace as (label, value), read when the program quits.
    static std::vector<std::pair<std::string, std::string>> CustomerRows(const rt::tracelib::TraceFile& trace) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& r : trace.records) {
            if (r.level != 3) continue;
            if (r.code == 37) rows.push_back({r.text, ""});
            if (r.code == 38 && !rows.empty()) rows.back().second = r.text;
        }
        return rows;
    }
};

// The remark typed on its row and F1 pressed at once: the form keeps it with the other rows, and
// the trace records it.
TEST_F(TraceKeepsTest, ARemarkTypedAndLeftWithF1IsKept) {
    FillTheCustomerFormThenF1();
    PressWhenOnTop<TEvTraceLangue>(VK_F1);
    Display().WaitFor("the customer in the trace", [] {
        rt::tracelib::TraceFile t;
        return rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), t) && t.heading.count(TRH_CLIENT + 9) != 0;
    });
    rt::tracelib::TraceFile trace;
    Display().Do("read and quit", [&] {
        rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    const auto rows = CustomerRows(trace);
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::make_pair(std::string("Remarque"), std::string("RAS"))),
              rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        std::make_pair(std::string("Constatation"), std::string("Bruit au ralenti"))),
              rows.end());
    EXPECT_EQ(trace.heading[TRH_CLIENT + 9], "RAS");
}

// English chosen as the running trace's language: the trace records it, and its print is in
// English, the customer form's labels with it, while the screens stay in French.
TEST_F(TraceKeepsTest, TheTracePrintsInTheLanguageItRecords) {
    FillTheCustomerFormThenF1();
    PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // the English dictionary
    Press(VK_RETURN);
    // The quality-sheet steps: one sheet stored, the list left.
    Display().WaitFor("the sheet's introduction", [] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
    });
    Press(VK_RETURN);
    // A sheet is stored with its description.
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
    for (int i = 0; i < 3; ++i)
        Press(VK_DOWN);
    Type("Ralenti instable");
    Press(VK_F2);
    PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
    SeeAndPress("Le client et la langue de la trace sont enregistrés", VK_RETURN);
    Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PrintTheDetailedTrace();
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    rt::tracelib::TraceFile trace;
    Display().Do("read and quit", [&] {
        rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(trace.heading[TRH_LANGUE], "THESAUGB");
    const std::vector<std::string> lines = PrintedLines();
    const std::string all = Joined(lines);
    auto starting = [&lines](const std::string& head) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_GT(starting("Key"), 0) << all;
    EXPECT_EQ(starting("Touche"), 0) << all;
    EXPECT_GT(starting("Finding"), 0) << all;
    EXPECT_GT(starting("Remark"), 0) << all;
    EXPECT_EQ(starting("Constatation"), 0) << all;
    EXPECT_EQ(starting("Remarque"), 0) << all;
}

// The memorised traces of the end-of-trace cell: two memorised, then F6 on the first and F5 each
// asked first; "no" deletes nothing, "yes" deletes the one said (its trace and its zip), then all.
TEST_F(TraceKeepsTest, ADeletionOfMemorisedTracesAsksFirstAndDeletesOnlyWhatItSays) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1
    WhenOnTop<TEvMemoTrace>([](TEvMemoTrace& w) {
        // The next copy stands for another session's, which takes no earlier copy's place.
        NoteRunningTraceMemorised(0);
        w.setTouches();
    });
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 2
    PressWhenOnTop<TEvMemoTrace>(VK_UP);
    std::vector<std::string> files;
    auto stored = [&files](const std::string& when) {
        return [&files, when] {
            std::string held = when + ":";
            for (const char* name :
                 {"TRACES\\traces1.xml", "TRACES\\traces1.zip", "TRACES\\traces2.xml", "TRACES\\traces2.zip"})
                if (rt::FileExists(name)) held += std::string(" ") + name;
            files.push_back(held);
        };
    };
    Press(VK_F6);
    AnswerBox(VK_F1); // no
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace&) { stored("F6 no")(); });
    Press(VK_F6);
    AnswerBox(VK_F3); // yes
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace&) { stored("F6 yes")(); });
    Press(VK_F5);
    AnswerBox(VK_F1);
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace&) { stored("F5 no")(); });
    Press(VK_F5);
    AnswerBox(VK_F3);
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace&) { stored("F5 yes")(); });
    Press(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(files, (std::vector<std::string>{
                         "F6 no: TRACES\\traces1.xml TRACES\\traces1.zip TRACES\\traces2.xml TRACES\\traces2.zip",
                         "F6 yes: TRACES\\traces2.xml TRACES\\traces2.zip",
                         "F5 no: TRACES\\traces2.xml TRACES\\traces2.zip", "F5 yes:"}));
    ASSERT_EQ(m_Boxes.size(), 4u);
    // The question names the trace it deletes: its date and its vehicle.
    EXPECT_EQ(m_Boxes[0].rfind("Supprimer la trace mémorisée sélectionnée ?|", 0), 0u) << m_Boxes[0];
    EXPECT_NE(m_Boxes[0].find(" - DEMO BERLINE|"), std::string::npos) << m_Boxes[0];
    EXPECT_EQ(m_Boxes[2], "Supprimer toutes les traces mémorisées ?|");
}

// Three traces memorised within one minute, for one vehicle, read alike but for their slot: the
// deletion question of each names its slot, and F3 on the second's deletes the second alone.
TEST_F(TraceKeepsTest, TheDeletionOfAMemorisedTraceNamesItsSlot) {
    WalkToTheMemorisedTraces();
    for (int slot = 1; slot <= 3; ++slot) {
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
    // On slot 3: F6 on it, then on slot 2, then on slot 1, each answered no.
    for (int slot = 3; slot >= 1; --slot) {
        if (slot < 3) PressWhenOnTop<TEvMemoTrace>(VK_UP);
        PressWhenOnTop<TEvMemoTrace>(VK_F6);
        AnswerBox(VK_F1);
    }
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    PressWhenOnTop<TEvMemoTrace>(VK_F6);
    AnswerBox(VK_F3);
    std::vector<std::string> kept;
    WhenOnTop<TEvMemoTrace>([&kept](TEvMemoTrace&) {
        for (const char* name : {"TRACES\\traces1.xml", "TRACES\\traces2.xml", "TRACES\\traces3.xml"})
            if (rt::FileExists(name)) kept.push_back(name);
    });
    Press(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_EQ(m_Boxes.size(), 4u) << ::testing::PrintToString(m_Boxes);
    // The same minute and vehicle, three slots.
    const std::string question = "Supprimer la trace mémorisée sélectionnée ?|";
    for (const auto& [box, slot] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 2}}) {
        const std::string& asked = m_Boxes[static_cast<size_t>(box)];
        ASSERT_EQ(asked.rfind(question, 0), 0u) << asked;
        const std::string named = asked.substr(question.size());
        EXPECT_EQ(named.rfind("Emplacement " + std::to_string(slot) + " : ", 0), 0u) << asked;
        EXPECT_NE(named.find(" - DEMO BERLINE|"), std::string::npos) << asked;
        // Past the slot, the traces read alike.
        auto pastTheSlot = [](const std::string& text) {
            const size_t at = text.find(" : ");
            return at == std::string::npos ? text : text.substr(at);
        };
        EXPECT_EQ(pastTheSlot(named), pastTheSlot(m_Boxes[0].substr(question.size()))) << asked;
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"TRACES\\traces1.xml", "TRACES\\traces3.xml"}));
}

// A key typed in the same burst as F6 or F5 on the memorised traces, 20 or 250 ms after it, answers
// no deletion question: the question stands a second later, and the memorised trace is kept.
TEST_F(TraceKeepsTest, AKeyTypedWithTheOneThatAsksAnswersNoDeletionQuestion) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1
    std::vector<std::string> seen;
    struct Burst {
        UINT key;
        uint64_t gapMs;
    };
    for (const Burst b : {Burst{VK_F6, 20}, Burst{VK_F6, 250}, Burst{VK_F5, 20}, Burst{VK_F5, 250}}) {
        const std::string name = (b.key == VK_F6 ? "F6 " : "F5 ") + std::to_string(b.gapMs);
        WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
        PressNow(b.key);
        Display().Idle(b.gapMs);
        PressNow(VK_F3);
        Display().Idle(1000);
        NoteWhatStands(seen, name);
        AnswerBox(VK_F1); // no
    }
    LeaveTheTracesAndQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"F6 20 asked, kept", "F6 250 asked, kept", "F5 20 asked, kept",
                                              "F5 250 asked, kept"}));
}

// F6 or F5 on the memorised traces, then F3 pressed 20 ms later and held down 1.5 s: the question
// stands, its repeats answering nothing, and the memorised trace is kept.
TEST_F(TraceKeepsTest, AHeldF3AnswersNoDeletionQuestion) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1
    std::vector<std::string> seen;
    for (const UINT key : {VK_F6, VK_F5}) {
        const std::string name = key == VK_F6 ? "F6" : "F5";
        WhenOnTop<TEvMemoTrace>([](TEvMemoTrace&) {});
        PressNow(key);
        Display().Idle(20);
        held_key::HoldNow(Display(), VK_F3, 1500);
        Display().Idle(200);
        NoteWhatStands(seen, name);
        AnswerBox(VK_F1); // no
    }
    LeaveTheTracesAndQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"F6 asked, kept", "F5 asked, kept"}));
}

// "Imprimer la trace de la session" left without printing (the print menu left with F1; the same
// holds when no trace runs and the technician is told so): nothing is printed and the walk steps
// back to the print cell rather than go on to the cell that says the trace was sent. Printed
// afterwards, the trace goes to the printer once and that cell says so.
TEST_F(TraceKeepsTest, ThePrintMenuLeftPrintsNothingAndSaysNothingSent) {
    ToComplementaryItem(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PressWhenOnTop<TT2KSelectionWindow>(VK_F1);
    size_t printedBefore = 99;
    bool sentShown = false;
    Display().WaitFor("the print cell again", [&sentShown] {
        sentShown = sentShown || UsualShown("La trace de la session est envoyée à l'impression.");
        return UsualShown("Imprimer la trace de la session") && screen::TopWindowAs<TT2KSelectionWindow>() == nullptr;
    });
    Display().Do("count the prints", [&] { printedBefore = Display().PrintJobs().size(); });
    Press(VK_RETURN);
    PrintTheDetailedTrace();
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(printedBefore, 0u);
    EXPECT_FALSE(sentShown);
    EXPECT_EQ(Display().PrintJobs().size(), 1u);
}

// The battery-charge report with the tester's code and its verdict "battery good" copied by hand:
// the trace keeps both, and the detailed print shows them under the battery test.
TEST_F(TraceKeepsTest, TheBatteryReportsStateAndTesterCodeArePrinted) {
    ToComplementaryItem(16);
    SeeAndPress("Rapport de charge de la batterie", VK_RETURN);
    TestTheBatteryByHand();
    Display().WaitFor("the report page",
                      [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); });
    Press(VK_RETURN);
    SeeAndPress("Fin du rapport de charge de la batterie", VK_RETURN);
    // The menu comes back on the battery report's item (16): up to the print item (7).
    Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    for (int i = 0; i < 9; ++i)
        Press(VK_UP);
    Press(VK_RETURN);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PrintTheDetailedTrace();
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    std::vector<std::string> lines;
    for (const std::string& line : PrintedLines())
        lines.push_back(Trimmed(line));
    const std::string all = Joined(lines);
    const auto test = std::find(lines.begin(), lines.end(), "Test de la batterie");
    ASSERT_NE(test, lines.end()) << all;
    // The tester's form as it was left, under its own words.
    const auto form = std::find(test, lines.end(), "Résultat du testeur de batterie");
    ASSERT_NE(form, lines.end()) << all;
    const std::vector<std::string> after(form + 1, std::min(form + 4, lines.end()));
    EXPECT_EQ(after, (std::vector<std::string>{"Code du test du testeur : ABCDEFG-1234567", "Batterie en bon état",
                                               "Touche: Valider."}))
        << all;
    EXPECT_EQ(all.find("État de charge"), std::string::npos) << "no screen had that label\n" << all;
}

// The preparation stepped back from the damage form with F1: the battery test's first screen and
// the identification form, each left with F1, print only their key; the values and the
// identification given on the first pass print once.
TEST_F(TraceKeepsTest, ThePreparationSteppedBackPrintsOnlyWhatWasShown) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(2);
    SeeAndPress("Préparation du véhicule neuf", VK_RETURN);
    WhenOnTop<TEvSaisieIdPVN>([](TEvSaisieIdPVN&) {});
    Type("12000");
    Press(VK_RETURN);
    Press(VK_RETURN);
    TestTheBatteryByHand();
    PressOn("Remettez le contact", VK_RETURN);
    PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    PressWhenOnTop<TEvSaisieDamage>(VK_F1);
    PressOn("Coupez le contact", VK_F1);
    PressWhenOnTop<TEvSaisieIdPVN>(VK_F1);
    SeeAndPress("Identification du véhicule", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    PrintTheDetailedTrace();
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    std::vector<std::string> lines;
    for (const std::string& line : PrintedLines())
        lines.push_back(Trimmed(line));
    const std::string all = Joined(lines);
    auto count = [&lines](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("Mode: Préparation du véhicule neuf"), 1) << all;
    EXPECT_EQ(count("Code du test du testeur : ABCDEFG-1234567"), 1) << all;
    EXPECT_EQ(count("Batterie en bon état"), 1) << all;
    // The battery test stepped back through: its heading, then its one screen, left with F1.
    const std::string heading = "Test de la batterie";
    std::vector<std::vector<std::string>> blocks;
    for (auto at = std::find(lines.begin(), lines.end(), heading); at != lines.end();
         at = std::find(at + 1, lines.end(), heading)) {
        std::vector<std::string> block;
        for (auto l = at + 1; l != lines.end() && !l->empty() && l->rfind("Touche", 0) != 0; ++l)
            block.push_back(*l);
        blocks.push_back(block);
    }
    ASSERT_EQ(blocks.size(), 2u) << all;
    EXPECT_EQ(blocks[1], std::vector<std::string>{}) << all;
    const auto second = std::find(std::find(lines.begin(), lines.end(), heading) + 1, lines.end(), heading);
    ASSERT_GT(lines.end() - second, 4) << all;
    EXPECT_EQ(std::vector<std::string>(second + 2, second + 4),
              (std::vector<std::string>{"Coupez le contact.", "Touche: Retour à l'écran précédent."}))
        << all;
}

} // namespace
