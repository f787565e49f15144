// The download's own windows in real mode, each request of the driver lasting 150 ms: shorter than
// the moment a lone read says its wait, so that a step made of quick exchanges is said only when the
// screen says it from the step's start. At each step of the download that works with the vehicle
// (its reads, its questions to the ECU, a supply test between two screens, its write), the screen
// on top says the wait within a fifth of a second of the step's first request and its bar holds only
// what the step takes: the read's way out, or no key for the write.
#include "real_mode.h"
#include "step_wait.h"

#include "measure/TFenetreParam.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class DownloadStepWaitTest : public real_mode::RealModeTest {};

TEST_F(DownloadStepWaitTest, EachStepThatWorksWithTheVehicleSaysItsWaitAndOffersOnlyWhatItTakes) {
    Scenario(std::string(real_mode::kInjectionZone) + kVersionCheckedDownload + "delay 150\n");
    // The steps in the walk's order; the download's waiting window says "Veuillez patienter.".
    step_wait::Watch watch(
        Display(),
        {
            {"the flash zone's read", "CalcExecFunc(", ",LECTUREZIFLASH)"},
            {"the identity's read", "CalcGetInfo(", ",4,)"},
            {"the question whether the ECU is a secure one", "CalcExecFunc(", ",ESTSECURITAIRE)"},
            {"the question whether the ignition must be cut", "CalcExecFunc(", ",COUPERCONTACT)"},
            {"the supply test before the supply's screen", "Test_Tension_Plus_APC(", ""},
            {"the download's write", "CalcExecFunc(", ",TELECH_ECU_VIERGE,", true, "Veuillez patienter."},
            {"the question of the ignition's cycle", "CalcExecFunc(", ",AFFICH_COUP_APC)"},
            {"the flash zone read again", "CalcExecFunc(", ",LECTUREZIFLASH)"},
            {"the identity read again", "CalcGetInfo(", ",5,)"},
        },
        [this] { return DriverLog(); });
    ToComplementaryItem(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    AnswerBox(VK_F4); // no Internet link: the installation's download folder
    watch.SeeTheNextStep();
    watch.SeeTheNextStep();
    watch.SeeTheNextStep();
    PressWhenOnTop<TFenetreParam>(VK_RETURN); // the ECU's identification
    SeeScreen("Corrections apportées", 0);
    Display().Idle(rt::win::kKeyGuardMs); // the question takes no key at once
    Press(VK_F3);
    watch.SeeTheNextStep();
    watch.SeeTheNextStep();
    SeeScreen("Coupez le contact", 0);
    Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
    watch.SeeTheNextStep();
    SeeScreen("Mettez le contact", 0);
    Display().Do("switch the ignition on", [this] { std::filesystem::remove(inst.Root() + "/apc_off"); });
    watch.SeeTheNextStep();
    SeeScreen("Coupez le contact", VK_RETURN);
    SeeScreen("00:01", 0);
    SeeScreen("Remettez le contact", VK_RETURN);
    watch.SeeTheNextStep();
    watch.SeeTheNextStep();
    PressWhenOnTop<TFenetreParam>(VK_RETURN); // the identification before and after
    SeeScreen("Téléchargement réussi", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
    watch.ExpectEachStepSaidItsWait();
}

} // namespace
