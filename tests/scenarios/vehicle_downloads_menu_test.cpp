// The FIAT and MMC vehicle downloads prepared by the remote service are reached from the
// complementary menu (F5) of the vehicle tree, where the technician finds the vehicle's other
// operations.
#include "walk.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class VehicleDownloadsMenuTest : public walk::DemoWalkTest {
protected:
    void Reach(int item, const std::string& first) {
        ToComplementaryItem(item);
        Display().WaitFor("the download tree", [first] { return UsualShown(first); });
        Display().Do("seen", [this, first] { m_Seen.push_back(first); });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        ASSERT_FALSE(m_Seen.empty());
        EXPECT_EQ(m_Seen.back(), first);
    }
};

TEST_F(VehicleDownloadsMenuTest, TheFiatDownloadIsAnItemOfTheComplementaryMenu) {
    Reach(11, "Téléchargement du calculateur FIAT depuis le service distant.");
}

// The FIAT download reads the airbag ECU's identification before the download, and says so: the
// texts of its reading name the ECU it reads, not another one.
TEST_F(VehicleDownloadsMenuTest, TheFiatDownloadSaysWhichEcuItReads) {
    std::string screen;
    ToComplementaryItem(11);
    SeeAndPress("Téléchargement du calculateur FIAT depuis le service distant.", VK_RETURN);
    // The reading's text stays under the VIN entry that the reading asks for.
    Display().WaitFor("the reading", [this] {
        return Display().ScreenText().find("Saisissez deux fois le VIN") != std::string::npos;
    });
    Display().Do("read the screen", [this, &screen] { screen = Display().ScreenText(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_NE(screen.find("Lecture de l'identification du calculateur d'airbag."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("servitude"), std::string::npos) << screen;
    const std::string trace = inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : "";
    EXPECT_EQ(trace.find("994012"), std::string::npos) << "the body-systems ECU's phrases are not this road's";
}

TEST_F(VehicleDownloadsMenuTest, TheMmcDownloadIsAnItemOfTheComplementaryMenu) {
    Reach(12, "Téléchargement du calculateur MMC depuis le service distant.");
}

} // namespace
