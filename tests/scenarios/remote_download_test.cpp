// The remote ECU download and the automatic coding of the demo's remote-services tree, on the
// whole program in simulated mode: the Internet link opens the browser and the coding
// configuration and connection screens answer at once on the workshop PC, the PR-code screen
// takes the VIN typed twice, and the Internet access is answered by the section "STC" of the
// simulated TCHGT.INI: the download takes its test's YES branch, then the coding reaches its
// report with the items not coded, each with its label.
#include "walk.h"

#include "cards/MDiagRequests.h"
#include "cards/ScreenRequests.h"
#include "phrases/phrases.h"
#include "remote/stcsimu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kVin = "VF7ZKBERL00000001";

class RemoteDownloadTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        StcSimu::Effacer();
        // The browser of the Internet link writes the address it got.
        inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" > opened.txt\n");
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
        std::string setup = inst.ReadFile("setup.ini");
        const size_t at = setup.find("NAVIGATEUR=xdg-open");
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, std::string("NAVIGATEUR=xdg-open").size(), "NAVIGATEUR=EXE\\browser.sh");
        inst.WriteFile("setup.ini", setup);
    }
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }

    bool Showing(const std::string& text) { return Display().ScreenText().find(text) != std::string::npos; }

    // Waits for the coding report and reads its lines, then quits.
    void ReadTheReportAndQuit(std::vector<std::string>& report) {
        Display().WaitFor("the coding report", [] {
            IdCard* card = PendingScreenCard(IdCard::_IFC_NOTIFICATION);
            const auto* request = card ? dynamic_cast<const ParamIfcNotification*>(card->request) : nullptr;
            return request && request->wait_for_key == 1 && request->lines.GetItemsInContainer() > 0;
        });
        Display().Do("read the report and quit", [&report] {
            const auto* request =
                dynamic_cast<const ParamIfcNotification*>(PendingScreenCard(IdCard::_IFC_NOTIFICATION)->request);
            for (int i = 0; i < static_cast<int>(request->lines.GetItemsInContainer()); ++i)
                report.push_back(CSentenceExpander::Expand(*request->lines[i]));
            PostQuitMessage(0);
        });
    }

    // The coding's report: the service's warning first, then a line for each item not coded with
    // its mark E3: the one the service refused (LIMIT) and the one the simulated manager did not
    // code (the sixth, ATTELAGE), each named by its label; no item is nameless or without label.
    static void ExpectTheItemNotCoded(const std::vector<std::string>& report) {
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report[0].find("S:MSD851"), std::string::npos) << report[0];
        std::vector<std::string> items;
        for (const std::string& line : report)
            if (line.find("Erreur E3") != std::string::npos) items.push_back(line);
        ASSERT_EQ(items.size(), 2u) << ::testing::PrintToString(report);
        EXPECT_NE(items[0].find("ATTELAGE Attelage de remorque"), std::string::npos) << items[0];
        EXPECT_NE(items[1].find("LIMIT Limiteur de vitesse"), std::string::npos) << items[1];
        for (const std::string& line : report)
            EXPECT_EQ(line.find("Libellé inconnu"), std::string::npos) << line;
    }
    static bool Asked(const std::string& call) {
        const auto& calls = StcSimu::Journal();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }

    // From the welcome cell to the remote services of the root menu, past their information and
    // over-equipment screens.
    void WalkToTheRemoteServices() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ReadMenu();
        Display().Do("choose the remote services", [this] {
            const auto& lines = m_Menus.back();
            const auto found = std::find(lines.begin(), lines.end(), "Services à distance.");
            if (found != lines.end()) Main()->m_pListBox->SetSelIndex(static_cast<int>(found - lines.begin()));
        });
        Press(VK_RETURN);
        SeeAndPress("Services à distance du constructeur.", VK_RETURN);
        SeeAndPress("Écran d'information et suréquipement passés.", VK_RETURN);
    }
};

