// The assistance-exchange item of the demo's complementary menu, on the whole program: the cell's
// request carries the exchange flag (the vehicle type and serial number are known), so the main
// window hands it to the exchange launcher. The demo installs no launcher program: its message
// shows and no exchange file stays. With a launcher, it gets the exchange file of the vehicle.
#include "demo_program.h"

#include "runtime/paths.h"
#include "runtime/process.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class AssistanceExchangeTest : public demo_program::DemoProgramTest {
protected:
    void ToTheExchange() {
        ToComplementaryItem(10);
        SeeAndPress("L'échange avec l'assistance transmet la trace de la session", VK_RETURN);
    }
    void QuitAtTheEnd() {
        SeeAndPress("Fin de l'échange avec l'assistance", VK_RETURN);
        Display().Do("quit", [] { PostQuitMessage(0); });
    }
};

TEST_F(AssistanceExchangeTest, WithoutItsLauncherTheMessageShowsAndNoExchangeFileStays) {
    ToTheExchange();
    std::string shown;
    WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
    Press(VK_RETURN);
    QuitAtTheEnd();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(shown, "Le programme d'échange avec l'assistance ne peut pas démarrer.");
    EXPECT_FALSE(inst.Exists("C/TESK2000/oska0000.xml"));
    EXPECT_FALSE(inst.Exists("C/TESK2000/oska0000.zip"));
    EXPECT_FALSE(inst.Exists("TRACES/TraceTXT.TXT"));
}

TEST_F(AssistanceExchangeTest, TheLauncherGetsTheExchangeFileOfTheVehicle) {
    inst.WriteSetup(inst.ReadFile("setup.ini") + "QUORBEX=EXE\\launcher.sh\n");
    inst.WriteFile("EXE/launcher.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n");
    ASSERT_EQ(::chmod((inst.Root() + "/EXE/launcher.sh").c_str(), 0755), 0);
    inst.WriteFile("DATA/NAME/INFOPDV.INI", "[INFOPDV]\r\nPays=FR\r\nLangue=FR\r\n");
    ToTheExchange();
    QuitAtTheEnd();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_GT(rt::LastStartedProcess(), 0);
    EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
    EXPECT_EQ(inst.ReadFile("args.txt"), rt::RealPath("C:\\TESK2000\\oska0000.xml") + "\n");
    const std::string xml = inst.ReadFile("C/TESK2000/oska0000.xml");
    for (const char* parameter : {
             "<Name>CONTEXT</Name>\r\n\t\t\t\t<Value>quorbex</Value>",
             "<Name>VEH_TYPE</Name>\r\n\t\t\t\t<Value>DEMO-IMA</Value>",
             "<Name>VEH_VIN</Name>\r\n\t\t\t\t<Value></Value>", // no VIN read yet
             "<Name>VEH_DAM</Name>\r\n\t\t\t\t<Value>123456</Value>",
         })
        EXPECT_NE(xml.find(parameter), std::string::npos) << parameter << "\n" << xml;
    EXPECT_NE(xml.find("<Value>" + rt::RealPath("C:\\TESK2000\\oska0000.zip") + "</Value>"), std::string::npos);
    std::string zip;
    ASSERT_TRUE(rt::ReadWholeFile("C:\\TESK2000\\oska0000.zip", zip));
    EXPECT_NE(zip.find("TraceS0.xml"), std::string::npos);
}

} // namespace
