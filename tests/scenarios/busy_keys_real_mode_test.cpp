// Keys typed while the program works with the vehicle, in real mode on the fake driver: a key typed
// during a read reaches no later screen (the download's identification and its question wait for
// keys typed once they show; Enter typed during a live-parameter read does not leave them), and a
// read that never ends is left by the key that leaves the screen it runs under, the program going
// on in order.
#include "real_mode.h"

#include "forms/visubuffer.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using real_mode::kInjectionZone;

// The ECU of the download, as the results' test describes it; the reading of its flash zone takes
// two seconds.
const std::string kEcuToDownload = real_mode::EcuToDownload{.polls = 20}.Rules();

// The identification of the injection ECU's live parameters, read as often as asked.
std::string IdentificationReads() {
    return "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
           real_mode::Hex("FOURNISSEUR=Calorix\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                          "VERSION_LOGICIEL=NRC16C34 V2.1") +
           "\n";
}

class BusyKeysRealModeTest : public real_mode::RealModeTest {
protected:
    // The engine parameters' window on top.
    static TFenetreParam* EngineParameters() {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        return w && !w->getEcranParam().getParams().empty() &&
                       w->getEcranParam().getParams()[0].m_strIdentifiant == "REGIME"
                   ? w
                   : nullptr;
    }
    // The tree gone on to the fault reading, which the driver does not answer.
    void SeeTheFaultReadingThenQuit() {
        Display().WaitFor("the fault reading's message", [] {
            return screen::TopWindowAs<TFenetreParam>() == nullptr &&
                   screen::TopWindowAs<TStandardTextWindow>() != nullptr;
        });
        Display().Do("quit", [] { PostQuitMessage(0); });
    }
    void SeeThenQuit(const std::string& text) {
        Display().WaitFor("a usual cell with " + text, [text] { return UsualShown(text); });
        Display().Do("quit", [] { PostQuitMessage(0); });
    }
    int Reads(const std::string& first) const {
        int n = 0;
        for (const std::string& l : DriverLog())
            if (l.rfind("CalcExecFunc(", 0) == 0 && l.find(",MPM_LECTURE," + first) != std::string::npos) ++n;
        return n;
    }
};

// Enter then F3 typed while the download reads the ECU's flash zone: neither the ECU's identification nor the question
// "Corrections apportées" takes them; each waits for a key typed once it shows, and the download goes on to its
// ignition step.
TEST_F(BusyKeysRealModeTest, KeysTypedDuringTheDownloadsReadAnswerNeitherItsIdentificationNorItsQuestion) {
    Scenario(std::string(kInjectionZone) + kEcuToDownload);
    ToComplementaryItem(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    AnswerBox(VK_F4); // no Internet link: the file of the installation's download folder
    Display().WaitFor("the flash zone read", [this] { return DriverAsked("CalcExecFunc", "LECTUREZIFLASH"); });
    Press(VK_RETURN);
    Press(VK_F3);
    bool identificationWaited = false, questionWaited = false;
    Display().WaitFor("the ECU's identification", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
    Display().Idle(3000);
    Display().Do("the identification still there",
                 [&] { identificationWaited = screen::TopWindowAs<TFenetreParam>() != nullptr; });
    Press(VK_RETURN);
    Display().WaitFor("the question", [] { return TextScreenShowing("Corrections apportées") != nullptr; });
    Display().Idle(3000);
    Display().Do("the question still there",
                 [&] { questionWaited = TextScreenShowing("Corrections apportées") != nullptr; });
    Press(VK_F3);
    Display().WaitFor("the ignition step", [] { return TextScreenShowing("Coupez le contact") != nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(identificationWaited) << "the identification waited for a key typed once it showed";
    EXPECT_TRUE(questionWaited) << "the question waited for a key typed once it showed";
}

// Enter is not offered by the live parameters: typed during a read, it goes nowhere (the window
// stays, its values moving); F1 then leaves it for the fault reading.
TEST_F(BusyKeysRealModeTest, EnterTypedDuringALiveParameterReadDoesNotLeaveThem) {
    std::string reads = "rzvc_open : answer=1\n" + std::string(kInjectionZone) + IdentificationReads();
    for (int i = 0; i < 100; ++i)
        reads +=
            "once CalcExecFunc(*,MPM_LECTURE,REGIME*) : polls=3 text=REGIME=" + std::to_string(780 + 10 * i) + "\n";
    Scenario(reads);
    WalkToTheInjectionTree();
    int readsAtEnter = 0;
    bool stayed = false;
    Display().WaitFor("a read of the engine parameters", [this] { return Reads("REGIME") >= 2; });
    Display().Do("note the reads", [&] { readsAtEnter = Reads("REGIME"); });
    Press(VK_RETURN);
    Display().Idle(2000);
    Display().Do("the window still there",
                 [&] { stayed = EngineParameters() != nullptr && Reads("REGIME") > readsAtEnter + 1; });
    Press(VK_F1);
    SeeTheFaultReadingThenQuit();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(stayed) << "Enter typed during a read left the live parameters";
}

// F5, which stores the values on show, typed while a read of the engine parameters runs (two
// seconds a read): nothing is stored in the middle of the read; the values are stored once it ended.
TEST_F(BusyKeysRealModeTest, F5TypedDuringALiveParameterReadStoresOnceTheReadEnded) {
    std::string reads = "rzvc_open : answer=1\n" + std::string(kInjectionZone) + IdentificationReads();
    for (int i = 0; i < 20; ++i)
        reads +=
            "once CalcExecFunc(*,MPM_LECTURE,REGIME*) : polls=20 text=REGIME=" + std::to_string(780 + 10 * i) + "\n";
    Scenario(reads);
    WalkToTheInjectionTree();
    const auto stored = [] { return TEvVisuBufferTEP().EstMPM(1); };
    int readsAtF5 = 0, readsAtStore = 0;
    bool storedInTheRead = true;
    Display().WaitFor("a read of the engine parameters", [this] { return Reads("REGIME") >= 2; });
    Display().Do("note the reads", [&] { readsAtF5 = Reads("REGIME"); });
    Press(VK_F5);
    Display().Do("stored yet", [&] { storedInTheRead = stored() || Reads("REGIME") != readsAtF5; });
    Display().WaitFor("the values stored", stored);
    Display().Do("note the reads", [&] { readsAtStore = Reads("REGIME"); });
    PressWhenOnTop<TFenetreParam>(VK_F1);
    SeeTheFaultReadingThenQuit();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_FALSE(storedInTheRead) << "stored in the middle of the read";
    // Stored between that read and the next, which the program began before it next waited.
    EXPECT_EQ(readsAtStore, readsAtF5 + 1) << "stored once the read ended";
}

// The engine parameters' read never ends: F1, the key that leaves the window, leaves it at once,
// the read abandoned as the program's end abandons it; the tree goes on to the fault reading.
TEST_F(BusyKeysRealModeTest, ALiveParameterReadThatNeverEndsIsLeftByF1) {
    Scenario("rzvc_open : answer=1\n" + std::string(kInjectionZone) + IdentificationReads() +
             "CalcExecFunc(*,MPM_LECTURE,REGIME*) : never\n");
    WalkToTheInjectionTree();
    uint64_t pressedAt = 0, leftAt = 0;
    Display().Idle(2000);
    Display().Do("F1", [&] { pressedAt = rt::NowMs(); });
    Press(VK_F1);
    Display().WaitFor("the window left", [] { return screen::TopWindowAs<TFenetreParam>() == nullptr; });
    Display().Do("left", [&] { leftAt = rt::NowMs(); });
    SeeTheFaultReadingThenQuit();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_LT(leftAt - pressedAt, 1000u) << "left at once";
    EXPECT_NE(DebugOfRun().find("abandonnee : touche de sortie 112"), std::string::npos);
    int closed = 0;
    for (const std::string& l : DriverLog())
        if (l.rfind("CloseSessionParam(", 0) == 0) ++closed;
    EXPECT_EQ(closed, 2) << "each screen's parameter session is closed when it is left";
}

// The vehicle's session never closes while "Branchez l'outil" is on the screen (the vehicle's
// identification under way): Enter goes nowhere, and F1 or F7, the keys that leave that screen,
// leave the close at once, as the program's end leaves it; the identification goes on and the tree
// moves on to its next question.
TEST_F(BusyKeysRealModeTest, ASessionCloseThatNeverEndsIsLeftByTheConnectionScreensKeys) {
    for (const UINT key : {VK_F1, VK_F7}) {
        SCOPED_TRACE(key);
        Scenario("VehiculeClose : never\n");
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(1);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_RETURN);
        Display().WaitFor("the close asked",
                          [this] { return DriverLogText().find("VehiculeClose(") != std::string::npos; });
        Press(VK_RETURN);
        Display().Idle(3000);
        bool stillClosing = false;
        Display().Do("still closing", [&] { stillClosing = !UsualShown("Le voyant moteur est-il allumé"); });
        Press(key);
        SeeThenQuit("Le voyant moteur est-il allumé");
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_TRUE(stillClosing) << "Enter did not leave the close";
        EXPECT_NE(DebugOfRun().find("abandonnee : touche de sortie " + std::to_string(key)), std::string::npos);
        ResetForAnotherRun();
    }
}

} // namespace
