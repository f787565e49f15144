// The automatic coding of the demo vehicle's body computer in real mode on the demo installation,
// from the automaton to its acknowledgement: the fake driver plays the ECU of
// tests/fixtures/download/mmc_coding.scn, the remote coding service has prepared the demo's coding
// file, the technician reads the values that change and confirms, the coding runs, the report
// names the ECU, the result is acknowledged and the coding file removed.
#include "download/CTelecodageAutoMMC.h"

#include "base/CGestionSTC.h"
#include "com/ComDllHandler.h"
#include "cards/Answers.h"
#include "measure/TFenetreParam.h"
#include "remote/farlink.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"
#include "support/screen.h"
#include "win/winsys.h"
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

class Service : public ServiceTelecodage {
public:
    void TransactionLocale() override { appels.push_back("local"); }
    void Acquitter(const T_ACK_INFO& ack) override { appels.push_back(std::string(ack.code) + " " + ack.statut); }
    void Fermer() override { appels.push_back("close"); }
    std::vector<std::string> appels;
};

class CodingDemoTest : public ScreenTest {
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
        CTlcdV7V8::SetService(&service);
    }
    void TearDown() override {
        driver.reset();
        CTlcdV7V8::SetService(nullptr);
        CGestionSTC::freeInstance();
    }
    std::optional<FakeDriver> driver;
    Service service;
};

TEST_F(CodingDemoTest, BodyComputerCodedFromTheDemoCodingFile) {
    driver.emplace(inst, Fixture("download/mmc_coding.scn"));
    ASSERT_GT(driver->Load(), 0);
    ASSERT_TRUE(inst.Exists("DATA/KON/DEMO0001.KON"));

    // The remote coding service prepared the coding file; the run-method asks for its path.
    CGestionSTC* stc = CGestionSTC::getInstance();
    stc->m_oTelecodageAutoV7V8 = new CTlcdV7V8;
    stc->m_oTelecodageAutoV7V8->setFichierKon("DEMO0001.KON");
    std::string konFile;
    stc->m_oTelecodageAutoV7V8->getInfos(konFile, 1);
    EXPECT_EQ(konFile, "DATA\\KON\\DEMO0001.KON");

    std::vector<std::string> rows;
    std::string title;
    WhenOnTop<TFenetreParam>([&](TFenetreParam& w) {
        title = w.getEcranParam().getTitre();
        for (const TParamIHM& p : w.getEcranParam().getParams())
            rows.push_back(p.m_strLibelle + "|" + p.m_strValeur);
    });
    Press(VK_RETURN);
    std::string heading, report;
    Display().WaitFor("the coding report", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Display().Do("read the report", [&] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        heading = w->GetHeading();
        report = w->GetMessage();
    });
    Press(VK_RETURN);

    ParamTelecodagePR_MMC request;
    request.m_Calculo.Familly = "BSI";
    request.m_Calculo.AccurateType = "BSIQ204";
    StatusFloat answer;
    {
        CTelecodageAutoMMC automate("Télécodage", "", &request, &answer);
        automate.Execute(3, request.m_Calculo, "ZK", konFile);
    }

    EXPECT_EQ(title, "Télécodage automatique : valeurs modifiées");
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Télécodage automatique : valeurs modifiées|", " |", "Valeurs avant télécodage|",
                        "Éclairage d'accompagnement|Inactif", "Durée de l'éclairage d'accompagnement|30", " |",
                        "Valeurs après télécodage|", "Éclairage d'accompagnement|Actif",
                        "Durée de l'éclairage d'accompagnement|60", "Alarme volumétrique|Présente"}));
    EXPECT_EQ(heading, "Compte rendu du télécodage");
    EXPECT_EQ(report, "\n\nLe calculateur Boîtier de servitude intelligent est télécodé.\n\n"
                      "Lancez le diagnostic système.");
    EXPECT_EQ(answer.status_1, 1);
    EXPECT_EQ(answer.GetHitKey().code, Key::_VALID);
    EXPECT_EQ(answer.value, 1.0f);
    EXPECT_EQ(request.resultats.I0, 0u);
    EXPECT_EQ(service.appels, (std::vector<std::string>{"00000 I", "close"}));
    EXPECT_FALSE(inst.Exists("DATA/KON/DEMO0001.KON"));
    int codings = 0;
    for (const std::string& l : driver->Lines())
        if (l.rfind("CalcExecFunc(3,TELECODAGE_MMC," + inst.Root() + "/DATA/KON/DEMO0001.KON)", 0) == 0) ++codings;
    EXPECT_EQ(codings, 1);
}

// The program told to end while the coding writes into the ECU: the write goes to its end, then
// the report does not come; the coding is said cut after the ECU was coded, in the report's place,
// on the standard error too, and the answer keeps the coding's outcome.
TEST_F(CodingDemoTest, AStopDuringTheCodingSaysItCutAfterTheEcuWasCoded) {
    // The coding's write lasts 2 s.
    std::string rules = Fixture("download/mmc_coding.scn");
    const std::string coding = "CalcExecFunc(*,TELECODAGE_MMC) : ";
    ASSERT_NE(rules.find(coding), std::string::npos);
    rules.replace(rules.find(coding), coding.size(), coding + "delay=2000 ");
    driver.emplace(inst, rules);
    ASSERT_GT(driver->Load(), 0);
    CGestionSTC* stc = CGestionSTC::getInstance();
    stc->m_oTelecodageAutoV7V8 = new CTlcdV7V8;
    stc->m_oTelecodageAutoV7V8->setFichierKon("DEMO0001.KON");
    std::string konFile;
    stc->m_oTelecodageAutoV7V8->getInfos(konFile, 1);
    auto coded = [this] {
        for (const std::string& l : driver->Lines())
            if (l.find(",TELECODAGE_MMC,") != std::string::npos) return true;
        return false;
    };
    Press(VK_RETURN);
    bool writeUnderWay = false;
    Display().WaitFor("the coding's write", coded);
    Display().Do("the stop", [&] {
        writeUnderWay = rt::win::VehicleWriteUnderWay();
        PostQuitMessage(0);
    });
    bool reportShown = false;
    Display().Do("the end", [&] { reportShown = screen::TopWindowAs<TStandardTextWindow>() != nullptr; });

    ParamTelecodagePR_MMC request;
    request.m_Calculo.Familly = "BSI";
    request.m_Calculo.AccurateType = "BSIQ204";
    StatusFloat answer;
    ::testing::internal::CaptureStderr();
    {
        CTelecodageAutoMMC automate("Télécodage", "", &request, &answer);
        automate.Execute(3, request.m_Calculo, "ZK", konFile);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(writeUnderWay) << "the stop came during the write";
    EXPECT_FALSE(reportShown);
    const std::string cut = "Télécodage interrompu : le calculateur a été codé, mais la fin du programme a coupé la "
                            "suite de la procédure (compte rendu).";
    EXPECT_EQ(ProcedureInterrompue(), cut);
    EXPECT_NE(said.find("rz2000: " + rt::Cp1252ToUtf8(cut)), std::string::npos) << said;
    EXPECT_EQ(answer.status_1, 1) << "the coding keeps its outcome";
}

} // namespace