TEST_F(RemoteDownloadTest, TheServicesTreeDownloadsTheEcuThenCodesItAndReportsTheItemNotCoded) {
    WalkToTheRemoteServices();
    // The link opens the browser and the coding configuration passes on the workshop PC.
    SeeAndPress("Fin des services à distance.", VK_RETURN);

    // The download: the VIN typed twice, the connection screen passing on the workshop PC, the
    // download served by the simulated manager: the YES branch.
    EnterTheVinTwice(kVin);
    AnswerBox(VK_F3); // the download named
    SeeAndPress("Téléchargement du calculateur réussi", VK_RETURN);

    // The coding: the VIN entered before is in the field; the coding answered by the simulated
    // manager (one item not coded) ends on its report.
    EnterTheVinTwice(kVin, kVin);
    std::vector<std::string> report;
    ReadTheReportAndQuit(report);

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(m_Seen, (std::vector<std::string>{
                          "Bienvenue dans la démonstration de l'outil de diagnostic.",
                          "Services à distance du constructeur.", "Écran d'information et suréquipement passés.",
                          "Fin des services à distance.", "Téléchargement du calculateur réussi"}));
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::DisplayInet"), std::string::npos);
    EXPECT_NE(debug.find("TEvMainWindow::DisplayTelecodageConfig"), std::string::npos);
    EXPECT_EQ(Count(debug, "TEvMainWindow::DisplaySaisieCodesPR => End"), 2u);
    EXPECT_EQ(Count(debug, "TEvMainWindow::DisplayEcranBranchement => End (ePC)"), 2u);
    EXPECT_EQ(Count(debug, "TEvMainWindow::DisplayAccesInternet => End"), 2u);
    // The download and the coding were asked for the VIN typed.
    EXPECT_TRUE(Asked(std::string("CTeledistribution::execute(") + kVin + ")"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_TRUE(Asked(std::string("TelecodageAutoMnemoFinder::setTransactionData(||") + kVin + "|ALL|UNDEFINED|||||)"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_TRUE(Asked("TelecodageAutoMnemoFinder::performTransaction()"));
    ExpectTheItemNotCoded(report);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// The VIN entry takes no incomplete VIN: Enter on the "VF" it offers keeps the entry, says that a
// VIN has 17 characters and keeps what was typed; the download runs only for the VIN completed.
TEST_F(RemoteDownloadTest, TheDownloadTakesNoIncompleteVin) {
    WalkToTheRemoteServices();
    SeeAndPress("Fin des services à distance.", VK_RETURN);

    const std::string offered = "VIN [VF" + std::string(15, '_') + "]";
    Display().WaitFor("the VIN entry", [this, offered] { return Showing(offered); });
    Press(VK_RETURN); // "VF" alone
    Display().WaitFor("the entry again, asking for the whole VIN", [this, offered] {
        return Showing("Le VIN compte 17 caractères") && Showing(offered) &&
               !Showing("Saisissez le VIN une seconde fois.");
    });
    Type("7ZKBERL");
    Press(VK_RETURN); // still incomplete: what was typed stays
    const std::string typed = "VIN [VF7ZKBERL" + std::string(8, '_') + "]";
    Display().WaitFor("the entry with what was typed", [this, typed] {
        return Showing("Le VIN compte 17 caractères") && Showing(typed);
    });
    Type("00000001");
    Press(VK_RETURN);
    Display().WaitFor("the second VIN entry", [this, offered] {
        return Showing("Saisissez le VIN une seconde fois.") && Showing(offered);
    });
    Type(std::string(kVin).substr(2));
    Press(VK_RETURN);
    AnswerBox(VK_F3); // the download named
    SeeAndPress("Téléchargement du calculateur réussi", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(Asked(std::string("CTeledistribution::execute(") + kVin + ")"))
        << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_FALSE(Asked("CTeledistribution::execute(VF)")) << ::testing::PrintToString(StcSimu::Journal());
    EXPECT_EQ(Count(inst.Debug(), "TEvMainWindow::DisplaySaisieCodesPR => End"), 1u);
}

// The VIN typed twice, the second entry's Enter leads to the question that names the download,
// which takes no key typed with that Enter (F3 20 ms later): a second on, the question stands and
// nothing was written into the ECU. Read, F3 downloads; F4 leaves the download unwritten; F1 is
// back on the VIN entry.
class RemoteDownloadQuestionTest : public RemoteDownloadTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(RemoteDownloadQuestionTest, TheDownloadIsNamedBeforeItIsWritten) {
    const std::string question = std::string("Télécharger le calculateur du véhicule ") + kVin + " ?";
    const std::string write = "COM_Manager_SIMU: écriture TELECH_CALC";
    const UINT answer = GetParam();
    WalkToTheRemoteServices();
    SeeAndPress("Fin des services à distance.", VK_RETURN);
    const std::string field = "VIN [VF" + std::string(15, '_') + "]";
    Display().WaitFor("the VIN entry", [this, field] { return Showing(field); });
    Type(std::string(kVin).substr(2));
    Press(VK_RETURN);
    Display().WaitFor("the second VIN entry", [this] { return Showing("Saisissez le VIN une seconde fois."); });
    Type(std::string(kVin).substr(2));
    PressNow(VK_RETURN);
    Display().Idle(20);
    PressNow(VK_F3);
    Display().Idle(1000);
    std::vector<std::string> asked;
    bool written = true;
    Display().Do("what stands", [&] {
        if (auto* box = screen::TopWindowAs<TT2KBoxWindow>()) asked = box->Lines();
        written = inst.Debug().find(write) != std::string::npos;
    });
    std::vector<std::string> keys;
    Display().Do("the question's keys", [&keys] {
        auto* box = screen::TopWindowAs<TT2KBoxWindow>();
        for (int i = 0; box && i <= TT2KWindow::kEnterPosition; ++i)
            if (std::string key = box->GetKeyText(i); !key.empty()) keys.push_back(key);
    });
    Press(answer);
    if (answer == VK_F3) SeeAndPress("Téléchargement du calculateur réussi", VK_RETURN);
    if (answer == VK_F1)
        Display().WaitFor("the VIN entry again",
                          [this] { return Showing("VIN [") && !Showing("Saisissez le VIN une seconde fois."); });
    if (answer == VK_F4) Display().Idle(1000);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(asked, std::vector<std::string>{question});
    EXPECT_FALSE(written) << "written before the question was answered";
    EXPECT_EQ(keys, (std::vector<std::string>{"F1 Précédent", "F3 Oui", "F4 Non"})) << ::testing::PrintToString(keys);
    EXPECT_EQ(inst.Debug().find(write) != std::string::npos, answer == VK_F3);
    EXPECT_EQ(Asked(std::string("CTeledistribution::execute(") + kVin + ")"), answer == VK_F3)
        << ::testing::PrintToString(StcSimu::Journal());
}

INSTANTIATE_TEST_SUITE_P(Answers, RemoteDownloadQuestionTest, ::testing::Values(VK_F3, VK_F4, VK_F1));

TEST_F(RemoteDownloadTest, TheComplementaryMenuReachesTheBodyComputersCoding) {
    ToComplementaryItem(8);
    // The body computer's zone reading fits the vehicle; the walk goes on to the coding.
    SeeAndPress("Télécodage automatique du boîtier de servitude", VK_RETURN);
    // The VIN typed twice, the connection screen passing, the coding answered by the simulated
    // manager, then its report.
    EnterTheVinTwice(kVin);
    std::vector<std::string> report;
    ReadTheReportAndQuit(report);

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    const std::string debug = inst.Debug();
    EXPECT_EQ(Count(debug, "TEvMainWindow::DisplaySaisieCodesPR => End"), 1u);
    EXPECT_EQ(Count(debug, "TEvMainWindow::DisplayEcranBranchement => End (ePC)"), 1u);
    EXPECT_EQ(Count(debug, "TEvMainWindow::DisplayAccesInternet => End"), 1u);
    // The body computer's coding, asked for the VIN typed.
    EXPECT_TRUE(Asked(std::string("TelecodageAutoMnemoFinder::setTransactionData(||") + kVin + "|BSI|UNDEFINED|||||)"))
        << ::testing::PrintToString(StcSimu::Journal());
    ExpectTheItemNotCoded(report);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
