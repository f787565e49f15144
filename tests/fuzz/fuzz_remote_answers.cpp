// The answers of the remote services: in simulated mode TCHGT.INI gives them, and it is written by
// people; in real mode every service answers its failure. Any bytes must give an answer without a
// crash, and lists of any length must split safely.
#include "remote/stcsimu.h"
#include "runtime/paths.h"
#include "fuzz_root.h"

#include <cstdint>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("setup.ini", "PathFichSimu=\r\n");
    rt::WriteFileAtomic("TCHGT.INI", text);
    for (const char* service : {"MAJ_DISTANCE", "TELECODAGE", "TELEDISTRIBUTION", "GDC", ""}) {
        StcSimu::Reponse(service, true);
        StcSimu::Reponse(service, false);
    }
    for (const char* key : {"FAMILLES", "MNEMOS_OK", "MNEMOS_NON_OK", "ULP", "TYPE_TCHGT"}) {
        StcSimu::Liste(key);
        StcSimu::Texte(key);
        StcSimu::Entier(key, 7);
    }
    StcSimu::Effacer();
    return 0;
}
