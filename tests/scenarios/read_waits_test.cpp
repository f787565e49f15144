// The reads of the vehicle under the program's own screens (a download's, a coding's), in real mode
// on the fake driver taking its time: each read says that it waits for the vehicle and offers F1,
// which leaves that read and nothing after it; the keys typed meanwhile answer no question that
// leads to a write; and no operation runs beside one that was left.
#include "real_mode.h"

#include "forms/t2kwindow.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using real_mode::kEcuInterfaceBuffer;
using real_mode::kInjectionZone;

// The ECU of the download, as the results' test describes it, its edition the same at every read.
const std::string kEcuToDownload = real_mode::EcuToDownload{.newEdition = false}.Rules();

// The identification of the injection ECU's live parameters.
const std::string kIdentificationReads =
    "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
    real_mode::Hex("FOURNISSEUR=Calorix\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\nVERSION_LOGICIEL=NRC16") +
    "\n";

const char* const kDownloadCell = "Téléchargement du calculateur d'injection avec contrôle de sa version.";
const char* const kQuestion = "Corrections apportées";

class ReadWaitsTest : public real_mode::RealModeTest {
protected:
    // The screen the keys go to (the window with the focus or its first screen parent).
    static TT2KWindow* ScreenWithTheKeys() {
        for (HWND h = rt::win::KeyTarget(); h; h = ::GetParent(h))
            if (auto* w = dynamic_cast<TT2KWindow*>(TWindow::FromHandle(h))) return w;
        return nullptr;
    }
    // That screen says that it waits for the vehicle's answer and offers F1 alone, to leave the read.
    static bool ReadWaitShown() {
        TT2KWindow* w = ScreenWithTheKeys();
        if (!w || w->GetHelpText() != "Attente de la réponse du véhicule. Veuillez patienter.") return false;
        std::vector<std::string> keys;
        for (int i = 0; i <= TT2KWindow::kEnterPosition; ++i)
            if (std::string text = w->GetKeyText(i); !text.empty()) keys.push_back(text);
        return keys == std::vector<std::string>{"F1 Interrompre la lecture"};
    }
    int Count(const std::string& start) const {
        int n = 0;
        for (const std::string& l : DriverLog())
            if (l.rfind(start, 0) == 0) ++n;
        return n;
    }
    // How many times the driver was asked for that operation naming that function or item.
    int Asked(const std::string& operation, const std::string& name) const {
        int n = 0;
        for (const std::string& l : DriverLog())
            if (l.rfind(operation + "(", 0) == 0 && l.find("," + name) != std::string::npos) ++n;
        return n;
    }
    // The driver was never asked anything beside an operation still under way.
    void ExpectNoOverlap(const std::string& what) const {
        EXPECT_EQ(Count("overlap "), 0) << what << "\n" << DriverLogText();
    }
    // The rules the demo ships, which answer every road.
    void ToTheDownload() {
        ToComplementaryItem(14);
        SeeAndPress(kDownloadCell, VK_RETURN);
        AnswerBox(VK_F4); // no Internet link: the file of the installation's download folder
    }
    // The writes asked of the driver: the ignition's cut and the downloads.
    int Writes() const {
        int n = 0;
        for (const std::string& l : DriverLog())
            if (l.rfind("CalcExecFunc(", 0) == 0 &&
                (l.find(",COUPERCONTACT") != std::string::npos || l.find(",TELECH") != std::string::npos))
                ++n;
        return n;
    }
    // From the complementary menu to the download's question of its corrections, answered F3.
    void ToTheDownloadsStart() {
        ToTheDownload();
        PressWhenOnTop<TFenetreParam>(VK_RETURN);
        Display().WaitFor("the question", [] { return TextScreenShowing(kQuestion) != nullptr; });
        Press(VK_F3);
    }
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
};

