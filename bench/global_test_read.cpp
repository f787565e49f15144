// The global test's family read in real mode, with the tests' fake driver answering the demo's
// shipped rules, each operation taking 5 ms on the real clock ("delay 5 real"): the communication
// manager is given the cards the global test's form gives it (the interface session taken, then
// for each family of the vehicle its identification zone, then its faults, then the session given
// back), one pass over the demo's five families an iteration. The figures: the families read a
// second, the driver's operations a second (every request the driver received, its log's
// lines) and the bytes its log grows by a second. With a driver of 5 ms an operation, the wait for
// each end keeps close to that pace.
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleRequests.h"
#include "com/COM_Manager.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "vehicle/DllComDynamique.h"
#include "win/winsys.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build (the test build compiles the benchmarks): LeakSanitizer skips what the
// database engine's client keeps for the whole process, as for the tests (tests/lsan.supp).
extern "C" const char* __lsan_default_options() { return "use_tls=0:print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libicuuc.so\nleak:_dl_map_object_deps\n";
}
#endif

namespace fs = std::filesystem;

namespace {

// A line of a file written beside the benchmark by the build.
std::string BesideTheBenchmark(const char* name, int line) {
    std::ifstream in(fs::read_symlink("/proc/self/exe").parent_path() / name);
    std::string text;
    for (int i = 0; i <= line; ++i)
        std::getline(in, text);
    return text;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's families, as its rules give them to the global test.
const std::vector<std::string> kFamilies = {"INJ", "ABS", "BSI", "CLIM", "AIRBAG"};

// An installation of its own in real mode, with the fake driver and the shipped rules.
class Installation {
public:
    Installation() {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        fs::copy_file(BesideTheBenchmark("bench_global_test_read.files", 0), root / "fake.so");
        std::ofstream(root / "driver.scn") << "delay 5 real\n"
                                           << ReadAll(BesideTheBenchmark("bench_global_test_read.files", 1));
        std::ofstream(root / "setup.ini") << "ModeSIMU=0\nTimeoutCom=1800\n";
        rt::SetInstallRoot(root.string());
        rt::ReloadSetup();
        rt::win::ResetWindowSystem();
        ContexteCom::SetNomDllCom("fake.so");
        ContexteCom::SetParametresDllCom((root / "driver.scn").string() + "|" + Log().string());
        COM_Manager_Factory::freeInstance();
        ready = DllComDynamique::Init() > 0 && COM_Manager_Factory::getInstance() != nullptr;
    }
    ~Installation() {
        COM_Manager_Factory::freeInstance();
        DllComDynamique::Reset(false);
        ContexteCom::SetNomDllCom("");
        ContexteCom::SetParametresDllCom("");
        rt::SetInstallRoot("");
        rt::ReloadSetup();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path Log() const { return root / "driver.log"; }
    // The requests the driver received: one log line each ("<op>(<args>) -> <handle>").
    long Requests() const {
        std::ifstream in(Log());
        long n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(") -> ") != std::string::npos) ++n;
        return n;
    }
    fs::path root;
    bool ready = false;
};

// Runs one card alone through the communication manager, as the global test's form does; true
// when it was answered without a failure.
bool Run(GivenParam* request) {
    List_IdCard list;
    auto* card = new IdCard;
    card->caller = 1;
    card->addressee = IdCard::COMMUNICATION;
    card->request = request;
    list.Add(card);
    COM_Manager_Factory::getInstance()->Run(&list);
    const bool answered = card->answer && card->answer->status_1 == Status::_NO_ERROR;
    list.Destroy_Given_Card(request->code, 1);
    return answered;
}

void SessionVCI(int step) {
    auto* request = new ParamSessionVCI;
    request->session_step = step;
    Run(request);
}

void BM_GlobalTestFamilyRead(benchmark::State& state) {
    Installation installation;
    if (!installation.ready) {
        state.SkipWithError("the driver cannot be loaded");
        return;
    }
    TypeOfCar vehicle(0, "DEMO BERLINE");
    vehicle.m_sInternalName = "ZK";
    long families = 0;
    for (auto _ : state) {
        SessionVCI(0);
        for (const std::string& family : kFamilies) {
            auto* zone = new ParamLectureZi;
            zone->m_Car = vehicle;
            zone->m_Calculo.Familly = family;
            zone->m_Calculo.AccurateType = TypeOfCalculo::UNDEFINED;
            zone->m_Calculo.TypeMoteur = "QV10";
            if (!Run(zone)) state.SkipWithError(("the zone of " + family + " was not read").c_str());
            auto* faults = new ParamLectureDef;
            faults->m_Car = vehicle;
            faults->m_Calculo.Familly = family;
            faults->m_Calculo.AccurateType = TypeOfCalculo::UNDEFINED;
            faults->m_Calculo.TypeMoteur = "QV10";
            faults->reading_mode = 3;
            if (!Run(faults)) state.SkipWithError(("the faults of " + family + " were not read").c_str());
            ++families;
        }
        SessionVCI(1);
    }
    state.counters["families"] = benchmark::Counter(static_cast<double>(families), benchmark::Counter::kIsRate);
    state.counters["operations"] =
        benchmark::Counter(static_cast<double>(installation.Requests()), benchmark::Counter::kIsRate);
    // How fast the driver's log grows at that pace.
    state.counters["log_bytes"] =
        benchmark::Counter(static_cast<double>(fs::file_size(installation.Log())), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlobalTestFamilyRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
BENCHMARK_MAIN();
