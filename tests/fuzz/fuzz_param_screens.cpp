// Stored parameter screens come back from files: any bytes must read without a crash, as export
// lines, as params files of the kind without data-base link and as data files, as the lines of a
// data-base-linked params file, and as the simulated values and vehicle answers of measurements.
#include "db/MPMEcran.h"
#include "fuzz_root.h"
#include "measure/RestitutionMPM.h"
#include "measure/TEcranParam.h"
#include "runtime/paths.h"
#include "runtime/setup.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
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

    std::istringstream liees(text);
    for (int i = 0; i < 64 && std::getline(liees, ligne); ++i) {
        std::string identifiant;
        int numBd = 0;
        LireLigneLiee(ligne, identifiant, numBd);
    }

    // Simulated values ("VALEURS=") and a vehicle's answer to a measurement cycle.
    TParam discret;
    discret.m_strIdentifiant = "ETAT";
    discret.m_cDiscret = 1;
    discret.m_tabValeursDiscretes = {ValeurDiscrete("@P1-THESAU", 0, 0), ValeurDiscrete("@P2-THESAU", 1, 1)};
    const std::vector<std::string> valeurs = MPMEcran::DecouperValeurs(text);
    for (uint32_t cycle = 0; cycle < 4; ++cycle)
        MPMEcran::ValeurSimulee(discret, valeurs, cycle);
    ListeParametres liste;
    liste.Ajouter(discret);
    TParam texte;
    texte.m_strIdentifiant = "VERSION";
    liste.Ajouter(texte);
    MPMEcran::AppliquerReponse(liste, text);
    return 0;
}