// A driver that takes two seconds an operation: F3 and Enter typed during the download's reads
// (its flash zone, its software, whether it is secure) start no download and answer neither its
// identification nor its question, which says what F3 does; each read says that it waits, with F1.
// Nor does F3 typed just after the Enter that leaves the identification, while the program looks
// for the corrections: it comes before anyone could read the question.
TEST_F(ReadWaitsTest, KeysTypedDuringTheSlowDownloadsReadsStartNothing) {
    Scenario(std::string("delay 2000\n") + kInjectionZone + kEcuToDownload);
    ToTheDownload();
    std::vector<std::string> waitsSeen;
    for (const char* read : {"LECTUREZIFLASH", "ESTSECURITAIRE"}) {
        Display().WaitFor(std::string("the read ") + read, [this, read] { return DriverAsked("CalcExecFunc", read); });
        Display().WaitFor("its wait on the screen", [] { return ReadWaitShown(); });
        Display().Do("seen", [&waitsSeen, read] { waitsSeen.push_back(read); });
        Press(VK_F3);
        Press(VK_RETURN);
    }
    bool identificationWaited = false, questionWaited = false, downloadStarted = true;
    Display().WaitFor("the ECU's identification", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
    Display().Idle(3000);
    Display().Do("the identification still there",
                 [&] { identificationWaited = screen::TopWindowAs<TFenetreParam>() != nullptr; });
    Press(VK_RETURN);
    Display().Idle(20);
    PressNow(VK_F3);
    Display().WaitFor("the question", [] { return TextScreenShowing(kQuestion) != nullptr; });
    Display().Idle(3000);
    Display().Do("the question still there", [&] {
        questionWaited = TextScreenShowing(kQuestion) != nullptr;
        downloadStarted = DriverAsked("CalcExecFunc", "COUPERCONTACT");
    });
    Press(VK_F3);
    Display().WaitFor("the ignition step", [] { return TextScreenShowing("Coupez le contact") != nullptr; });
    Quit();
    EXPECT_EQ(waitsSeen, (std::vector<std::string>{"LECTUREZIFLASH", "ESTSECURITAIRE"}));
    EXPECT_TRUE(identificationWaited) << "the identification waited for a key typed once it showed";
    EXPECT_TRUE(questionWaited) << "the question waited for a key typed once it showed";
    EXPECT_FALSE(downloadStarted) << "a key typed before the question started the download";
}

// The download's slow reads, one after the other on its screen (two seconds each): once the first
// one's wait is said, the screen says it without a break until the ECU's identification shows, not
// going back to a bar that says nothing between two reads.
TEST_F(ReadWaitsTest, TheWaitOfTheDownloadsReadsIsSaidWithoutABreak) {
    Scenario(std::string("delay 2000\n") + kInjectionZone + kEcuToDownload);
    ToTheDownload();
    Display().WaitFor("the first read's wait", [] { return ReadWaitShown(); });
    std::vector<uint64_t> breaks;
    int reads = 0;
    Display().WaitFor("the ECU's identification", [&] {
        if (screen::TopWindowAs<TFenetreParam>()) return true;
        reads = Count("CalcExecFunc(") + Count("CalcGetInfo(");
        if (!ReadWaitShown()) breaks.push_back(rt::NowMs());
        return false;
    });
    Quit();
    EXPECT_GE(reads, 3) << DriverLogText();
    EXPECT_TRUE(breaks.empty()) << breaks.size() << " moments without the wait, the first at " << breaks.front();
}

// The question that starts the download, on an instant driver: Enter pressed twice on the
// identification (the second 20 or 250 ms after the first, the question being on the screen by
// then) does not answer it; F3 pressed twice on it starts the download once.
TEST_F(ReadWaitsTest, ADoublePressAnswersNeitherTheDownloadsQuestionNorTheScreenAfter) {
    for (const uint64_t apart : {20u, 250u}) {
        SCOPED_TRACE(apart);
        Scenario(std::string(kInjectionZone) + kEcuToDownload);
        ToTheDownload();
        Display().WaitFor("the ECU's identification", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
        Press(VK_RETURN);
        Display().Idle(apart);
        PressNow(VK_RETURN);
        bool questionStayed = false, ignitionStayed = false;
        Display().WaitFor("the question", [] { return TextScreenShowing(kQuestion) != nullptr; });
        Display().Idle(2000);
        Display().Do("the question still there", [&] { questionStayed = TextScreenShowing(kQuestion) != nullptr; });
        Press(VK_F3);
        Display().Idle(apart);
        PressNow(VK_F3);
        Display().WaitFor("the ignition step", [] { return TextScreenShowing("Coupez le contact") != nullptr; });
        Display().Idle(2000);
        Display().Do("the ignition step still there",
                     [&] { ignitionStayed = TextScreenShowing("Coupez le contact") != nullptr; });
        Quit();
        EXPECT_TRUE(questionStayed) << "the second Enter answered the question";
        EXPECT_TRUE(ignitionStayed) << "the second F3 left the ignition step";
        int ignitionAsked = 0;
        for (const std::string& l : DriverLog())
            if (l.rfind("CalcExecFunc(", 0) == 0 && l.find(",COUPERCONTACT") != std::string::npos) ++ignitionAsked;
        EXPECT_EQ(ignitionAsked, 1);
        ResetForAnotherRun();
    }
}

// A question of the tree whose answer goes straight on to a write (F3 on the fuel pump's question
// codes the injection ECU): F3 pressed as the question shows, or 20 or 250 ms after, codes
// nothing and the question stands; F3 pressed once it could be read codes the ECU once. The
// question before it, whose answers write nothing, takes F3 at once.
TEST_F(ReadWaitsTest, ATreeQuestionThatLeadsToACodingTakesNoKeyOfItsFirstMoments) {
    const char* const pump = "La pompe à carburant a-t-elle fonctionné";
    for (const uint64_t apart : {0u, 20u, 250u}) {
        SCOPED_TRACE(apart);
        Scenario(ShippedRules());
        ToComplementaryItem(4);
        SeeAndPress("Identification et tests du véhicule", VK_RETURN);
        Display().WaitFor("the pump's question", [pump] { return UsualShown(pump); });
        Display().Idle(apart);
        PressNow(VK_F3);
        int codedEarly = -1;
        bool questionStayed = false;
        Display().Idle(2000);
        Display().Do("the question still there", [&] {
            questionStayed = UsualShown(pump);
            codedEarly = Asked("CalcExecFunc", "CODAGE_INJ");
        });
        SeeAndPress(pump, VK_F3);
        Display().WaitFor("the coding asked", [this] { return Asked("CalcExecFunc", "CODAGE_INJ") > 0; });
        Display().Idle(2000);
        Quit();
        EXPECT_TRUE(questionStayed) << "a key of the question's first moments answered it";
        EXPECT_EQ(codedEarly, 0) << DriverLogText();
        EXPECT_EQ(Asked("CalcExecFunc", "CODAGE_INJ"), 1) << DriverLogText();
        ResetForAnotherRun();
    }
}

// The other questions of the download whose key leads to a write into the ECU (the ignition's cut,
// the download): a new attempt after a failed download, the supply's check before it, and the
// confirmation of the date and signature. Enter pressed twice on the screen before each (the
// second 20 or 250 ms after the first, the question being on the screen by then) does not answer
// it: the question stands and nothing more is written.
TEST_F(ReadWaitsTest, ADoublePressAnswersNoOtherQuestionThatLeadsToTheDownload) {
    const std::string failed = "CalcExecFunc(*,TELECH_ECU_VIERGE) : state=0 general=3 com=7\n";
    struct Case {
        const char* question;
        std::string rules;
        // From the download's start to the screen before the question, whose key comes next.
        std::function<void()> toTheScreenBefore;
    };
    const Case cases[] = {
        {"Vous pouvez faire une nouvelle tentative", kInjectionZone + failed + kEcuToDownload,
         [this] {
             Display().WaitFor("the ignition step", [] { return TextScreenShowing("Coupez le contact") != nullptr; });
             Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
             Display().WaitFor("the report", [] { return TextScreenShowing("Téléchargement échoué") != nullptr; });
             // The ignition on again: the new attempt goes straight to the ignition's cut.
             Display().Do("switch the ignition on", [this] { std::filesystem::remove(inst.Root() + "/apc_off"); });
         }},
        {"Vérifiez que le contact est mis",
         kInjectionZone + std::string("CalcExecFunc(*,COUPERCONTACT) : hex=02\n") + failed + kEcuToDownload,
         [this] {
             Display().WaitFor("the report", [] { return TextScreenShowing("Téléchargement échoué") != nullptr; });
             Press(VK_RETURN);
             Display().WaitFor("the new attempt",
                               [] { return TextScreenShowing("Vous pouvez faire une nouvelle tentative") != nullptr; });
         }},
        {"5 / 3 / 2007", kInjectionZone + std::string("CalcExecFunc(*,ESTSECURITAIRE) : hex=01\n") + kEcuToDownload,
         [this] {
             WhenOnTop<TDialogueTele>([](TDialogueTele& d) {
                 d.SetSaisie("5");
                 d.AllerA(TDialogueTele::MOIS);
                 d.SetSaisie("3");
                 d.AllerA(TDialogueTele::ANNEE);
                 d.SetSaisie("2007");
                 d.AllerA(TDialogueTele::SIGNATURE);
                 d.SetSaisie("42");
             });
         }},
    };
    for (const uint64_t apart : {20u, 250u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.question) + " " + std::to_string(apart));
            Scenario(c.rules);
            ToTheDownloadsStart();
            c.toTheScreenBefore();
            int writesBefore = -1, writesAfter = -1;
            bool questionStayed = false;
            Display().Do("the writes so far", [&] { writesBefore = Writes(); });
            Press(VK_RETURN);
            Display().Idle(apart);
            PressNow(VK_RETURN);
            Display().WaitFor("the question", [&c] { return TextScreenShowing(c.question) != nullptr; });
            Display().Idle(2000);
            Display().Do("the question still there", [&] {
                questionStayed = TextScreenShowing(c.question) != nullptr;
                writesAfter = Writes();
            });
            Quit();
            EXPECT_TRUE(questionStayed) << "the second Enter answered the question";
            EXPECT_EQ(writesAfter, writesBefore) << DriverLogText();
            ResetForAnotherRun();
        }
    }
}

