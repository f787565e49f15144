#pragma once
// A private installation with the report folders of the setup, a fresh report manager, and the
// report binding put back to unloaded at the end.
#include "pvn/CFacadePVN.h"
#include "pvn/CTracePVN.h"
#include "report/report.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "support/installation.h"

#include <ctime>
#include <regex>
#include <string>

inline constexpr const char* kPVNSetup = "PathCRPVNFile=CR\\PVN\\\n"
                                         "PathCRDCUFile=CR\\DCU\\\n"
                                         "PathCRPVNTempFile=CR\\TEMP\\\n"
                                         "PathCRChrgBatFile=CR\\BAT\\\n"
                                         "PathCRDCUExport=CR\\EXPORT\\\n";

class PVNTest : public InstallationTest {
protected:
    void SetUp() override { Setup(""); }
    void TearDown() override {
        CGestionPVN::freeInstance();
        CTracePVN::setLibraryForTests(nullptr);
        while (rt::report::ReportWriterLoads() > 0) {
            CTracePVN* trace = CTracePVN::getInstance();
            trace->close();
            CTracePVN::releaseInstance();
        }
    }
    // Writes the setup (the report folders and the given lines) and starts a new manager.
    void Setup(const std::string& lines) {
        inst.WriteSetup(std::string(kPVNSetup) + lines);
        CGestionPVN::freeInstance();
    }
    // The report's element values of one block, markup and all, without the layout's blanks.
    static std::string Block(const std::string& xml, const std::string& tag) {
        const size_t from = xml.find("<" + tag + ">");
        const size_t to = xml.find("</" + tag + ">");
        if (from == std::string::npos || to == std::string::npos) return "(" + tag + " missing)";
        const std::string inner = xml.substr(from + tag.size() + 2, to - from - tag.size() - 2);
        return std::regex_replace(std::regex_replace(inner, std::regex(">\\s+<"), "><"), std::regex("^\\s+|\\s+$"), "");
    }
    // Midday of a local date, on the virtual clock.
    static void SetToday(int year, int month, int day, int hour = 12, int minute = 0) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        rt::SetVirtualWallTime(std::mktime(&t));
    }
    // The identification a preparation starts with.
    static void Identify(CFacadePVN& pvn, int mode) {
        pvn.setModePVN(mode);
        pvn.setInfoDivers("20240315", "0930", "V1.2");
        pvn.setInfoVehiculeEx("X", "VF1", "12345");
        pvn.setInfoPreparateur("MARTIN", "Paul", "LYON");
    }
};
