// The diagnosis road in real mode on the demo's rules (the tests' fake driver, demo/EXE/driver.scn):
// from the injection circuit's check through the injection ECU's identification to its live
// parameters, then a stop signal. The road's requests share the sessions they open: the injection
// ECU is opened once and closed once, its vehicle likewise, and the interface session once, kept
// open between the requests by the sessions that live in it.
#include "real_mode.h"
#include "walk.h"

#include "support/stop_signal.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

class DiagnosisRoadSessionsTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        real_mode::InstallTheFakeDriver(inst);
        std::ifstream in(std::string(RZ_DEMO_DIR) + "/EXE/driver.scn", std::ios::binary);
        std::stringstream rules;
        rules << in.rdbuf();
        inst.WriteFile("driver.scn", rules.str());
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        DemoWalkTest::TearDown();
    }
    // The operations the driver started, by name ("CalcOpen"), and for the ECU openings by family.
    std::map<std::string, int> Calls() const {
        std::map<std::string, int> calls;
        std::ifstream in(inst.Root() + "/driver.log");
        for (std::string line; std::getline(in, line);) {
            if (line.find(" -> ") == std::string::npos) continue;
            const std::string op = line.substr(0, line.find('('));
            ++calls[op];
            if (op == "CalcOpen") {
                const size_t comma = line.find(',');
                ++calls["CalcOpen " + line.substr(comma + 1, line.find_first_of(",)", comma + 1) - comma - 1)];
            }
        }
        return calls;
    }
    std::string LogText() const {
        std::ifstream in(inst.Root() + "/driver.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DiagnosisRoadSessionsTest, TheInjectionEcuIsOpenedOnceFromItsIdentificationToItsLiveParameters) {
    StopSignalHandlers handlers;
    WalkToTheInjectionTree();
    Display().Do("the stop signal", [] { StopSignalHandlers::Send(); });
    Run();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    std::map<std::string, int> calls = Calls();
    const std::string log = LogText();
    EXPECT_EQ(calls["CalcOpen INJ"], 1) << log;
    EXPECT_EQ(calls["CalcOpen"], calls["CalcClose"]) << log;
    EXPECT_EQ(calls["VehiculeOpen"], calls["VehiculeClose"]) << log;
    EXPECT_EQ(calls["OpenSession"], calls["CloseSession"]) << log;
    // The vehicle chosen is opened once; its interface session lives until the end, which closes
    // the ECU's, the vehicle's and the interface's sessions in that order, then the driver.
    const size_t opened = log.find("VehiculeOpen(ZK,");
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_EQ(log.find("VehiculeOpen(", opened + 1), std::string::npos) << log;
    std::vector<std::string> after;
    std::istringstream rest(log.substr(opened));
    for (std::string line; std::getline(rest, line);)
        if (line.rfind("Calc", 0) == 0 || line.rfind("Vehicule", 0) == 0 || line.find("Session") != std::string::npos ||
            line == "close")
            if (line.find("SessionParam") == std::string::npos && line.rfind("CalcExecFunc", 0) != 0)
                after.push_back(line.substr(0, line.find('(')));
    EXPECT_EQ(after, (std::vector<std::string>{"VehiculeOpen", "CalcOpen", "CalcClose", "VehiculeClose", "CloseSession",
                                               "close"}))
        << log;
}

} // namespace
