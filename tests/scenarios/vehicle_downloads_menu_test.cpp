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

TEST_F(VehicleDownloadsMenuTest, TheMmcDownloadIsAnItemOfTheComplementaryMenu) {
    Reach(12, "Téléchargement du calculateur MMC depuis le service distant.");
}

} // namespace
