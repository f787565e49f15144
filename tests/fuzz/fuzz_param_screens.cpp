// Stored parameter screens come back from files: any bytes must read without a crash, as export
// lines, as params files of the kind without data-base link and as data files.
#include "forms/setup.h"
#include "measure/TEcranParam.h"
#include "runtime/paths.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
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

    std::istringstream lignes(text);
    std::string ligne;
    while (std::getline(lignes, ligne)) {
        TParamIHM p;
        if (p.ImportParam(ligne)) {
            std::ostringstream out;
            p.ExportParam(out);
        }
    }

    // A params file: its kind, its count line, then the rest as the kind without data-base link.
    TypeStockageEcran(text);
    std::istringstream param(text);
    std::string premiere, compte;
    std::getline(param, premiere);
    std::getline(param, compte);
    size_t diese = compte.find('#');
    int n = diese == std::string::npos ? 0 : std::atoi(compte.c_str() + diese + 1);
    TTabParamIHM lus;
    std::string titre;
    LireEcranSansLienBase(param, lus, n, titre);

    std::istringstream donnees(text);
    std::string valeur;
    for (int i = 0; i < 64 && donnees; ++i)
        LireValeurEcranStocke(donnees, valeur);
    return 0;
}
