// The country cell of the demo's complementary menu, on the whole program: the technician walks
// into the vehicle tree, opens the complementary menu (F5), takes the mechanical preparation of the
// new vehicle and chooses the vehicle's country on the country screen; the choice reaches the
// context and the session trace.
#include "demo_program.h"

#include "tracelib/tracelib.h"
#include "tree/Contexte.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>

namespace {

class CountryTest : public demo_program::DemoProgramTest {};

TEST_F(CountryTest, TheTechnicianChoosesACountryAndItIsStored) {
    ToComplementaryItem(15);
    SeeAndPress("Préparation mécanique du véhicule neuf", VK_RETURN);
    std::vector<std::string> shown;
    WhenOnTop<TEvTraceLangue>([&shown](TEvTraceLangue& w) {
        for (int i = 0; i < w.Get_nb_item(); ++i)
            shown.push_back(w.GetItem(i) + "|" + w.GetSecond(i));
    });
    Press(VK_DOWN);
    Press(VK_RETURN);
    std::string pays;
    Display().WaitFor("the country on the context", [] {
        return g_pMirvanApp && !g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context->GetPays().empty();
    });
    rt::tracelib::TraceFile trace;
    bool traceRead = false;
    Display().Do("read the context and quit", [&] {
        pays = g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context->GetPays();
        traceRead = rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace);
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // Each country by its name, as the engine database's countries name it.
    EXPECT_EQ(shown, (std::vector<std::string>{"France|", "Belgique|"}));
    EXPECT_EQ(pays, "PAYSBE");
    // The session trace keeps the countries offered, then the one chosen.
    ASSERT_TRUE(traceRead) << rt::tracelib::RunningTracePath();
    std::vector<std::string> countries;
    for (const auto& r : trace.records)
        if (r.level == 3 && r.code == 110) countries.push_back(r.text);
    EXPECT_EQ(countries, (std::vector<std::string>{"PAYSFR", "PAYSBE", "PAYSBE"}));
}

} // namespace
