// A blank-ECU download in real mode on the demo installation, from the standard automaton to its
// report: the fake driver plays the ECU of tests/fixtures/download/blank_ecu.scn, the technician
// accepts the date and signature, the ignition is cut, the download runs, the report shows.
#include "download/CAutomateTchgtCalc.h"

#include "forms/setup.h"
#include "forms/teledialog.h"
#include "remote/farlink.h"
#include "runtime/clock.h"
#include "shell/CGestionSTC.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"
#include "support/screen.h"
#include "winlib/textwindow.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(RZ_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DownloadDemoTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        // Real mode: the vehicle is reached through the driver.
        std::string setup = Fixture("../../demo/setup.ini");
        setup.replace(setup.find("ModeSIMU=1"), 10, "ModeSIMU=0");
        inst.WriteFile("setup.ini", setup);
        rt::ReloadSetup();
        Display().SetBudget(10 * 60 * 1000, 200000);
        rt::SetVirtualWallTime(1173052800); // 5 March 2007
    }
    void TearDown() override {
        driver.reset();
        CGestionSTC::freeInstance();
    }
    // Waits for a text screen whose heading or message holds the text, records its message.
    void See(const std::string& text, UINT vk) {
        Display().WaitFor("a screen with " + text, [text] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && (w->GetMessage().find(text) != std::string::npos ||
                         w->GetHeading().find(text) != std::string::npos);
        });
        Display().Do("read " + text, [this] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            m_Screens.push_back(w->GetHeading() + "|" + w->GetMessage());
        });
        if (vk) Press(vk);
    }
    std::optional<FakeDriver> driver;
    std::vector<std::string> m_Screens;
};

TEST_F(DownloadDemoTest, BlankEcuDownloadedThroughEveryScreen) {
    driver.emplace(inst, Fixture("download/blank_ecu.scn"));
    ASSERT_GT(driver->Load(), 0);
    CGestionSTC::getInstance()->setPerimetreEtendu(1);

    // The dialog offers today's date and the tool's signature: accepted as they are.
    std::vector<std::string> offered;
    WhenOnTop<TDialogueTele>([&offered](TDialogueTele& d) {
        for (int i = 0; i < d.GetNbChamps(); ++i)
            offered.push_back(d.GetLibelle(i) + "=" + d.GetValeur(i));
    });
    Press(VK_RETURN);
    See("5 / 3 / 2007", VK_RETURN);
    See("Coupez le contact", 0);
    // The technician cuts the ignition: the screen closes by itself.
    Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
    See("Téléchargement réussi", VK_RETURN);

    CCalcData data;
    data.setNomFamille("INJ");
    data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);
    CAutomateTchgtCalc automate("Téléchargement", "Injection");
    EXPECT_EQ(automate.execute(3, data, "VIERGE"), 1);
    std::string mots;
    automate.getMotsStatut(mots);
    EXPECT_EQ(mots, "00000000000000000000");

    EXPECT_EQ(offered, (std::vector<std::string>{"Jour=5", "Mois=3", "Année=2007", "Signature=0"}));
    ASSERT_EQ(m_Screens.size(), 3u);
    EXPECT_EQ(m_Screens[2], "Téléchargement du calculateur|Téléchargement réussi.");
    bool downloaded = false;
    for (const std::string& l : driver->Lines())
        if (l.rfind("CalcExecFunc(3,TELECH_ECU_VIERGE,$EST_VIERGE$OUI$CHEMIN_ULP$C:\\CDTELE\\CALCULO\\FOUR_255\\SYST_255\\"
                    "APLI_255\\VERS_255\\DEMO0013.ULP$CHEMIN_CAL$$DATE$050307$SIGNATURE$000000)",
                    0) == 0)
            downloaded = true;
    EXPECT_TRUE(downloaded);
    const T_ACK_INFO* ack = CGestionSTC::getInstance()->m_pAckInfo;
    ASSERT_NE(ack, nullptr);
    EXPECT_STREQ(ack->code, "00000");
    EXPECT_EQ(ack->statut, 'I');
}

} // namespace
