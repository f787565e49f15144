#pragma once
// The whole program in real mode ("ModeSIMU=0") on a copy of the demo installation: the vehicle
// interface is the tests' fake driver, copied into the installation's EXE folder where the demo's
// Veholink.ini names it, and given its scenario (tests/vehicle_driver/fake_rzvc.cpp) through the
// "Parametres=" written beside its name, as a workshop's driver gets its own.
#include "demo_program.h"

#include "vehicle/DllComDynamique.h"
#include "winlib/textwindow.h"

#include <filesystem>
#include <fstream>
#include <sstream>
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

// The injection ECU's zone as the demo's tree recognises it: its engine (QV10), its version left
// undefined as the tree names none, and a part number.
inline constexpr const char* kInjectionZone = "CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$NRC16 $PD$9661234580\n";

// What the interface says of the injection ECU's protocol (its information item 5): software
// 1A2B0304 edition 0011.
inline constexpr const char* kEcuInterfaceBuffer =
    "00000000000000000000000000001A2B000000030400110503070000002A02123456000000000000";

// The injection ECU of the download with the check of its version (complementary menu), as the
// driver describes it: its flash zone, software 1A2B0304 edition 0011 (read by the tree's identity
// reading, then by the download's), not a secure one, asking for the ignition to be cut (the +APC
// supply goes while the file "apc_off" lies beside the rules). The installation's download folder
// holds the file of edition 0012 for that software.
struct EcuToDownload {
    int polls = 0;                  // the reads of its flash zone and of its bus answer "running" that
                                    // many times first (20: two seconds)
    bool newEdition = true;         // edition 0012 read once downloaded; false: 0011 at every read
    std::string download = "text="; // the driver's answer to the download; "": no rule for it

    std::string Rules() const {
        const std::string running = polls ? "polls=" + std::to_string(polls) + " " : "";
        std::string rules = "CalcExecFunc(*,LECTUREZIFLASH) : " + running + "text=SUITE\n" +
                            "CalcGetInfo(*,4) : " + running + "text=DIAGONCAN\n";
        if (newEdition)
            rules += "once CalcGetInfo(*,5) : hex=" + std::string(kEcuInterfaceBuffer) + "\n" +
                     "once CalcGetInfo(*,5) : hex=" + kEcuInterfaceBuffer + "\n" +
                     "CalcGetInfo(*,5) : "
                     "hex=00000000000000000000000000001A2B000000030400120503070000002A03123456000000000000\n";
        else
            rules += "CalcGetInfo(*,5) : hex=" + std::string(kEcuInterfaceBuffer) + "\n";
        rules += "CalcExecFunc(*,ESTSECURITAIRE) : hex=02\n"
                 "CalcExecFunc(*,COUPERCONTACT) : hex=01\n"
                 "CalcExecFunc(*,AFFICH_COUP_APC) : hex=01\n"
                 "Test_Tension_Plus_APC : when=apc_off answer=0\n"
                 "Test_Tension_Plus_APC : answer=1\n";
        if (!download.empty()) rules += "CalcExecFunc(*,TELECH_ECU_VIERGE) : " + download + "\n";
        return rules;
    }
};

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
    // The rules the demo ships for its real mode.
    static std::string ShippedRules() {
        std::ifstream in(std::string(RZ_DEMO_DIR) + "/EXE/driver.scn", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The text screen on top when its heading or message holds the text.
    static TStandardTextWindow* TextScreenShowing(const std::string& text) {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && (w->GetMessage().find(text) != std::string::npos || w->GetHeading().find(text) != std::string::npos)
                   ? w
                   : nullptr;
    }
    // Waits for a text screen whose heading or message holds the text, then presses the key (none:
    // the screen closes by itself).
    void SeeScreen(const std::string& text, UINT key) {
        Display().WaitFor("a screen with " + text, [text] { return TextScreenShowing(text) != nullptr; });
        if (key) Press(key);
    }

    // The driver's rules of the download with the check of its version, as the download's walk
    // below meets it: the injection ECU's download as EcuToDownload describes it, answered.
    static inline const std::string kVersionCheckedDownload = EcuToDownload{}.Rules();

    // That download (complementary menu), from the installation's download folder, the ignition cut
    // and switched on again as asked, up to its report, answered.
    void WalkTheVersionCheckedDownload() {
        ToComplementaryItem(14);
        SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
        AnswerBox(VK_F4);                         // no Internet link: the installation's download folder
        PressWhenOnTop<TFenetreParam>(VK_RETURN); // the ECU's identification
        SeeScreen("Corrections apportées", 0);
        Display().Idle(rt::win::kKeyGuardMs); // the question takes no key at once
        Press(VK_F3);
        SeeScreen("Coupez le contact", 0);
        Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
        SeeScreen("Mettez le contact", 0);
        Display().Do("switch the ignition on", [this] { std::filesystem::remove(inst.Root() + "/apc_off"); });
        SeeScreen("Coupez le contact", VK_RETURN);
        SeeScreen("00:01", 0);
        SeeScreen("Remettez le contact", VK_RETURN);
        PressWhenOnTop<TFenetreParam>(VK_RETURN); // the identification before and after
        SeeScreen("Téléchargement réussi", VK_RETURN);
    }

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