// Reads that never end on the roads that write into an ECU: the download's flash zone and the
// ECU's protocol (an information read of the ECU), the coding's zone read before it codes, the body
// computer's automatic coding (whether the ECU has its identification function, its name, its
// references), from the complementary menu and from the root menu's remote services. The screen
// says that it waits with F1, and F1 leaves the read at once, the road going on.
TEST_F(ReadWaitsTest, EveryReadOfTheRoadsThatWriteShowsItsWaitAndF1LeavesIt) {
    struct Case {
        const char* operation;
        const char* read;
        std::string rules;
        std::function<void()> walk;
        int nth = 1; // the read waited for is the road's nth of that name
    };
    const auto toTheBodyComputersCoding = [this] {
        ToComplementaryItem(8);
        SeeAndPress("Télécodage automatique du boîtier de servitude", VK_RETURN);
    };
    const Case cases[] = {
        {"CalcExecFunc", "LECTUREZIFLASH",
         std::string(kInjectionZone) + "CalcExecFunc(*,LECTUREZIFLASH) : never\n" + kEcuToDownload,
         [this] { ToTheDownload(); }},
        {"CalcGetInfo", "5",
         std::string(kInjectionZone) + "once CalcGetInfo(*,5) : hex=" + kEcuInterfaceBuffer +
             "\nCalcGetInfo(*,5) : never\n" + kEcuToDownload,
         [this] { ToTheDownload(); }},
        {"CalcExecFunc", "LECTUREZI",
         std::string("once ") + kInjectionZone + "CalcExecFunc(*,LECTUREZI) : never\n" + ShippedRules(),
         [this] {
             // The actuator's test reads the zone first, then the coding reads it again.
             ToComplementaryItem(4);
             SeeAndPress("Identification et tests du véhicule", VK_RETURN);
             SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3);
         },
         2},
        {"CalcGetInfo", "3", "CalcGetInfo(*,3) : never\n" + ShippedRules(), toTheBodyComputersCoding},
        {"CalcGetInfo", "8", "CalcGetInfo(*,8) : never\n" + ShippedRules(), toTheBodyComputersCoding},
        {"CalcExecFunc", "IDENTIF_GC", "CalcExecFunc(*,IDENTIF_GC) : never\n" + ShippedRules(),
         toTheBodyComputersCoding},
        {"CalcExecFunc", "IDENTIF_GC", "CalcExecFunc(*,IDENTIF_GC) : never\n" + ShippedRules(),
         [this] {
             SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
             Display().WaitFor("a menu", [] { return MenuShown(); });
             Display().Do("choose the remote services", [] {
                 for (int i = 0; i < Main()->m_pListBox->GetCount(); ++i) {
                     std::string text;
                     Main()->m_pListBox->GetString(text, i);
                     if (text == "Services à distance.") Main()->m_pListBox->SetSelIndex(i);
                 }
             });
             Press(VK_RETURN);
             SeeAndPress("Services à distance du constructeur.", VK_RETURN);
             SeeAndPress("Écran d'information et suréquipement passés.", VK_RETURN);
             SeeAndPress("Fin des services à distance.", VK_RETURN);
             // The download: no ECU was chosen on this road.
             Display().WaitFor("what the download did", [] {
                 return TextScreenShowing("Aucun calculateur n'a été choisi sur ce parcours.") != nullptr;
             });
             Press(VK_RETURN);
             SeeAndPress("Téléchargement du calculateur non effectué", VK_RETURN);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.read) + " " + std::to_string(&c - cases));
        Scenario(c.rules);
        c.walk();
        uint64_t pressedAt = 0, leftAt = 0;
        Display().WaitFor("the read", [this, &c] { return Asked(c.operation, c.read) >= c.nth; });
        Display().WaitFor("its wait on the screen", [] { return ReadWaitShown(); });
        Display().Do("F1", [&] { pressedAt = rt::NowMs(); });
        Press(VK_F1);
        // The road goes on: what it asks next of the ECU may wait for the read left, on the same
        // screen, its wait said without a break.
        Display().WaitFor("the read left", [&] {
            if (DebugOfRun().find("abandonnee : touche de sortie 112") == std::string::npos) return false;
            leftAt = rt::NowMs();
            return true;
        });
        Display().Idle(1000);
        Quit();
        EXPECT_LT(leftAt - pressedAt, 1000u) << "F1 leaves the read at once";
        ResetForAnotherRun();
    }
}

