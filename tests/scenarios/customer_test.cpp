// The customer item of the demo's complementary menu, on the whole program: the technician fills
// the customer identification, which the session trace records label by label, then chooses the
// trace language.
#include "demo_program.h"

#include "assist/TEvSaisieIdClient.h"
#include "tracelib/tracelib.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>

namespace {

class CustomerTest : public demo_program::DemoProgramTest {};

TEST_F(CustomerTest, TheIdentificationReachesTheSessionTraceAndTheTraceLanguageIsChosen) {
    ToComplementaryItem(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    PressWhenOnTop<TEvSaisieIdClient>(VK_RIGHT); // a safety intervention
    Press(VK_DOWN);
    Press(VK_DOWN);
    Type("Bruit au ralenti");
    Press(VK_DOWN);
    Type("Capteur de cliquetis");
    Press(VK_DOWN);
    Type("Remplacement du capteur");
    Press(VK_DOWN);
    Press(VK_RIGHT); // repaired
    Press(VK_DOWN);
    Type("RAS");
    Press(VK_DOWN);
    Press(VK_RETURN);
    // The trace language: the English dictionary.
    PressWhenOnTop<TEvTraceLangue>(VK_DOWN);
    Press(VK_RETURN);
    std::string dico;
    Display().WaitFor("the trace language chosen", [] {
        return g_pMirvanApp && g_pMirvanApp->m_pEvMainWindow && !g_pMirvanApp->m_pEvMainWindow->m_sDicoName.empty();
    });
    rt::tracelib::TraceFile trace;
    bool traceRead = false;
    Display().Do("read and quit", [&] {
        dico = g_pMirvanApp->m_pEvMainWindow->m_sDicoName;
        traceRead = rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(dico, "THESAUGB");

    ASSERT_TRUE(traceRead) << rt::tracelib::RunningTracePath();
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& r : trace.records) {
        if (r.level != 3) continue;
        if (r.code == 37) rows.push_back({r.text, ""});
        if (r.code == 38 && !rows.empty()) rows.back().second = r.text;
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Intervention de sécurité", "1"},
        {"Véhicule en panne", "0"},
        {"Constatation", "Bruit au ralenti"},
        {"Cause diagnostiquée", "Capteur de cliquetis"},
        {"Remède apporté", "Remplacement du capteur"},
        {"Résultat", "1"},
        {"Remarque", "RAS"},
        {"Début de garantie", "31121900"},
    };
    EXPECT_EQ(rows, expected);
}

// The result row left as the form shows it ("3", not given): the session trace, and so the printed
// trace and its heading, say what the form showed.
TEST_F(CustomerTest, AResultLeftAsShownIsRecordedAsShown) {
    ToComplementaryItem(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    std::string shownResult;
    PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
    Press(VK_DOWN);
    Type("Bruit au ralenti");
    Press(VK_DOWN);
    Type("Capteur de cliquetis");
    Press(VK_DOWN);
    Type("Remplacement du capteur");
    Press(VK_DOWN);
    WhenOnTop<TEvSaisieIdClient>(
        [&](TEvSaisieIdClient& f) { shownResult = f.GetValeurLigne(TEvSaisieIdClient::RESULTAT); });
    Press(VK_DOWN); // the result row passed through untouched
    Type("RAS");
    Press(VK_DOWN);
    Press(VK_RETURN);
    PressWhenOnTop<TEvTraceLangue>(VK_F1);
    rt::tracelib::TraceFile trace;
    bool traceRead = false;
    Display().WaitFor("the customer in the trace", [] {
        rt::tracelib::TraceFile t;
        return rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), t) && t.heading.count(TRH_CLIENT + 8) != 0;
    });
    Display().Do("read and quit", [&] {
        traceRead = rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(shownResult, "3");
    ASSERT_TRUE(traceRead);
    std::string recorded = "<none>";
    for (size_t i = 0; i + 1 < trace.records.size(); ++i)
        if (trace.records[i].level == 3 && trace.records[i].code == 37 && trace.records[i].text == "Résultat" &&
            trace.records[i + 1].code == 38)
            recorded = trace.records[i + 1].text;
    EXPECT_EQ(recorded, shownResult);
    EXPECT_EQ(trace.heading[TRH_CLIENT + 8], shownResult);
}

// Enter on the customer's form before every line is filled: a box names the line wanted, the form
// stays with what was typed, and Enter takes it once whole.
TEST_F(CustomerTest, EnterBeforeEveryLineIsFilledNamesTheLineWanted) {
    ToComplementaryItem(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
    Press(VK_DOWN);
    Type("Bruit au ralenti");
    Press(VK_RETURN);
    AnswerBox(VK_RETURN);
    PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
    Type("Capteur de cliquetis");
    Press(VK_DOWN);
    Type("Remplacement du capteur");
    Press(VK_DOWN);
    Press(VK_DOWN);
    Type("RAS");
    Press(VK_RETURN);
    PressWhenOnTop<TEvTraceLangue>(VK_F1);
    Display().WaitFor("the customer in the trace", [] {
        rt::tracelib::TraceFile t;
        return rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), t) && t.heading.count(TRH_CLIENT + 8) != 0;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(m_Boxes,
              std::vector<std::string>{"Le formulaire n'est pas validé : la ligne « Cause diagnostiquée » est à remplir.|"});
}

} // namespace
