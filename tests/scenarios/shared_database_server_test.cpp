// The workshop's databases on a shared Firebird server: the setup names each of them
// "host/port:path", and the program reads them through the server only. The test starts a server
// of its own on a loopback port (tests/scripts/firebird_server.sh: its own configuration and
// security database in the installation's folder), moves the demo's three databases onto it, walks
// from the welcome cell through the injection ECU's live parameters to its fault list, and stops
// the server.
#include "walk.h"

#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/cLectureDefauts.h"
#include "faults/CLectureDefautsForm.h"
#include "measure/TFenetreParam.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "Rz-shared-7";

// Runs a command; its standard output, and whether it ended with 0.
bool RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    return ::pclose(pipe) == 0;
}

class SharedDatabaseServerTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        m_sFolder = inst.Root() + "/server";
        std::string port;
        ASSERT_TRUE(RunCommand(Script() + " start '" + m_sFolder + "' " + kPassword, port))
            << "the Firebird server did not start (see the lines above)";
        while (!port.empty() && (port.back() == '\n' || port.back() == '\r'))
            port.pop_back();
        ASSERT_FALSE(port.empty());
        m_bStarted = true;
        // The databases leave the installation for the server's folder: the program finds them
        // only through the server.
        for (const char* file : {"GPC2.FDB", "RUNKITDB.FDB", "MDIAG.FDB"})
            fs::rename(inst.Root() + "/BASES/" + file, m_sFolder + "/data/" + file);
        m_sServer = "127.0.0.1/" + port + ":" + m_sFolder + "/data";
        SetSetup("PATH_CBDPARAM=" + m_sServer + "/\nPathBdDMoteur=" + m_sServer + "\nPATH_BD_MDIAG=" + m_sServer +
                 "/\nLoginCBDParam=SYSDBA\nMdpCBDParam=" + std::string(kPassword) + "\n");
    }

    void TearDown() override {
        if (m_bStarted) {
            std::string output;
            EXPECT_TRUE(RunCommand(Script() + " stop '" + m_sFolder + "'", output));
        }
        DemoWalkTest::TearDown();
    }

    static std::string Script() { return "bash '" + std::string(RZ_SOURCE_DIR) + "/tests/scripts/firebird_server.sh'"; }

    // Sets keys of the demo's setup (each line "Key=value") in place of the demo's values.
    void SetSetup(const std::string& lines) const {
        std::set<std::string> keys;
        std::istringstream given(lines);
        for (std::string line; std::getline(given, line);)
            keys.insert(line.substr(0, line.find('=') + 1));
        std::istringstream demo(inst.ReadFile("setup.ini"));
        std::string kept;
        for (std::string line; std::getline(demo, line);)
            if (!keys.count(line.substr(0, line.find('=') + 1))) kept += line + "\n";
        inst.WriteSetup(kept + lines);
    }

    std::string m_sFolder;
    std::string m_sServer;
    bool m_bStarted = false;
};

TEST_F(SharedDatabaseServerTest, TheParametersAndTheFaultListAreReadFromTheServer) {
    ListTheFaults();
    WalkToTheInjectionTree();
    std::vector<std::string> labels;
    WhenOnTop<TFenetreParam>([&](TFenetreParam& window) {
        for (const auto& row : window.getEcranParam().getParams())
            labels.push_back(row.m_strLibelle);
    });
    Press(VK_F1);
    std::vector<std::string> faults;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm& form) {
        CalculoFlaws& result = *form.GetLectureDefauts()->GetResultat();
        for (int i = 0; i < result.GetItemsInContainer(); ++i) {
            std::string shown = result[i]->GetCodeMethode() + result[i]->GetCaracterisation();
            if (ListString* sentences = result[i]->GetSentences())
                for (int j = 0; j < sentences->GetItemsInContainer(); ++j)
                    if ((*sentences)[j]) shown += "|" + *(*sentences)[j];
            faults.push_back(shown);
        }
    });
    Press(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // the trace, with the ECU's part, offered at the exit
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    // The parameters' labels are those of the parameter database, read through the server.
    EXPECT_EQ(labels, (std::vector<std::string>{"Régime moteur", "État de l'embrayage", "Version du logiciel"}));
    EXPECT_EQ(faults, (std::vector<std::string>{"21A|Défaut de signal. Défaut permanent.",
                                                "22B|Défaut de circuit. Défaut permanent.",
                                                "31C|Défaut de court-circuit. Défaut permanent distant.",
                                                "40D|Défaut fugitif."}));
    const std::string debug = inst.Debug();
    const size_t failure = debug.find("Firebird: ");
    EXPECT_EQ(failure, std::string::npos)
        << "a database failed to open or to answer: " << debug.substr(failure == std::string::npos ? 0 : failure, 300);
    EXPECT_FALSE(inst.Exists("BASES/GPC2.FDB")) << "no local database was made in its place";
    EXPECT_FALSE(inst.Exists("BASES/RUNKITDB.FDB"));
    EXPECT_FALSE(inst.Exists("BASES/MDIAG.FDB"));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Terminer le diagnostic et revenir au bureau de diagnostic ?|"});
}

} // namespace