// F1 on a slow driver's read of the injection ECU's identification leaves that read alone: the
// sessions' closes that follow are made and waited for, nothing is asked beside the read left,
// nothing is read without a session, and every session opened is closed.
TEST_F(ReadWaitsTest, F1OnASlowReadLeavesThatReadAlone) {
    Scenario(std::string("delay 800\n") + kInjectionZone + kIdentificationReads +
             "CalcExecFunc(*,SAUVETMOTEUR) : delay=2000 hex=01\n");
    WalkToTheInjectionEcu();
    Display().WaitFor("the engine's state read", [this] { return DriverAsked("CalcExecFunc", "SAUVETMOTEUR"); });
    Display().WaitFor("its wait on the screen", [] { return ReadWaitShown() || Main()->IsVehicleWaitShown(); });
    Press(VK_F1);
    Display().WaitFor("the ECU's identification", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
    Display().Idle(5000);
    Quit();
    const std::string debug = DebugOfRun();
    ASSERT_NE(debug.find("touche de sortie 112"), std::string::npos) << "F1 left the read";
    EXPECT_EQ(debug.find("touche de sortie 112"), debug.rfind("touche de sortie 112")) << "one wait left";
    EXPECT_GT(Count("OpenSession("), 0);
    EXPECT_EQ(debug.find("Erreur fermeture session"), std::string::npos) << debug;
    ExpectNoOverlap("the read left");
    EXPECT_EQ(Count("OpenSession("), Count("CloseSession(")) << DriverLogText();
    EXPECT_EQ(Count("CalcOpen("), Count("CalcClose(")) << DriverLogText();
    // Between a CloseSession and the next OpenSession, nothing is asked of the ECUs.
    bool open = false, outside = false;
    for (const std::string& l : DriverLog()) {
        if (l.rfind("OpenSession(", 0) == 0) open = true;
        if (l.rfind("CloseSession(", 0) == 0) open = false;
        if (!open && (l.rfind("CalcExecFunc(", 0) == 0 || l.rfind("CalcGetInfo(", 0) == 0)) outside = true;
    }
    EXPECT_FALSE(outside) << DriverLogText();
}

} // namespace
