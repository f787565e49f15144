// Quality sheets are read back from files anybody can change: any bytes must read without a
// crash, and any texts written read back as they were.
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "winlib/fichequalite.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
void Root() {
    static const bool done = [] {
        const std::string made = FuzzRoot();
        rt::SetInstallRoot(made);
        rt::WriteFileAtomic("setup.ini", "PathFichQualite=SHEETS\\\nPATH_NAME=NAME\\\n");
        rt::ReloadSetup();
        return true;
    }();
    (void)done;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rt::CreateDirectories("SHEETS\\");
    rt::WriteFileAtomic(InfoFicheQualite::Fichier(1), bytes);
    const InfoFicheQualite read(1, "", "", "");
    (void)read.GetTexte();

    // Texts come back as the file keeps them.
    const std::string text = bytes.substr(0, bytes.find('\0'));
    const std::string kept = InfoFicheQualite::TexteEnregistrable(text);
    // A new sheet: made without reading (a number above 0 reads the file of that number).
    InfoFicheQualite sheet(0, text, text, text);
    sheet.SetNumero(2);
    sheet.SetFiche_etablie_par(text);
    if (!sheet.Ecrire()) std::abort();
    const InfoFicheQualite back(2, "", "", "");
    if (!back.Existe() || back.GetTexte() != kept || back.GetVehicule() != kept || back.GetFiche_etablie_par() != kept)
        std::abort();
    return 0;
}
