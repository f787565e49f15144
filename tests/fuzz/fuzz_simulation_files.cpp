// config.com and simtg.ini are written by people: any bytes must read without a crash or a stall.
#include "com/SimulationFiles.h"
#include "managers/COM_Manager_SIMU.h"

#include "base/ListString.h"
#include "fuzz_root.h"
#include "runtime/paths.h"

#include <cstdint>
#include <string>
#include <unistd.h>

// Feeds one input through two readers in turn: as config.com, queried for several families, and as
// simtg.ini, whose values are split at '|'. Results are dropped, since only a crash or stall
// counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    std::string text(reinterpret_cast<const char*>(data), size);
    // The root outlives each input, so this replaces the previous input's file before COM_File is
    // given its name.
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
    // The empty key tests a degenerate lookup.
    for (const char* cle : {"DEMO BERLINE", "systemes:DEMO BERLINE", "K", ""}) {
        ListString l;
        COM_Manager_SIMU::DecouperListe(l, COM_Manager_SIMU::ValeurSimTG("simtg.ini", cle), '|');
    }
    return 0;
}
