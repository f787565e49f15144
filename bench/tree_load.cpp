// Loading a large diagnostic tree and reading every one of its cells, beside libxml2's HTML parser
// reading the same text, as a yardstick of what a plain markup parse of that size costs.
//
// The tree has 10,000 cells (actions, questions, results, with paragraphs of phrases, lists and
// conditional sections); it is written once into a private installation and loaded by its logical
// name, as the engine loads its trees.
#include "base/CModeRZ2000.h"
#include "base/Dictionnaire.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr int kCells = 10000;

// Answers each phrase from fixed texts, so the timed loop needs no phrase files in the private
// installation.
class BenchDico : public TDictionnaire {
public:
    // Odd numbers give a text with two stars, as many as the param elements that each paragraph
    // phrase carries; even numbers give a text without any.
    std::string GetPhrase(long number) override { return number % 2 ? "check the * of the *" : "the fuse"; }
};

// The text of the generated tree, CR LF line ends.
std::string GeneratedTree() {
    std::string t = "<!DOCTYPE arbdiag>\r\n<arbdiag numfich=menu0000>\r\n<cel>\r\n";
    const auto line = [&t](const std::string& text) { t += text + "\r\n"; };
    for (int i = 0; i < kCells; ++i) {
        const std::string pos = "poslig=" + std::to_string(i / 10 + 1) + " poscol=" + std::to_string(i % 10 + 1);
        const std::string next = " destl=" + std::to_string(i / 10 + 2) + " destc=" + std::to_string(i % 10 + 1);
        // The order of the tests settles overlaps: 38 satisfies both remainders (38 % 7 = 3, 38 %
        // 11 = 5) and becomes a test, while 5 becomes a result. Only the first cell is the start.
        const std::string tag = i == 0 ? "debut" : i % 7 == 3 ? "test" : i % 11 == 5 ? "result" : "act";
        // One cell in thirteen (4, 17, 30...) sits in a conditional section. The closing tag below
        // repeats this condition, and the two must change together or the nesting breaks.
        if (i % 13 == 4) {
            line("<partdiag>");
            line("<appl>");
            line("<pour>");
            line("<descr>NON_MUX");
            line("</descr>");
            line("</pour>");
            line("</appl>");
        }
        // A result ends the path, so it is written without a destination.
        line("<" + tag + " " + pos + (tag == "result" ? "" : next) + ">");
        line("<par>");
        // The codes cycle through 1000 to 1049, so parities alternate and both dictionary texts
        // are used.
        line("<phrase code=" + std::to_string(1000 + i % 50) + ">");
        line("<param>" + std::to_string(i));
        line("</param>");
        line("<param>circuit");
        line("</param>");
        line("</phrase>");
        line("<textlibr>OK");
        line("</textlibr>");
        line("</par>");
        if (i % 5 == 0) {
            line("<lis>");
            line("<tli>");
            line("<phrase code=2>");
            line("</phrase>");
            line("</tli>");
            for (int e = 0; e < 3; ++e) {
                line("<eli>");
                line("<phrase code=" + std::to_string(3 + e) + ">");
                line("</phrase>");
                line("</eli>");
            }
            line("</lis>");
        }
        if (i % 9 == 0) {
            line("<aide nomfich=AIDE" + std::to_string(i) + ">");
            line("</aide>");
        }
        line("</" + tag + ">");
        if (i % 13 == 4) line("</partdiag>");
    }
    line("</cel>");
    return t;
}

// A private installation holding the generated tree as menu0000; removed at the end.
class Installation {
public:
    Installation() {
        // mkdtemp writes the unique name over the six X in place, hence a modifiable string and
        // data().
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        fs::create_directories(root / "MENU" / "00");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the setup is reloaded below.
        std::ofstream(root / "setup.ini") << "PATH_MENU=MENU\\\r\n";
        text = GeneratedTree();
        // The text stays in the member as well: its size gives the throughput and libxml2 parses
        // it from memory.
        std::ofstream(root / "MENU" / "00" / "menu0000.S", std::ios::binary) << text;
        rt::SetInstallRoot(root.string());
        rt::ReloadSetup();
    }
    ~Installation() {
        rt::SetInstallRoot("");
        CModeRZ2000::FreeInstance();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root;
    std::string text;
};

Installation& Shared() {
    // Built by whichever benchmark asks first, then shared by both and destroyed at program exit.
    static Installation installation;
    return installation;
}

void BM_LoadTreeAndReadEveryCell(benchmark::State& state) {
    // Called before the loop so that writing the installation is not timed.
    Shared();
    BenchDico dictionnaire;
    TDictionnaire* dico = &dictionnaire;
    Contexte context;
    Tree caller;
    int cells = 0;
    for (auto _ : state) {
        // The pointer frees the tree at the end of each iteration, so destruction is part of the
        // measured time.
        std::unique_ptr<Tree> tree(caller.BuildTree("menu0000", 0));
        if (!tree) {
            state.SkipWithError("the generated tree did not load");
            return;
        }
        // Restarted for each tree: the counter reports the cells of one tree, not the sum over the
        // iterations.
        cells = 0;
        for (int b = 0; b < tree->Boxes.GetItemsInContainer(); ++b) {
            Boxe* box = tree->Boxes[b];
            for (int c = 0; c < box->Cells.GetItemsInContainer(); ++c) {
                TreeCell* cell = box->Cells[c];
                if (cell->LoadContent(&context, &dico, 0) <= 0) {
                    state.SkipWithError("a generated cell did not read");
                    return;
                }
                ++cells;
            }
        }
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = cells;
    // Both benchmarks count the same text size per iteration, which makes their bytes per second
    // comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Shared().text.size()));
}
BENCHMARK(BM_LoadTreeAndReadEveryCell)->Unit(benchmark::kMillisecond);

void BM_Libxml2HtmlParseOfTheSameText(benchmark::State& state) {
    const std::string& text = Shared().text;
    for (auto _ : state) {
        // Error and warning reports are silenced because the tree's tags are not HTML ones; NONET
        // forbids network access.
        htmlDocPtr doc = htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "windows-1252",
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc) {
            state.SkipWithError("libxml2 gave no document");
            return;
        }
        // Freed inside the loop, as the tree is, so both timings include the release.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Libxml2HtmlParseOfTheSameText)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
