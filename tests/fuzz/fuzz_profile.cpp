// Profile files, the setup file and dictionaries are written by people: any bytes must read
// without a crash.
#include "fuzz_root.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("f.ini", text);
    char buf[64];
    GetPrivateProfileStringA("Routeur", "Port", "d", buf, sizeof buf, "f.ini");
    GetPrivateProfileStringA(nullptr, nullptr, "d", buf, sizeof buf, "f.ini");
    GetPrivateProfileStringA("Mail", nullptr, "d", buf, sizeof buf, "f.ini");
    GetPrivateProfileIntA("Nombres", "Hex", 1, "f.ini");
    GetPrivateProfileIntA("Window", "X", 50, "f.ini");
    WritePrivateProfileStringA("Routeur", "Port", "1", "f.ini");
    WritePrivateProfileStringA("Mail", nullptr, nullptr, "f.ini");
    // A write that would take the file past what the readers take is refused and changes nothing
    // (for one input in 32: the megabyte costs).
    if (size > 0 && data[0] % 32 == 0) {
        static const std::string huge(size_t{1} << 20, 'h');
        std::string before, after;
        const bool readable = rt::ReadWholeFile("f.ini", before);
        if (WritePrivateProfileStringA("Gros", "V", huge.c_str(), "f.ini")) std::abort();
        if (rt::ReadWholeFile("f.ini", after) != readable || after != before) std::abort();
    }

    rt::WriteFileAtomic("setup.ini", text);
    rt::ReloadSetup();
    std::string v;
    LoadSetupVar("ModeSIMU=", "0", v);
    int n = 0;
    LoadSetupVar("NominInit=", 45, n);
    SetDBZFileFullName("setup.ini");
    GetDicoPhrase(1);
    CSentenceExpander::Expand(text);
    return 0;
}
