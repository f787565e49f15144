// A stop signal while the VIN entry of a remote download waits for the technician is not his
// answer: the program ends in order, and the remote service is asked for nothing.
#include "walk.h"

#include "remote/stcsimu.h"
#include "remote/tlchveh.h"
#include "support/stop_signal.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the download service received, in order.
class ServiceEnregistre : public ServiceTelechargementVeh {
public:
    void TransactionLocale(const std::string& constructeur, const std::string& donnees) override {
        appels.push_back(constructeur + " local " + donnees);
    }
    void Acquitter(const std::string& constructeur, const T_ACK_INFO& ack) override {
        appels.push_back(constructeur + " ack " + ack.code + " " + ack.statut + " '" + ack.commentaire + "'");
    }
    std::vector<std::string> appels;
};

class QuitWriteTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        CTlchFIAT::SetService(&m_Service);
        StcSimu::Effacer();
    }
    void TearDown() override {
        CTlchFIAT::SetService(nullptr);
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }
    // Waits until the screen shows, then sends the stop signal.
    void SignalOn(const std::string& screen, const std::function<bool()>& shown) {
        Display().WaitFor(screen, shown);
        Display().Do("the stop signal", [] { StopSignalHandlers::Send(); });
    }
    void ExpectAnOrderlyEnd(const std::string& what) {
        EXPECT_EQ(Run(), 0) << what;
        EXPECT_FALSE(Display().HasFailed()) << what << ": " << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u) << what;
        EXPECT_EQ(g_pMirvanApp, nullptr) << what;
    }
    bool Showing(const std::string& text) { return Display().ScreenText().find(text) != std::string::npos; }

    StopSignalHandlers m_Signals;
    ServiceEnregistre m_Service;
};

// The downloads of the complementary menu, cut at the VIN entry that the remote service asks for:
// the service is asked nothing, nothing is downloaded and the end of the download is never shown.
TEST_F(QuitWriteTest, AComplementaryDownloadCutAtItsVinEntryDownloadsNothing) {
    struct Case {
        int item;
        const char* cell;
    } cases[] = {
        {11, "Téléchargement du calculateur FIAT depuis le service distant."},
        {12, "Téléchargement du calculateur MMC depuis le service distant."},
    };
    for (const Case& c : cases) {
        StcSimu::Effacer();
        ToComplementaryItem(c.item);
        SeeAndPress(c.cell, VK_RETURN);
        SignalOn("the VIN entry", [this] { return Showing("VIN [VF_"); });
        ExpectAnOrderlyEnd(c.cell);
        const auto& calls = StcSimu::Journal();
        EXPECT_TRUE(calls.empty()) << c.cell << ": " << ::testing::PrintToString(calls);
        const std::string debug = inst.Debug();
        EXPECT_EQ(debug.find("runLancerTchgtCalc"), std::string::npos) << c.cell;
        EXPECT_EQ(m_Service.appels, std::vector<std::string>{}) << c.cell;
        m_Signals.Forget();
        Display().Clear();
    }
}

// The remote download's VIN entry cut by the signal gives no VIN to the service: nothing is
// downloaded for it.
TEST_F(QuitWriteTest, TheRemoteDownloadCutAtItsVinEntryAsksTheServiceNothing) {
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
    SeeAndPress("Fin des services à distance.", VK_RETURN);
    SignalOn("the VIN entry", [this] { return Showing("VIN [VF"); });
    ExpectAnOrderlyEnd("the VIN entry");
    const auto& calls = StcSimu::Journal();
    const bool asked = std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("CTeledistribution::execute(", 0) == 0 ||
               call.find("performTransaction") != std::string::npos;
    });
    EXPECT_FALSE(asked) << ::testing::PrintToString(calls);
}

} // namespace
