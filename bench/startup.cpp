// The start-up on a copy of the demo installation: the program entry called as the diagnostic
// desktop calls it, headless on the virtual clock, until the root tree's first screen card waits
// in the dispatcher's list; the run then quits.
#include "cards/IdCard.h"
#include "dispatch/VOQ_Manager.h"
#include "display/headless/headless_display.h"
#include "forms/setup.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "shell/mirvanApp.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class Installation {
public:
    Installation() {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        fs::copy(RZ_DEMO_DIR, root, fs::copy_options::recursive);
        fs::remove_all(root / "db");
        rt::SetInstallRoot(root.string());
        rt::UseVirtualClock(true);
        rt::SetDisplayBackend(&display);
        display.SetFailureHandler([](const std::string&) { std::abort(); });
        std::ifstream in(std::string(RZ_DEMO_DIR) + "/launcher.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        list = text.str();
        while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
            list.pop_back();
    }
    ~Installation() {
        rt::SetDisplayBackend(nullptr);
        rt::UseVirtualClock(false);
        rt::SetInstallRoot("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    HeadlessDisplay display;
    std::string list;
};

void BM_StartUpToTheFirstScreenCard(benchmark::State& state) {
    Installation installation;
    std::string program = "rz2000";
    std::string trace = "noTrace";
    bool ready = false;
    for (auto _ : state) {
        rt::win::ResetWindowSystem();
        rt::ReloadSetup();
        ready = false;
        installation.display.WaitFor("the first screen card", [] {
            if (!g_pMirvanApp || !g_pMirvanApp->m_pVoqManager) return false;
            List_IdCard& list = g_pMirvanApp->m_pVoqManager->m_oListIdCard;
            for (int i = 0; i < list.GetItemsInContainer(); ++i)
                if (list[i] && list[i]->addressee == IdCard::SCREEN && !list[i]->answer) return true;
            return false;
        });
        installation.display.Do("started", [&ready] {
            ready = g_pMirvanApp && g_pMirvanApp->m_bVoqManagerReady;
            PostQuitMessage(0);
        });
        std::string list = installation.list;
        char* argv[] = {program.data(), list.data(), trace.data(), nullptr};
        if (OwlMain(3, argv) != 0 || !ready) state.SkipWithError("the start-up did not reach the first screen card");
    }
}
BENCHMARK(BM_StartUpToTheFirstScreenCard)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
