// Leaving the demo as a technician does: the program is started from the diagnostic desktop, so
// F7's question says that it ends the diagnosis and returns to the desktop, and F3 there ends the
// program with status 0, after offering to memorise the session's trace; F4 keeps it running.
#include "walk.h"

#include "runtime/instance_lock.h"
#include "runtime/profile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kQuestion = "Terminer le diagnostic et revenir au bureau de diagnostic ?|";

class LeavingTest : public walk::DemoWalkTest {};

TEST_F(LeavingTest, F7AsksWhetherToEndTheDiagnosisAndF3EndsTheProgram) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(0); // the vehicle type, which starts the session trace
    SeeAndPress("Véhicule de démonstration.", VK_F7);
    AnswerBox(VK_F4); // not now: the cell stays
    SeeAndPress("Véhicule de démonstration.", VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // the end of the session offers to memorise its trace
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{kQuestion, kQuestion}));
    EXPECT_EQ(rt::ProfileString("APPLICATION", "SORTIE", "<missing>", "C:\\TESK2000\\APLAUNCH.INI"), "TRUE");
    rt::FileLock probe;
    EXPECT_TRUE(probe.TryLock("rz2000.lock")) << "the lock is released";
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
