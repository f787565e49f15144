// config.com and simtg.ini are written by people: any bytes must read without a crash or a stall.
#include "com/COM_Manager_SIMU.h"
#include "com/SimulationFiles.h"

#include "base/ListString.h"
#include "runtime/paths.h"

#include <cstdint>
#include <string>
#include <unistd.h>

namespace {
std::string Root() {
    static std::string root = [] {
        char tmpl[] = "/tmp/rz2000-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(Root());
    std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("config.com", text);
    COM_File f("config.com");
    for (const char* famille : {"INJ", "BSI", "TOUS", "", "="}) {
        f.LireZi(famille);
        f.LireDef(famille);
        f.LireZiFlash(famille);
        f.LireEffacement(famille);
    }
    COM_File::AvantX(text);
    COM_File::ApresX(text);

    rt::WriteFileAtomic("simtg.ini", text);
    for (const char* cle : {"DEMO BERLINE", "systemes:DEMO BERLINE", "K", ""}) {
        ListString l;
        COM_Manager_SIMU::DecouperListe(l, COM_Manager_SIMU::ValeurSimTG("simtg.ini", cle), '|');
    }
    return 0;
}
