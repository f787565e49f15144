// The windows of the ECU automata that the demo's roads cannot reach in real mode (its remote
// services cannot be joined there, and no road of it checks a body controller's anti-start code),
// run on the demo installation in real mode as the communication manager starts them, each request
// of the driver lasting 150 ms: shorter than the moment a lone read says its wait. The automatic
// coding of the demo vehicle's body computer from the demo's coding file, and the anti-start code
// check before a body controller's download: at each step that works with the vehicle, the screen
// on top says the wait within a fifth of a second of the step's first request and offers the
// read's way out alone; the automaton then goes to its end.
#include "step_wait.h"

#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "download/CAutomateTchgtCalcRefonte_phase1.h"
#include "download/CTelecodageAutoMMC.h"
#include "measure/TFenetreParam.h"
#include "remote/farlink.h"
#include "runtime/setup.h"
#include "screens/TEvMainWindow.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"
#include "support/screen.h"
#include "winlib/saisiecodes.h"
#include "winlib/textwindow.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kQuickDriver = "delay 150\n";

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The coding service's calls are not looked at here.
class Service : public ServiceTelecodage {
public:
    void TransactionLocale() override {}
    void Acquitter(const T_ACK_INFO&) override {}
    void Fermer() override {}
};

class EcuAutomatonStepWaitTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        std::string setup = FileText(std::string(RZ_DEMO_DIR) + "/setup.ini");
        setup.replace(setup.find("ModeSIMU=1"), 10, "ModeSIMU=0");
        inst.WriteFile("setup.ini", setup);
        rt::ReloadSetup();
        Display().SetBudget(10 * 60 * 1000, 200000);
        CTlcdV7V8::SetService(&service);
        // The waits for the vehicle are said on the screens as the program's main window has them
        // said.
        SetVueAttenteVehicule(&TEvMainWindow::VehicleWaitTurn);
    }
    void TearDown() override {
        SetVueAttenteVehicule(nullptr);
        // The communication manager opened in real mode goes with the test: the next one of the
        // program starts from none.
        COM_Manager_Factory::freeInstance();
        driver.reset();
        CTlcdV7V8::SetService(nullptr);
        CGestionSTC::freeInstance();
    }
    void Start(const std::string& rules) {
        driver.emplace(inst, rules + kQuickDriver);
        ASSERT_GT(driver->Load(), 0);
    }
    step_wait::Watch Watching(std::vector<step_wait::Step> steps) {
        return step_wait::Watch(Display(), std::move(steps), [this] { return driver->Lines(); });
    }
    std::optional<FakeDriver> driver;
    Service service;
};

// The read of the body computer's values under the coding's waiting screen, then the values that
// change (Enter codes) and the report.
TEST_F(EcuAutomatonStepWaitTest, TheCodingsReadOfTheEcusValuesSaysItsWaitFromItsStart) {
    Start(FileText(std::string(RZ_FIXTURES_DIR) + "/download/mmc_coding.scn"));
    CGestionSTC* stc = CGestionSTC::getInstance();
    stc->m_oTelecodageAutoV7V8 = new CTlcdV7V8;
    stc->m_oTelecodageAutoV7V8->setFichierKon("DEMO0001.KON");
    std::string konFile;
    stc->m_oTelecodageAutoV7V8->getInfos(konFile, 1);

    step_wait::Watch watch = Watching({{"the read of the ECU's values", "CalcExecFunc(3,", ",MPM_LECTURE,"}});
    watch.SeeTheNextStep();
    PressWhenOnTop<TFenetreParam>(VK_RETURN); // the values that change: Enter codes
    Display().WaitFor("the coding report", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Press(VK_RETURN);

    ParamTelecodagePR_MMC request;
    request.m_Calculo.Familly = "BSI";
    request.m_Calculo.AccurateType = "BSIQ204";
    StatusFloat answer;
    {
        CTelecodageAutoMMC automate("Télécodage", "", &request, &answer);
        automate.Execute(3, request.m_Calculo, "ZK", konFile);
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(answer.value, 1.0f) << "the ECU was coded";
    watch.ExpectEachStepSaidItsWait();
}

// The body controller's software test and anti-start code questions under the waiting screen, then
// the code typed: the entry screen stays while the ECU checks it, saying the check's wait with its
// way out alone, not the keys of the entry, which the check's end leaves without a screen.
TEST_F(EcuAutomatonStepWaitTest, TheAntiStartCodesChecksSayTheirWaitFromTheirStart) {
    // The code's check lasts long enough for the screen to say it anyway: the keys it shows then
    // are looked at too.
    Start("CalcExecFunc(*,TEST_SOFT_BSI) : hex=02\nCalcExecFunc(*,CODEADCVIERGE) : hex=00\n"
          "CalcExecFunc(*,SAISIECODEADC) : delay=700 hex=02\n");
    step_wait::Watch watch = Watching({
        {"the software test", "CalcExecFunc(3,", ",TEST_SOFT_BSI)"},
        {"the question whether the code is blank", "CalcExecFunc(3,", ",CODEADCVIERGE)"},
        {"the check of the code typed", "CalcExecFunc(3,", ",SAISIECODEADC,$CODEADC$AB12)"},
    });
    watch.SeeTheNextStep();
    watch.SeeTheNextStep();
    Display().WaitFor("the code entry", [] { return screen::TopWindowAs<TT2KSaisieCodesWindow>() != nullptr; });
    Type("AB12");
    Press(VK_RETURN);
    watch.SeeTheNextStep();
    Display().WaitFor("the report", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    Press(VK_RETURN);

    CCalcData data;
    data.setFournisseur("0A");
    data.setSysteme("0A");
    data.setApplication("0A");
    data.setVersion("0A");
    int result = 0;
    {
        CAutomateTchgtCalcRefonte_phase1 automate("Contrôle", "BSI");
        result = automate.execute(3, data);
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(result, CAutomateTchgtCalcRefonte_phase1::RES_OK) << "the code was accepted";
    watch.ExpectEachStepSaidItsWait();
}

} // namespace
