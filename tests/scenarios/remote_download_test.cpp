// The remote ECU download and the automatic coding of the demo's remote-services tree, on the
// whole program in simulated mode: the identity read by the simulated manager, the PR-code entry,
// connection and Internet-access screens answered by the walk, the download served from
// TCHGT.INI and its test's YES branch, then the coding's references, screens and report with the
// item the simulated manager did not code.
#include "walk.h"

#include "cards/MDiagRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "phrases/phrases.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kVin = "VF7X7BERL00000001";

class RemoteDownloadTest : public walk::DemoWalkTest {
protected:
    // Waits for the screen card of that code and answers it.
    void Answer(int code, std::function<Status*()> answer) {
        Display().WaitFor("the request " + std::to_string(code), [code] { return PendingScreenCard(code) != nullptr; });
        Display().Do("answered " + std::to_string(code), [this, code, answer] {
            if (IdCard* card = PendingScreenCard(code)) {
                card->answer.reset(answer());
                m_Answered.push_back(code);
            }
        });
    }
    // The PR-code entry, the connection screen and the Internet access of one remote operation.
    void Connect(std::function<void(StatusInternet&)> result) {
        Answer(IdCard::_SAISIECODESPR, [] {
            auto* answer = new StatusSaisieCodesPR;
            answer->SetHitKey(Key(Key::_VALID));
            answer->m_code_VIN = kVin;
            answer->m_bConnexionPresente = 1;
            return answer;
        });
        Answer(IdCard::_ECRAN_BRANCHEMENT, [] {
            auto* answer = new StatusEcranBranchement;
            answer->SetHitKey(Key(Key::_VALID));
            answer->vin = kVin;
            return answer;
        });
        Answer(IdCard::_ACCES_INTERNET, [result] {
            auto* answer = new StatusInternet;
            answer->ok = 1;
            result(*answer);
            return answer;
        });
    }
    std::vector<int> m_Answered;
};

TEST_F(RemoteDownloadTest, TheServicesTreeDownloadsTheEcuThenCodesItAndReportsTheItemNotCoded) {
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
    Answer(IdCard::_LANCE_INET, [] { return new StatusInet; });
    Answer(IdCard::_TELECODAGECONFIG, [] {
        auto* answer = new StatusTelecodageConfig;
        answer->SetHitKey(Key(Key::_VALID));
        return answer;
    });
    SeeAndPress("Fin des services à distance.", VK_RETURN);

    // The download: identity from TCHGT.INI, the screens, the download answered 1: the YES branch.
    Connect([](StatusInternet&) {});
    SeeAndPress("Téléchargement du calculateur réussi", VK_RETURN);

    // The coding: the references first, the screens, then the coding of two items.
    Connect([](StatusInternet& answer) {
        answer.mnemos = {TlcdAuto_MnemoInfo("0000000001", "ALARME"), TlcdAuto_MnemoInfo("0000000002", "RETRO")};
    });
    std::vector<std::string> report;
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

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(m_Seen, (std::vector<std::string>{
                          "Bienvenue dans la démonstration de l'outil de diagnostic.",
                          "Services à distance du constructeur.", "Écran d'information et suréquipement passés.",
                          "Fin des services à distance.", "Téléchargement du calculateur réussi"}));
    EXPECT_EQ(m_Answered, (std::vector<int>{IdCard::_LANCE_INET, IdCard::_TELECODAGECONFIG, IdCard::_SAISIECODESPR,
                                            IdCard::_ECRAN_BRANCHEMENT, IdCard::_ACCES_INTERNET, IdCard::_SAISIECODESPR,
                                            IdCard::_ECRAN_BRANCHEMENT, IdCard::_ACCES_INTERNET}));
    // The simulated manager leaves one item of the list not coded: its line has the mark E3.
    const bool marked = std::any_of(report.begin(), report.end(), [](const std::string& line) {
        return line.find("Libellé inconnu") != std::string::npos && line.find("Erreur E3") != std::string::npos;
    });
    EXPECT_TRUE(marked) << ::testing::PrintToString(report);
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report[0].find("Le télécodage du calculateur a échoué"), std::string::npos) << report[0];
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

TEST_F(RemoteDownloadTest, TheComplementaryMenuReachesTheBodyComputersCoding) {
    ToComplementaryItem(8);
    SeeAndPress("Télécodage automatique du boîtier de servitude", VK_RETURN);
    // The body computer's zone reading shows its verdict; the walk goes on to the coding.
    SeeAndPress("Le boîtier de servitude ne correspond pas au véhicule", VK_RETURN);
    // The references read by the simulated manager, the screens, the coding and its report.
    Connect([](StatusInternet& answer) { answer.mnemos = {TlcdAuto_MnemoInfo("0000000001", "ALARME")}; });
    std::vector<std::string> report;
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

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(m_Answered,
              (std::vector<int>{IdCard::_SAISIECODESPR, IdCard::_ECRAN_BRANCHEMENT, IdCard::_ACCES_INTERNET}));
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report[0].find("Le télécodage du calculateur a échoué"), std::string::npos) << report[0];
}

} // namespace
