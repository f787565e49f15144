// The README's steps for real mode, run as written: its shell blocks in order from a checkout's
// root whose build/demo is a laid-out demo installation, its Veholink.ini block checked against
// the installation's file, then the program started by the README's start line, with the rules
// the demo ships (demo/EXE/driver.scn), walked to the live parameters of the injection ECU. A
// command of the README that stops working fails here.
//
// The start line runs the checkout's build/run/app/rz2000, which here records how it was started
// (folder, RZ2000_HOME, arguments); the program is then started in this process as main() starts
// it, on the headless display, with that installation root and those arguments.
#include "real_mode.h"

#include "runtime/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Block {
    std::string kind; // the fence's info text: "sh", "ini", or empty
    std::string text;
};

// The fenced blocks of the README's real-mode section, in order.
std::vector<Block> RealModeBlocks() {
    std::ifstream in(std::string(RZ_SOURCE_DIR) + "/README.md", std::ios::binary);
    std::vector<Block> blocks;
    bool inSection = false;
    Block* open = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!open && line.rfind("## ", 0) == 0) {
            inSection = line.find("Real mode") != std::string::npos;
            continue;
        }
        if (!inSection) continue;
        const size_t indent = line.find_first_not_of(' ');
        const std::string body = indent == std::string::npos ? std::string() : line.substr(indent);
        if (body.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
            } else {
                blocks.push_back(Block{body.substr(3), ""});
                open = &blocks.back();
            }
            continue;
        }
        if (open) open->text += body + "\n";
    }
    return blocks;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReadmeRealModeTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        real_mode::ForgetTheDriver();
        m_sCheckout = inst.Root() + "-checkout";
        fs::create_directories(m_sCheckout + "/build/run/app");
        for (const char* folder : {"platform", "tests", "demo"})
            fs::create_directory_symlink(std::string(RZ_SOURCE_DIR) + "/" + folder, m_sCheckout + "/" + folder);
        fs::create_directory_symlink(inst.Root(), m_sCheckout + "/build/demo");
        const std::string program = m_sCheckout + "/build/run/app/rz2000";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "{ pwd; printf '%s\\n' \"$RZ2000_HOME\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                  "done; } > \"" +
                                      m_sCheckout + "/started\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        std::error_code ec;
        fs::remove_all(m_sCheckout, ec);
        DemoWalkTest::TearDown();
    }

    // Runs a shell block from the checkout's root; its exit status.
    int RunBlock(const std::string& text, size_t number) const {
        const std::string script = m_sCheckout + "/step" + std::to_string(number) + ".sh";
        std::ofstream(script) << "set -e\n" << text;
        const std::string command = "cd '" + m_sCheckout + "' && bash '" + script + "' >'" + script + ".out' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    // Starts the program in this process as main() does: the installation root its current folder.
    int RunAsStarted(const std::string& home, const std::vector<std::string>& args) {
        std::vector<std::string> words = {"rz2000"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const fs::path before = fs::current_path();
        fs::current_path(home);
        rt::win::ResetWindowSystem();
        const int result = OwlMain(static_cast<int>(argv.size()) - 1, argv.data());
        fs::current_path(before);
        return result;
    }

    std::string m_sCheckout;
};

TEST_F(ReadmeRealModeTest, TheStepsRunAsWrittenToTheLiveParameters) {
    const std::vector<Block> blocks = RealModeBlocks();
    ASSERT_GE(blocks.size(), 4u);
    size_t commands = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (b.kind == "sh") {
            ++commands;
            EXPECT_EQ(RunBlock(b.text, i), 0)
                << b.text << ReadAll(m_sCheckout + "/step" + std::to_string(i) + ".sh.out");
        } else if (b.kind == "ini") {
            // What the README shows of Veholink.ini is what the installation holds.
            const std::string ini = inst.ReadFile("DATA/NAME/Veholink.ini");
            std::istringstream lines(b.text);
            for (std::string line; std::getline(lines, line);)
                EXPECT_NE(ini.find(line + "\r\n"), std::string::npos) << line << "\n" << ini;
        }
    }
    EXPECT_EQ(commands, 3u) << "the driver's build, the real mode, the start";
    ASSERT_TRUE(inst.Exists("EXE/rzvc_driver.so")) << "the driver is built where Veholink.ini names it";
    ASSERT_TRUE(fs::exists(m_sCheckout + "/started")) << "the start line started the program";

    // How the start line started the program.
    std::istringstream started(ReadAll(m_sCheckout + "/started"));
    std::string folder, home;
    std::getline(started, folder);
    std::getline(started, home);
    std::vector<std::string> args;
    for (std::string arg; std::getline(started, arg);)
        args.push_back(arg);
    const fs::path root = fs::path(home).is_absolute() ? fs::path(home) : fs::path(folder) / home;
    ASSERT_TRUE(fs::equivalent(root, inst.Root())) << home << " from " << folder;
    EXPECT_EQ(args, std::vector<std::string>{walk::LauncherList()});

    // The setup the installation now holds (real mode) is read afresh.
    inst.WriteSetup(inst.ReadFile("setup.ini"));
    ASSERT_NE(inst.ReadFile("setup.ini").find("ModeSIMU=0"), std::string::npos);

    WalkToTheInjectionTree();
    const std::string log = inst.Root() + "/EXE/driver.log";
    Display().WaitFor("the live parameters read again", [&log] {
        const std::string text = ReadAll(log);
        size_t reads = 0;
        for (size_t at = text.find(",MPM_LECTURE,REGIME"); at != std::string::npos;
             at = text.find(",MPM_LECTURE,REGIME", at + 1))
            ++reads;
        return reads >= 5;
    });
    Press(VK_F1);
    Display().WaitFor("the live parameters left", [] { return screen::TopWindowAs<TFenetreParam>() == nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(RunAsStarted(root.string(), args), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << ReadAll(log);
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ASSERT_FALSE(m_Identification.empty());
    EXPECT_NE(m_Identification[0].find("Calorix"), std::string::npos) << m_Identification[0];
    // Each ECU was asked with its own zone: the injection ECU's read its injection zone.
    EXPECT_NE(ReadAll(log).find("open EXE/driver.scn|EXE/driver.log"), std::string::npos);
}

} // namespace
