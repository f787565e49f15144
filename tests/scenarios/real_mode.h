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

// The driver is loaded afresh by the next run, as by a new program.
inline void ForgetTheDriver() {
    DllComDynamique::Reset(false);
    ContexteCom::SetNomDllCom("");
    ContexteCom::SetParametresDllCom("");
}

// Puts the installation in real mode, the tests' fake driver where the demo's Veholink.ini names
// it, given "<root>/driver.scn|<root>/driver.log" through the "Parametres=" beside its name only;
// the setup lines given come after the demo's.
inline void InstallTheFakeDriver(const TestInstallation& inst, const std::string& setupLines = "") {
    ForgetTheDriver();
    std::string setup = inst.ReadFile("setup.ini");
    const size_t at = setup.find("ModeSIMU=1");
    ASSERT_NE(at, std::string::npos);
    setup.replace(at, std::string("ModeSIMU=1").size(), "ModeSIMU=0");
    inst.WriteSetup(setup + setupLines);
    std::filesystem::create_directories(inst.Root() + "/EXE");
    std::filesystem::copy_file(RZ_FAKE_VEHICLE_DRIVER, inst.Root() + "/EXE/rzvc_driver.so",
                               std::filesystem::copy_options::overwrite_existing);
    inst.WriteFile("DATA/NAME/Veholink.ini", "; Vehicle-communication library of the workstation.\r\n"
                                             "[General]\r\nNomDllCom=EXE\\rzvc_driver.so\r\nParametres=" +
                                                 inst.Root() + "/driver.scn|" + inst.Root() + "/driver.log\r\n");
}

// The bytes of a text as the fake driver's "hex=" takes them.
inline std::string Hex(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

class RealModeTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        demo_program::DemoProgramTest::SetUp();
        InstallTheFakeDriver(inst);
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
};

} // namespace real_mode
