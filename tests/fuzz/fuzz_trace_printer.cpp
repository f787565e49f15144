// A trace file is outside input: any bytes played as a memorised trace print to the text file
// without a crash, with details and without, from left to right and from right to left.
#include "assist/CTracePrinter.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tracelib/tracelib.h"
#include "fuzz_root.h"

#include <cstdint>
#include <string>
#include <unistd.h>

namespace {
void Root() {
    static const bool ready = [] {
        const std::string made = FuzzRoot();
        rt::SetInstallRoot(made);
        rt::WriteFileAtomic("setup.ini", "PathTraceMemorise=TRACES\\\n");
        rt::WriteFileAtomic("DICO\\THESAUFR.DBZ", "473\tOui\n14053\tNon\n81588\tListe *\n2617\tDéfaut\n");
        rt::CreateDirectories("TRACES\\");
        rt::ReloadSetup();
        return true;
    }();
    (void)ready;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    rt::WriteFileAtomic("TRACES\\TraceS1.xml", std::string(reinterpret_cast<const char*>(data), size));
    for (int pass = 0; pass < 2; ++pass) {
        if (Print(1, 0) == 0) return 0;
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "", "");
        printer.PrintTraceFile(&set, pass, pass ? "THESAUFR" : nullptr, pass, "", 1, "");
        EndPrint();
    }
    return 0;
}
