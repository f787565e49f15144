#pragma once
// The whole program in real mode ("ModeSIMU=0") on a copy of the demo installation: the vehicle
// interface is the tests' fake driver, copied into the installation's EXE folder where the demo's
// Veholink.ini names it, and given its scenario (tests/vehicle_driver/fake_rzvc.cpp) through the
// "Parametres=" written beside its name, as a workshop's driver gets its own.
#include "demo_program.h"

#include "vehicle/DllComDynamique.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace real_mode {

class RealModeTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        demo_program::DemoProgramTest::SetUp();
        ForgetTheDriver();
        std::string setup = inst.ReadFile("setup.ini");
        const size_t at = setup.find("ModeSIMU=1");
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, std::string("ModeSIMU=1").size(), "ModeSIMU=0");
        inst.WriteFile("setup.ini", setup);
        std::filesystem::copy_file(RZ_FAKE_VEHICLE_DRIVER, inst.Root() + "/EXE/rzvc_driver.so",
                                   std::filesystem::copy_options::overwrite_existing);
        inst.WriteFile("DATA/NAME/Veholink.ini", "; Vehicle-communication library of the workstation.\r\n"
                                                 "[General]\r\nNomDllCom=EXE\\rzvc_driver.so\r\nParametres=" +
                                                     inst.Root() + "/driver.scn|" + inst.Root() +
                                                     "/driver.log\r\n");
        Scenario("");
    }
    void TearDown() override {
        ForgetTheDriver();
        demo_program::DemoProgramTest::TearDown();
    }

    // The driver's rules for the run (read when the program opens the driver).
    void Scenario(const std::string& rules) { inst.WriteFile("driver.scn", rules); }

    // The calls the driver received, one a line.
    std::vector<std::string> DriverLog() const {
        std::vector<std::string> lines;
        std::ifstream in(inst.Root() + "/driver.log");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Makes ready for one more run in the same installation: the driver loaded afresh, its log
    // and the display's record emptied; DebugOfRun gives what the debug stream got since.
    void ResetForAnotherRun() {
        ForgetTheDriver();
        CGestionPVN::freeInstance();
        std::ofstream(inst.Root() + "/driver.log", std::ios::trunc);
        Display().Clear();
        Display().SetBudget(10 * 60 * 1000, 200000);
        m_iDebugStart = inst.Debug().size();
    }
    std::string DebugOfRun() const { return inst.Debug().substr(m_iDebugStart); }

    std::string DriverLogText() const {
        std::string text;
        for (const std::string& line : DriverLog())
            text += line + "\n";
        return text;
    }
    // Whether the driver was asked for that operation ("CalcExecFunc") naming that function or item
    // ("EFFDEF") after its handle.
    bool DriverAsked(const std::string& operation, const std::string& name) const {
        for (const std::string& line : DriverLog())
            if (line.rfind(operation + "(", 0) == 0 && line.find("," + name) != std::string::npos) return true;
        return false;
    }

private:
    size_t m_iDebugStart = 0;
    // Each run loads the driver afresh, as a new program does.
    static void ForgetTheDriver() {
        DllComDynamique::Reset(false);
        ContexteCom::SetNomDllCom("");
        ContexteCom::SetParametresDllCom("");
    }
};

} // namespace real_mode
