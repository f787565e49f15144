// Operations of the driver waited for through the program's wait, with a driver that ends each
// operation 5 ms after its start: the wait keeps the driver's pace (about 200 a second) when it
// lets the driver's own wait tell it the end.
#include "com/ComDllHandler.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "vehicle/DllComDynamique.h"
#include "win/winsys.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The driver's file, written beside the benchmark by the build.
std::string DriverFile() {
    std::ifstream in(fs::read_symlink("/proc/self/exe").parent_path() / "bench_operation_wait.driver");
    std::string path;
    std::getline(in, path);
    return path;
}

// An installation of its own with the driver in it, loaded for the benchmark's run.
class Installation {
public:
    Installation() {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        fs::copy_file(DriverFile(), root / "paced.so");
        std::ofstream(root / "setup.ini") << "ModeSIMU=0\nTimeoutCom=1800\n";
        rt::SetInstallRoot(root.string());
        rt::ReloadSetup();
        rt::win::ResetWindowSystem();
        ContexteCom::SetNomDllCom("paced.so");
        ContexteCom::SetParametresDllCom("5");
        ready = DllComDynamique::Init() > 0;
    }
    ~Installation() {
        DllComDynamique::Reset(false);
        ContexteCom::SetNomDllCom("");
        ContexteCom::SetParametresDllCom("");
        rt::SetInstallRoot("");
        rt::ReloadSetup();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    bool ready = false;
};

// Each operation started, then waited for through the program's wait.
void BM_OperationsThroughTheWait(benchmark::State& state) {
    Installation installation;
    if (!installation.ready) {
        state.SkipWithError("the driver cannot be loaded");
        return;
    }
    for (auto _ : state) {
        const int32_t h = g_ComDllHandler.CalcExecFunc(1, "LECTURE", nullptr, 0);
        T_CMStats stats;
        int size = 0;
        if (Attendre_Statut_Com(h, stats, &size) == 0) state.SkipWithError("an operation failed");
    }
    state.counters["operations"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OperationsThroughTheWait)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The driver's own pace, the yardstick: each operation started, then the driver asked to wait for
// its end, with nothing of the program between.
void BM_TheDriversOwnPace(benchmark::State& state) {
    Installation installation;
    if (!installation.ready) {
        state.SkipWithError("the driver cannot be loaded");
        return;
    }
    for (auto _ : state) {
        const int32_t h = DllComDynamique::CalcExecFunc(1, "LECTURE", nullptr, 0);
        T_COM_State etat = 1;
        T_CMStats stats;
        int size = 0;
        while (etat == 1)
            DllComDynamique::GetStatus(h, &etat, &stats, &size, 1000);
    }
    state.counters["operations"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TheDriversOwnPace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
BENCHMARK_MAIN();
