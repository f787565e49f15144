// A blank-ECU download in real mode on the demo installation, from the standard automaton to its
// report: the fake driver plays the ECU of tests/fixtures/download/blank_ecu.scn, the technician
// accepts the date and signature, the ignition is cut, the download runs, the report shows.
#include "download/CAutomateTchgtCalc.h"
#include "download/CAutomateTchgtCalcRefonte_phase1.h"
#include "download/CAutomateTchgtCalcRefonte_phase2.h"

#include "base/CGestionSTC.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "remote/farlink.h"
#include "runtime/clock.h"
#include "runtime/setup.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"
#include "support/screen.h"
#include "winlib/saisiecodes.h"
#include "winlib/textwindow.h"

#include <cstdio>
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
        // The corrections' question, which starts the download, takes no key at once.
        if (text == "Corrections apportées") Display().Idle(rt::win::kKeyGuardMs);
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

// The demo saloon's body controller in real mode: the blank-ECU check accepts the anti-start code
// typed, then the reworked download shows the identification and the corrections the demo
// database gives for the file of the download folder, cuts the ignition, downloads, runs the
// ignition cycle and shows the identification before and after.
TEST_F(DownloadDemoTest, BodyControllerCheckedThenDownloadedWithTheReworkedDownload) {
    driver.emplace(inst, Fixture("download/reworked_ecu.scn"));
    ASSERT_GT(driver->Load(), 0);
    CGestionSTC::getInstance()->setPerimetreEtendu(1);
    CGestionSTC::getInstance()->m_bModeConnecte = 0;
    CCalcData data;
    data.setNom("BSI");
    data.setNomFamille("BSI");
    data.setRefHard("9665478980");
    data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_ULP);

    // The check: the code typed in lower case is accepted.
    Display().WaitFor("the code entry", [] { return screen::TopWindowAs<TT2KSaisieCodesWindow>() != nullptr; });
    Type("ab12");
    Press(VK_RETURN);
    See("Code accepté", VK_RETURN);
    CAutomateTchgtCalcRefonte_phase1 controle("Téléchargement", "");
    ASSERT_EQ(controle.execute(3, data), 1);

    std::vector<std::vector<std::string>> identites;
    auto identite = [&identites, this] {
        WhenOnTop<TFenetreParam>([&identites](TFenetreParam& w) {
            std::vector<std::string> lignes;
            for (const TParamIHM& p : w.getEcranParam().getParams())
                lignes.push_back(p.m_strLibelle + "=" + p.m_strValeur);
            identites.push_back(lignes);
        });
        Press(VK_RETURN);
    };
    identite();
    See("Corrections apportées", VK_F3);
    See("Coupez le contact", 0);
    Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
    See("Mettez le contact", 0);
    Display().Do("switch the ignition on", [this] { std::remove((inst.Root() + "/apc_off").c_str()); });
    See("Coupez le contact", VK_RETURN);
    See("00:01", 0);
    See("Remettez le contact", VK_RETURN);
    identite();
    See("Téléchargement réussi", VK_RETURN);
    CAutomateTchgtCalcRefonte_phase2 automate("Téléchargement", "", 1);
    EXPECT_EQ(automate.execute(3, data, "TELECH_ECU_VIERGE", "DEMO BERLINE", "ZK", "VF7DEMO0000000001"), 2);

    EXPECT_EQ(m_Screens[1], "|Corrections apportées par le nouveau logiciel :\n\nDémarrage à froid amélioré\nMise à jour "
                            "de l'antidémarrage\n\nAppuyez sur F3 pour télécharger le calculateur.\nAppuyez sur F4 "
                            "pour abandonner.");
    ASSERT_EQ(identites.size(), 2u);
    EXPECT_EQ(identites[0][0], "Fournisseur=ELECTRODEMO");
    EXPECT_EQ(identites[1], (std::vector<std::string>{"Identification avant=",
                                                      "Référence logicielle=9612345680", "Édition=0011",
                                                      "Identification après=",
                                                      "Référence logicielle=9612345680", "Édition=0012"}));
    bool downloaded = false;
    for (const std::string& l : driver->Lines())
        if (l.rfind("CalcExecFunc(3,TELECH_ECU_VIERGE,$EST_VIERGE$NON$CHEMIN_ULP$C:\\CDTELE\\CALCULO\\FOUR_026\\SYST_043\\"
                    "APLI_003\\VERS_004\\BSI0012.ULP$CHEMIN_CAL$$DATE$050307$SIGNATURE$42)",
                    0) == 0)
            downloaded = true;
    EXPECT_TRUE(downloaded);
    const ReparationLocale* repair = CGestionSTC::getInstance()->m_oReparationLocale;
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->getFinal().edition, "0012");
    EXPECT_EQ(repair->getRequetes(), std::vector<std::string>{"L10"});
}

} // namespace
