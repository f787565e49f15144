// The downloads of the injection ECU from the complementary menu (F5), on the whole program in
// simulated mode, each run to its result: the download into a blank ECU (its file fetched by the
// remote service, then the blank-ECU download that the standard automaton performs on a vehicle),
// and the download with a check of the ECU's version (the VIN typed twice, the remote service,
// then the download that the reworked automaton performs on a vehicle). TCHGT.INI answers both.
#include "walk.h"

#include "cards/IdCard.h"
#include "remote/stcsimu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kVin = "VF7ZKBERL00000001";

class EcuDownloadsMenuTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        StcSimu::Effacer();
    }
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }

    // Waits for the result cell, notes it and checks that the program still runs, then quits.
    void ResultThenQuit(const std::string& result) {
        Display().WaitFor("the result " + result, [result] { return UsualShown(result); });
        Display().Do("seen the result and quit", [this, result] {
            m_Seen.push_back(result);
            m_bRunning = Main() != nullptr && g_pMirvanApp != nullptr;
            PostQuitMessage(0);
        });
    }

    static bool Asked(const std::string& call) {
        const auto& calls = StcSimu::Journal();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    bool m_bRunning = false;
};

TEST_F(EcuDownloadsMenuTest, TheBlankEcuIsDownloadedFromTheComplementaryMenu) {
    ToComplementaryItem(13);
    SeeAndPress("Téléchargement d'un calculateur d'injection vierge.", VK_RETURN);
    // The ECU's identification is read, its file fetched, then the download answers: the YES branch.
    ResultThenQuit("Le calculateur vierge est téléchargé.");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(m_bRunning);
    ASSERT_FALSE(m_Seen.empty());
    EXPECT_EQ(m_Seen.back(), "Le calculateur vierge est téléchargé.");
    // The file of the blank ECU was asked of the remote service.
    EXPECT_TRUE(Asked("CDisplayCalcViergeProcess::execute(VF|)")) << ::testing::PrintToString(StcSimu::Journal());
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::displayTchgtFileDownload ==> END"), std::string::npos);
    EXPECT_NE(debug.find("Action_React::React_To_TchgtCalc"), std::string::npos);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

TEST_F(EcuDownloadsMenuTest, TheInjectionEcuIsDownloadedAfterItsVersionCheckFromTheComplementaryMenu) {
    ToComplementaryItem(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    // The identity read; the tool's Internet link is there (F3), the VIN typed twice, the connection
    // screen passing on the workshop PC and the remote service preparing the file; the download
    // answers: the YES branch.
    AnswerBox(VK_F3);
    EnterTheVinTwice(kVin);
    ResultThenQuit("Le calculateur d'injection est téléchargé.");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(m_bRunning);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("La liaison Internet de l'outil est-elle branchée ?"), std::string::npos) << m_Boxes[0];
    ASSERT_FALSE(m_Seen.empty());
    EXPECT_EQ(m_Seen.back(), "Le calculateur d'injection est téléchargé.");
    EXPECT_TRUE(Asked(std::string("CTeledistribution::execute(") + kVin + ")"))
        << ::testing::PrintToString(StcSimu::Journal());
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::DisplayAccesInternet => End"), std::string::npos);
    EXPECT_NE(debug.find("Action_React::React_To_TelechargementCalc"), std::string::npos);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
