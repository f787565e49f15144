// Session traces are read back from files anybody can change: any bytes must read without a
// crash. And any text stored reads back as it was.
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tracelib/tracelib.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string Root() {
    static std::string root = [] {
        const std::string made = FuzzRoot();
        std::string folder = made;
        rt::SetInstallRoot(folder);
        rt::WriteFileAtomic("setup.ini", "PathTraceMemorise=TRACES\\\n");
        rt::ReloadSetup();
        return folder;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rt::tracelib::TraceFile file;
    rt::tracelib::ParseTrace(bytes, file);

    const std::string text = bytes.substr(0, bytes.find('\0'));
    if (NewTrace() != 1) return 0;
    Store(3, 7, text.c_str(), -1);
    StoreContexte(text.c_str(), text.c_str());
    EndTrace(static_cast<int>(size));
    rt::tracelib::TraceFile back;
    if (!rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), back) || back.records.size() != 2 ||
        back.records[0].text != text || back.records[1].text != text || back.records[1].type != text ||
        back.endCode != static_cast<int>(size))
        std::abort();
    return 0;
}
