// Operations of the driver waited for through the program's wait, with a driver that ends each
// operation 5 ms after its start: the wait keeps the driver's pace (about 200 a second) when it
// lets the driver's own wait tell it the end.
//
// Then the global test's family read in real mode, with the tests' fake driver answering the
// demo's shipped rules, each operation taking 5 ms on the real clock ("delay 5 real") and never
// waiting itself, on the demo's databases: the communication manager is given the cards the global
// test's form gives it (the interface session taken, then for each family of the vehicle its
// identification zone, then its faults, which the manager filters and labels from the fault bases,
// then the session given back), and the faults read are labelled from the fault-label base as the
// form labels them, one pass over the demo's five families an iteration. The argument: 1, the
// bases kept attached for the pass, as the form keeps them; 0, each query attaching its base anew,
// as before. The figures: the families read a second, the driver's operations a second (every
// request the driver received, its log's lines) and the bytes its log grows by a second. The wait
// asks such a driver at a pace that grows with the operation's age, so that it keeps close to the
// driver's pace.
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/IdCard.h"
#include "cards/LibelleGPC.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleRequests.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "db/firebird.h"
#include "db/scripts.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "vehicle/DllComDynamique.h"
#include "win/winsys.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build (the test build compiles the benchmarks): LeakSanitizer skips what the
// database engine's client keeps for the whole process (the fault reading asks the fault-filter
// base, which this installation lacks), as for the tests (tests/lsan.supp).
extern "C" const char* __lsan_default_options() { return "use_tls=0:print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libicuuc.so\nleak:_dl_map_object_deps\n";
}
#endif

namespace fs = std::filesystem;

namespace {

// What the build writes beside the benchmark, one a line: the paced driver, the tests' fake driver
// and the demo's shipped rules.
enum class Fichier { DriverRythme, DriverFactice, ReglesLivrees };
std::string BesideTheBenchmark(Fichier which) {
    std::ifstream in(fs::read_symlink("/proc/self/exe").parent_path() / "bench_operation_wait.driver");
    std::string path;
    for (int i = 0; i <= static_cast<int>(which); ++i)
        std::getline(in, path);
    return path;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An installation of its own in real mode with a driver in it, loaded for the benchmark's run: the
// paced one (each operation 5 ms), or the tests' fake one with the shipped rules at 5 ms an
// operation, writing its log; the manager is made afresh.
class Installation {
public:
    explicit Installation(bool fake = false) {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        fs::copy_file(BesideTheBenchmark(fake ? Fichier::DriverFactice : Fichier::DriverRythme), root / "driver.so");
        std::ofstream setup(root / "setup.ini");
        setup << "ModeSIMU=0\nTimeoutCom=1800\n";
        if (fake) {
            const fs::path rules = BesideTheBenchmark(Fichier::ReglesLivrees);
            std::ofstream(root / "driver.scn") << "delay 5 real\n" << ReadAll(rules);
            // The demo's databases, made from its scripts, where its setup names them.
            std::string error;
            if (!rt::db::BuildDatabases((rules.parent_path().parent_path() / "db").string(), (root / "BASES").string(),
                                        error))
                std::abort();
            setup << "PATH_CBDPARAM=BASES\\\nFichierCBDParam=GPC2.FDB\nPathBdDMoteur=BASES\nPATH_BD_MDIAG=BASES\\\n";
        }
        setup.close();
        rt::SetInstallRoot(root.string());
        rt::ReloadSetup();
        rt::win::ResetWindowSystem();
        ContexteCom::SetNomDllCom("driver.so");
        ContexteCom::SetParametresDllCom(fake ? (root / "driver.scn").string() + "|" + Log().string() : "5");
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
    state.counters["operations"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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
    state.counters["operations"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TheDriversOwnPace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The demo's families, as its rules give them to the global test.
const std::vector<std::string> kFamilies = {"INJ", "ABS", "BSI", "CLIM", "AIRBAG"};

// Runs one card alone through the communication manager, as the global test's form does, and
// hands its answer to `then`; true when it was answered without a failure.
bool Run(GivenParam* request, const std::function<void(Status&)>& then = nullptr) {
    List_IdCard list;
    COM_Manager_Factory::RunAlone(list, request);
    IdCard* card = list.GetItemsInContainer() > 0 ? list[0] : nullptr;
    const bool answered = card && card->answer && card->answer->status_1 == Status::_NO_ERROR;
    if (answered && then) then(*card->answer);
    list.Destroy_Given_Card(request->code, 1);
    return answered;
}

// The faults read labelled from the fault-label base, as the global test's form labels them.
void LabelFaults(Status& answer) {
    auto* read = dynamic_cast<StatusDoubleListe*>(&answer);
    if (!read) return;
    for (int i = 0; i < read->defauts.GetItemsInContainer(); ++i) {
        CalculoFlaws* faults = read->defauts[i];
        if (!faults) continue;
        LibelleGPC labels;
        labels.m_eTypeCodif = static_cast<eTypeCodifDef>(faults->GetTypeCodification());
        for (int j = 0; j < faults->GetItemsInContainer(); ++j)
            if (CodeDefault* fault = (*faults)[j]) labels.AddDefaut(fault);
        if (faults->GetTypeLibelle() == 2)
            labels.GetLibelleDefautHabitacle();
        else
            labels.GetLibelleDefaut(faults->GetIdCalculateur());
    }
}

void SessionVCI(int step) {
    auto* request = new ParamSessionVCI;
    request->session_step = step;
    Run(request);
}

void BM_GlobalTestFamilyRead(benchmark::State& state) {
    Installation installation(true);
    if (!installation.ready) {
        state.SkipWithError("the driver cannot be loaded");
        return;
    }
    TypeOfCar vehicle(0, "DEMO BERLINE");
    vehicle.m_sInternalName = "ZK";
    long families = 0;
    const bool kept = state.range(0) != 0;
    for (auto _ : state) {
        std::optional<rt::db::AttachmentsKept> bases;
        if (kept) bases.emplace();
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
            if (!Run(faults, LabelFaults)) state.SkipWithError(("the faults of " + family + " were not read").c_str());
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
BENCHMARK(BM_GlobalTestFamilyRead)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
BENCHMARK_MAIN();
