// Operations of the driver waited for through the program's wait, with a driver that ends each
// operation 5 ms after its start: the wait keeps the driver's pace (about 200 a second) when it
// lets the driver's own wait tell it the end.
#include "com/ComDllHandler.h"
#include "runtime/paths.h"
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

void BM_OperationsAtTheDriversPace(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    const fs::path root = tmpl;
    fs::copy_file(DriverFile(), root / "paced.so");
    rt::SetInstallRoot(root.string());
    rt::win::ResetWindowSystem();
    ContexteCom::SetNomDllCom("paced.so");
    ContexteCom::SetParametresDllCom("5");
    if (DllComDynamique::Init() <= 0) {
        state.SkipWithError("the driver cannot be loaded");
    } else {
        for (auto _ : state) {
            const int32_t h = g_ComDllHandler.CalcExecFunc(1, "LECTURE", nullptr, 0);
            T_CMStats stats;
            int size = 0;
            if (Attendre_Statut_Com(h, stats, &size) == 0) state.SkipWithError("an operation failed");
        }
        state.counters["operations"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
    }
    DllComDynamique::Reset(false);
    ContexteCom::SetNomDllCom("");
    ContexteCom::SetParametresDllCom("");
    rt::SetInstallRoot("");
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_OperationsAtTheDriversPace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
