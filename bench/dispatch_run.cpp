// One dispatcher run while a session trace is recorded: 200 new cards of every traced kind are
// written into the running trace (a whole document on disk after every record), the engine
// steps, the list goes to the main window and the ZAVUZEV step looks at it.
#include "cards/IdCard.h"
#include "dispatch/VOQ_Manager.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tracelib/tracelib.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr int kCards = 200;

// Request codes that have a card block, with an addressee each.
constexpr int kCodes[] = {3, 4, 6, 7, 8, 9, 11, 13, 14, 16, 18, 22, 24, 25, 31, 42, 43, 45, 47, 48,
                          49, 50, 51, 52, 53, 55, 56, 57, 61, 62, 63, 66, 67, 68, 70, 71, 73, 108};

class Installation {
public:
    Installation() {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        rt::SetInstallRoot(root.string());
        rt::WriteFileAtomic("setup.ini", "ModeSIMU=1\nPathTraceMemorise=TRACES\\\n");
        rt::ReloadSetup();
    }
    ~Installation() {
        rt::SetInstallRoot("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

void BM_OneRunOverNewCardsWhileRecording(benchmark::State& state) {
    Installation installation;
    VOQ_Manager voq;
    voq.m_pTrace->TNewTrace();
    g_bSessionTraceStarted = 1;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        voq.m_oListIdCard.Flush();
        if (++runs % 50 == 0) voq.m_pTrace->TNewTrace();
        for (int i = 0; i < kCards; ++i) {
            auto* card = new IdCard;
            card->caller = IdCard::ENGINE;
            card->addressee = i % 3 == 0 ? IdCard::COMMUNICATION : IdCard::SCREEN;
            card->request = new GivenParam;
            card->request->code = kCodes[i % std::size(kCodes)];
            if (i % 2) card->answer = std::make_unique<Status>();
            voq.m_oListIdCard.Add(card);
        }
        state.ResumeTiming();
        voq.OneRun(nullptr);
    }
    voq.m_pTrace->TEndTrace(0);
    g_bSessionTraceStarted = 0;
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_OneRunOverNewCardsWhileRecording)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
