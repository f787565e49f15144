/*
 * Follows an Exec holder through its life: empty when new, partly emptied by Clear, and released
 * as a whole when destroyed. The Clear and destruction tests both start from a holder filled by
 * one shared helper, so they work on the same payloads and flags. The last test leaves the holder
 * aside and takes a ClearDef, whose outcome flag picks the text list to show, through copying,
 * assignment and printing.
 */
#include "tree/Exec.h"

#include "cards/LectPar.h"
#include "cards/LectureZi.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/UsualDisplay.h"
#include "cards/cLectureDefauts.h"
#include "tree/MesureAutonome.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Lines(const ListString& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        out.push_back(*list[i]);
    return out;
}

// A holder with one payload of every kind.
void FillEveryPayload(Exec& exec) {
    // ZiPushed, IsTelecodageAuto and IsTchgtCalcDistance are set by hand beside their payloads,
    // since storing into a unique_ptr member changes no other field. Without them the flag checks
    // after Clear could not tell a kept flag from one that was never set.
    exec.LectureDefauts = std::make_unique<cLectureDefauts>();
    exec.LectureZi = std::make_unique<LectureZi>();
    exec.ZiPushed = 1;
    exec.LectureZiFlash = std::make_unique<LectureZiFlash>();
    exec.EffDef = std::make_unique<ClearDef>();
    exec.LectPar = std::make_unique<LectPar>();
    exec.TestAct = std::make_unique<TestAct>();
    exec.EnvTelecodage = std::make_unique<EnvTelecodage>();
    exec.TestGlobal = std::make_unique<TestGlobal>();
    exec.TestGlobalPVN = std::make_unique<TestGlobal>();
    exec.Identification = std::make_unique<Identification>(ListString(), ListString(), ListString());
    exec.TelecodageAuto = std::make_unique<TelecodageAuto>();
    exec.IsTelecodageAuto = 1;
    exec.TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
    exec.IsTchgtCalcDistance = 1;
    exec.MesuAutonome = std::make_unique<MesureAutonome>();
    exec.ExecFuncAppli = std::make_unique<ExecFuncAppli>(2);
}
} // namespace

TEST(ExecTest, ANewHolderIsEmpty) {
    const Exec exec;
    EXPECT_FALSE(exec.LectureDefauts || exec.LectureZi || exec.LectureZiFlash || exec.EffDef || exec.LectPar ||
                 exec.TestAct || exec.EnvTelecodage || exec.TestGlobal || exec.TestGlobalPVN || exec.Identification ||
                 exec.TelecodageAuto || exec.TchgtCalcDistance || exec.MesuAutonome || exec.ExecFuncAppli);
    EXPECT_EQ(exec.ZiPushed, 0);
    EXPECT_EQ(exec.IsTelecodageAuto, 0);
    EXPECT_EQ(exec.IsTchgtCalcDistance, 0);
}

TEST(ExecTest, ClearKeepsTheCodingAndDownloadPayloadsForALaterBlock) {
    Exec exec;
    FillEveryPayload(exec);
    exec.TelecodageAuto->m_sVIN = "VF1";
    // The address is kept to show that Clear leaves this very object in place; a fresh replacement
    // would also be non-null and would go unnoticed.
    const TelechargementCalcDistance* download = exec.TchgtCalcDistance.get();

    exec.Clear();
    EXPECT_FALSE(exec.LectureDefauts || exec.LectureZi || exec.LectureZiFlash || exec.EffDef || exec.LectPar ||
                 exec.TestAct || exec.EnvTelecodage || exec.TestGlobal || exec.TestGlobalPVN || exec.Identification ||
                 exec.MesuAutonome || exec.ExecFuncAppli);
    // An ASSERT, because the next line dereferences the pointer and would crash on null.
    ASSERT_TRUE(exec.TelecodageAuto);
    EXPECT_EQ(exec.TelecodageAuto->m_sVIN, "VF1");
    EXPECT_EQ(exec.IsTelecodageAuto, 1);
    EXPECT_EQ(exec.TchgtCalcDistance.get(), download);
    EXPECT_EQ(exec.IsTchgtCalcDistance, 1);
    EXPECT_EQ(exec.ZiPushed, 1) << "the back step still pops the zone element";

    // Clearing twice checks that the coding payload does not merely survive the first call.
    exec.Clear();
    EXPECT_TRUE(exec.TelecodageAuto);
}

TEST(ExecTest, DestroyingAFullHolderFreesEachPayloadOnce) {
    // The sanitizers report a payload freed twice or never.
    auto exec = std::make_unique<Exec>();
    FillEveryPayload(*exec);
    // The holder's destructor runs here.
    exec.reset();
}

TEST(ClearDefTest, TextsByOutcomeCopiesAndPrint) {
    ClearDef clear;
    clear.m_Ok.Add("Défauts effacés");
    clear.m_NotOk.Add("Effacement impossible");
    clear.m_NotOk.Add("Recommencez");
    // The flag starts at 0, which makes GetListe return the two lines of m_NotOk; set to 1 below,
    // it returns the single line of m_Ok.
    EXPECT_EQ(clear.m_iEffacement, 0);
    EXPECT_EQ(Lines(clear.GetListe()), (std::vector<std::string>{"Effacement impossible", "Recommencez"}));

    clear.m_iEffacement = 1;
    EXPECT_EQ(Lines(clear.GetListe()), std::vector<std::string>{"Défauts effacés"});

    ClearDef copy(clear);
    // Added after the copy was made: the copy still lists one line, so the two objects do not
    // share their lists.
    clear.m_Ok.Add("ajout");
    EXPECT_EQ(copy.m_iEffacement, 1);
    EXPECT_EQ(Lines(copy.GetListe()), std::vector<std::string>{"Défauts effacés"});
    ClearDef assigned;
    assigned = copy;
    EXPECT_EQ(Lines(assigned.m_NotOk), Lines(clear.m_NotOk));

    std::ostringstream os;
    assigned.Print(os);
    // Print ignores the outcome flag: it is 1 here, yet the m_NotOk lines follow those of m_Ok.
    // The line "ajout" is absent because the assignment came from the copy.
    EXPECT_EQ(os.str(), "Défauts effacés\nEffacement impossible\nRecommencez\n");
}
