#pragma once
// The fake vehicle-communication driver of the tests, loaded through the real loader: a scenario
// file of rules (see tests/vehicle_driver/fake_rzvc.cpp) and the log of every call it received.
#include "support/installation.h"
#include "vehicle/DllComDynamique.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class FakeDriver {
public:
    // Writes the scenario into the installation and names the driver in the communication context.
    FakeDriver(const TestInstallation& inst, const std::string& scenario) : m_sLog(inst.Root() + "/driver.log") {
        inst.WriteFile("driver.scn", scenario);
        // The driver is named as an installation names it: a file of the installation.
        // (A library that may still be mapped is never written over.)
        std::filesystem::create_directories(inst.Root() + "/DRIVERS");
        std::filesystem::copy_file(RZ_FAKE_VEHICLE_DRIVER, inst.Root() + "/DRIVERS/vehicule.so",
                                   std::filesystem::copy_options::skip_existing);
        ContexteCom::SetNomDllCom("drivers\\vehicule.so");
        ContexteCom::SetParametresDllCom(inst.Root() + "/driver.scn|" + m_sLog);
        ClearLog();
    }
    ~FakeDriver() {
        DllComDynamique::Reset(false);
        ContexteCom::SetNomDllCom("");
        ContexteCom::SetParametresDllCom("");
    }
    FakeDriver(const FakeDriver&) = delete;
    FakeDriver& operator=(const FakeDriver&) = delete;

    int Load() { return DllComDynamique::Init(); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_sLog);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    // The number of logged calls that start with the prefix ("OpenSession(", "status ").
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : Lines())
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // The operations that talk to the vehicle, in order, without their handles ("CalcOpen(3,INJ)");
    // direct queries are left out.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines()) {
            size_t arrow = l.find(") -> ");
            if (arrow == std::string::npos || std::stoul(l.substr(arrow + 5)) > 1000000) continue;
            out.push_back(l.substr(0, arrow + 1));
        }
        return out;
    }
    // Forgets what was logged so far.
    void ClearLog() const { std::ofstream(m_sLog, std::ios::trunc); }

private:
    std::string m_sLog;
};
