// The remote-services road from the root menu, in simulated and in real mode: the cells the walk
// passes unseen (the information screen, the over-equipment before fitting) are passed unseen
// backward too, so that F1, shown on the screen after them, goes back; and in real mode the
// interface's connection box says what it asks in its own words.
#include "real_mode.h"

#include "forms/dialogs.h"
#include "runtime/process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kWelcome = "Bienvenue dans la démonstration de l'outil de diagnostic.";
constexpr const char* kServices = "Services à distance du constructeur.";
constexpr const char* kPassed = "Écran d'information et suréquipement passés.";
constexpr const char* kEnd = "Fin des services à distance.";

enum class Mode { Simulated, Real };

// The Internet link's browser: a script that writes the address it got.
void InstallTheBrowser(const TestInstallation& inst) {
    inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" > opened.txt\n");
    ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
    std::string setup = inst.ReadFile("setup.ini");
    const size_t at = setup.find("NAVIGATEUR=xdg-open");
    ASSERT_NE(at, std::string::npos);
    setup.replace(at, std::string("NAVIGATEUR=xdg-open").size(), "NAVIGATEUR=EXE\\browser.sh");
    inst.WriteFile("setup.ini", setup);
}

class RemoteServicesRoadTest : public demo_program::DemoProgramTest, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        demo_program::DemoProgramTest::SetUp();
        InstallTheBrowser(inst);
        if (GetParam() == Mode::Real) {
            real_mode::InstallTheFakeDriver(inst);
            inst.WriteFile("driver.scn", "");
        }
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        demo_program::DemoProgramTest::TearDown();
    }

    // From the welcome cell to the remote services' first cell, by the root menu's item.
    void ToTheRemoteServices() { ChooseInRootMenu("Services à distance."); }
};

// F1 on the screen after the information screen and the over-equipment goes back to the cell
// before them; from the end of the services F1 comes back to that screen, and F1 again goes back.
TEST_P(RemoteServicesRoadTest, F1GoesBackPastTheCellsPassedUnseen) {
    ToTheRemoteServices();
    SeeAndPress(kServices, VK_RETURN);
    SeeAndPress(kPassed, VK_F1);
    SeeAndPress(kServices, VK_RETURN);
    SeeAndPress(kPassed, VK_RETURN);
    SeeAndPress(kEnd, VK_F1);
    SeeAndPress(kPassed, VK_F1);
    Display().WaitFor("the services' first cell", [] { return UsualShown(kServices); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{kWelcome, kServices, kPassed, kServices, kPassed, kEnd, kPassed}));
    rt::WaitProcess(rt::LastStartedProcess());
}

INSTANTIATE_TEST_SUITE_P(Modes, RemoteServicesRoadTest, ::testing::Values(Mode::Simulated, Mode::Real),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::Simulated ? "Simulated" : "Real";
                         });

class InterfaceBoxTest : public real_mode::RealModeTest {};

// The interface does not answer the global test's opening: the box that asks for it has its title and
// says what to check, the interface named; Enter tries again and the test goes on.
TEST_F(InterfaceBoxTest, TheConnectionBoxSaysWhatToCheck) {
    // The interface answers at the start (its check), then fails the test's first opening.
    Scenario("once OpenSession : when=unplugged state=0 general=3 com=7\n");
    SeeAndPress(kWelcome, VK_RETURN);
    ChooseInMenu(3);
    Display().Do("the interface unplugged", [this] { inst.WriteFile("unplugged", ""); });
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    std::string title;
    std::vector<std::string> lines;
    Display().WaitFor("the connection box", [] { return GetDialogue5() != nullptr; });
    Display().Do("read the box", [&title, &lines] {
        auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue5());
        ASSERT_NE(box, nullptr);
        title = box->GetTitle();
        lines = box->Lines();
    });
    Press(VK_RETURN);
    Display().WaitFor("the box gone, the interface open", [this] {
        const std::vector<std::string> log = DriverLog();
        return GetDialogue5() == nullptr && std::count_if(log.begin(), log.end(), [](const std::string& l) {
                                                return l.rfind("OpenSession(", 0) == 0;
                                            }) >= 2;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(title, "Connexion");
    std::string text;
    for (const std::string& line : lines)
        text += line + "|";
    for (const char* said : {"Le boîtier Brenvik Sorbel Interface ne répond pas.",
                             "- Vérifiez que le boîtier Brenvik Sorbel Interface est branché sur la prise de "
                             "diagnostic du véhicule.",
                             "- Vérifiez que le boîtier Brenvik Sorbel Interface est relié à l'ordinateur et sous "
                             "tension.",
                             "Appuyez sur Entrée pour essayer à nouveau."})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
}

} // namespace

namespace {

class RemoteDownloadRealModeTest : public real_mode::RealModeTest {
protected:
    void SetUp() override {
        real_mode::RealModeTest::SetUp();
        InstallTheBrowser(inst);
    }
};

// In real mode the remote download of a road that chose no ECU reads nothing from the vehicle and
// says so: Enter goes on as the download not done, and the road ends.
TEST_F(RemoteDownloadRealModeTest, ARoadWithoutAnEcuSaysSoAndGoesOnToItsEnd) {
    SeeAndPress(kWelcome, VK_RETURN);
    Display().WaitFor("a menu", [] { return MenuShown(); });
    Display().Do("choose the remote services", [] {
        for (int i = 0; i < Main()->m_pListBox->GetCount(); ++i) {
            std::string text;
            Main()->m_pListBox->GetString(text, i);
            if (text == "Services à distance.") Main()->m_pListBox->SetSelIndex(i);
        }
    });
    Press(VK_RETURN);
    SeeAndPress(kServices, VK_RETURN);
    SeeAndPress(kPassed, VK_RETURN);
    SeeAndPress(kEnd, VK_RETURN);
    std::string told;
    Display().WaitFor("what the download did", [this, &told] {
        const std::string text = Display().ScreenText();
        if (text.find("Aucun calculateur n'a été choisi sur ce parcours.") == std::string::npos) return false;
        told = text;
        return true;
    });
    Press(VK_RETURN);
    SeeAndPress("Téléchargement du calculateur non effectué", VK_RETURN);
    // Without an ECU the automatic coding has no references to read either, and says so.
    Display().WaitFor("what the coding did", [this] {
        return Display().ScreenText().find("Les références du calculateur n'ont pas pu être lues.") !=
               std::string::npos;
    });
    Press(VK_RETURN);
    Display().WaitFor("the end of the services", [] { return UsualShown("Les services à distance sont terminés"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
    EXPECT_NE(told.find("Téléchargement non effectué."), std::string::npos) << told;
    EXPECT_EQ(told.find("Erreur de communication"), std::string::npos) << told;
    EXPECT_NE(told.find("Entrée"), std::string::npos) << told;
    EXPECT_NE(told.find("F1"), std::string::npos) << told;
    EXPECT_FALSE(DriverAsked("CalcOpen", "ALL")) << DriverLogText();
    rt::WaitProcess(rt::LastStartedProcess());
}

} // namespace
