// What the technician is told in real mode when the driver's answers leave the tree nothing to
// show: an ECU the gearbox's reading does not recognise is named as the gearbox.
#include "real_mode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class RealModeMessagesTest : public real_mode::RealModeTest {
protected:
    void ToTheGearboxJournal() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(4);
        SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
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

} // namespace
