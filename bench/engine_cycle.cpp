// One engine cycle on a generated tree of 10,000 cells: the cycle that reacts to the answer of a
// usual screen, moves to the next cell, reads it and builds its screen, and the cycle that only
// waits on a screen still pending. The clock ticks every 100 ms; a cycle must stay far below.
//
// The tree is a chain of action cells, each with a paragraph of text; it is written once into a
// private installation and loaded by its logical name, as the dispatcher loads the root tree.
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/ScreenAnswers.h"
#include "com/CCOMBoardSession.h"
#include "engine/MoteurSGML.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tree/Tree.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int kCells = 10000;

std::string GeneratedTree() {
    std::string t = "<!DOCTYPE arbdiag>\r\n<arbdiag numfich=menu9900>\r\n<cel>\r\n";
    const auto line = [&t](const std::string& text) { t += text + "\r\n"; };
    for (int i = 0; i < kCells; ++i) {
        const std::string tag = i == 0 ? "debut" : "act";
        std::string opening = "<" + tag + " poslig=" + std::to_string(i + 1) + " poscol=1";
        if (i + 1 < kCells) opening += " destl=" + std::to_string(i + 2) + " destc=1";
        line(opening + ">");
        line("<par>");
        line("<textlibr>Check the circuit of the injector");
        line("</textlibr>");
        line("<textlibr>Measure the resistance between the two pins");
        line("</textlibr>");
        line("</par>");
        line("</" + tag + ">");
    }
    line("</cel>");
    return t;
}

class Installation {
public:
    Installation() {
        root_ = fs::temp_directory_path() / ("rz2000-bench-engine-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        rt::SetInstallRoot(root_.string());
        rt::WriteFileAtomic("setup.ini", "ModeSIMU=1\nPATH_MENU=DATA\\MENU\\\n");
        rt::ReloadSetup();
        rt::CreateDirectories("DATA\\MENU\\99");
        rt::WriteFileAtomic("DATA\\MENU\\99\\menu9900.S", GeneratedTree());
    }
    ~Installation() {
        CCOMBoardSession::freeInstance();
        rt::SetInstallRoot("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

private:
    fs::path root_;
};

// Answers the pending usual screen with the valid key.
void Validate(List_IdCard& cards) {
    IdCard* card = cards.Get_Card(IdCard::_DISPLAYUSUALCELLS);
    if (!card || card->answer) return;
    auto status = std::make_unique<StatusDisplayUsualCells>();
    status->SetHitKey(Key(Key::_VALID));
    card->answer = std::move(status);
}

void BM_CycleOnAnsweredScreen(benchmark::State& state) {
    Installation installation;
    auto engine = std::make_unique<MoteurSGML>(0);
    List_IdCard cards;
    engine->LoadTree("menu9900");
    engine->OneRun(&cards);
    int steps = 0;
    for (auto _ : state) {
        if (++steps == kCells - 1) {
            // The last cell is reached: the tree is loaded again, outside the measure.
            state.PauseTiming();
            cards.Flush();
            engine = std::make_unique<MoteurSGML>(0);
            engine->LoadTree("menu9900");
            engine->OneRun(&cards);
            rt::RemoveFile("TRACE.TXT");
            steps = 0;
            state.ResumeTiming();
        }
        Validate(cards);
        benchmark::DoNotOptimize(engine->OneRun(&cards));
    }
    cards.Flush();
}
BENCHMARK(BM_CycleOnAnsweredScreen)->Unit(benchmark::kMicrosecond);

void BM_CycleOnPendingScreen(benchmark::State& state) {
    Installation installation;
    MoteurSGML engine(0);
    List_IdCard cards;
    engine.LoadTree("menu9900");
    engine.OneRun(&cards);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.OneRun(&cards));
    cards.Flush();
}
BENCHMARK(BM_CycleOnPendingScreen)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
