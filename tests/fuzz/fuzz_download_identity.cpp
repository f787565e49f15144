// The download identities on any input: the interface buffer of an ECU decoded in both layouts
// and both forms (the buffer's own size, short ones included), and the download file whose second
// line is read for its S-record identity, as a file and as a line. No crash, no read past a
// buffer, no leak.
#include "download/TchgtCommun.h"
#include "runtime/paths.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using TchgtCommun::Forme;
    // An exactly sized copy, so that any read past the end is seen.
    auto* buffer = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::copy(data, data + size, buffer);
    for (bool layoutA : {true, false})
        for (Forme forme : {Forme::Standard, Forme::Refonte}) {
            CCalcData d;
            TchgtCommun::DecoderBufferInterface(buffer, static_cast<int>(size), layoutA, forme, d);
            std::string dossier = "c:\\x\\";
            TchgtCommun::makeUlpFilePath(d, dossier);
        }
    std::free(buffer);

    const std::string texte(reinterpret_cast<const char*>(data), size);
    std::string fsav, edition, ref;
    TchgtCommun::ExtraireLigneS1(texte, fsav, edition, ref);

    // The file lies in a folder of its own, the installation root of the run.
    static const std::string fichier = [] {
        const std::string made = FuzzTempFolder("fuzz_download_");
        rt::SetInstallRoot(made);
        return std::string(made) + "/f.ulp";
    }();
    if (FILE* f = std::fopen(fichier.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TchgtCommun::extract_FSAVE_Refsoft_To_File("f.ulp", fsav, edition, ref);
    return 0;
}
