// What the FIAT and MMC vehicle downloads read from outside: the identity sections of the
// simulation file, the prepared-download file of the download service, and the two download
// records that service fills, decoded field by field. No crash, no read past a record, and every
// text field read stays within its field.
#include "com/COM_Manager.h"
#include "download/CCalcGetInfo.h"
#include "download/CTelechargementVeh.h"
#include "remote/tlchveh.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "fuzz_root.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& Racine() {
    static const std::string racine = [] {
        const std::string made = FuzzTempFolder("fuzz_vehicle_download_");
        const std::string r = made;
        rt::SetInstallRoot(r);
        if (FILE* f = std::fopen((r + "/setup.ini").c_str(), "wb")) {
            std::fputs("ModeSIMU=1\nPathFichSimu=SIMU\\\nPathStcApiData=STC\\\n", f);
            std::fclose(f);
        }
        std::filesystem::create_directories(r + "/SIMU");
        std::filesystem::create_directories(r + "/STC");
        rt::ReloadSetup();
        return r;
    }();
    return racine;
}

void Ecrire(const std::string& chemin, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(chemin.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

void Verifier(const uint8_t* record, ChampTexte champ) {
    if (LireChampTexte(record, champ).size() >= champ.taille) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& r = Racine();
    Ecrire(r + "/SIMU/TCHGT.INI", data, size);
    Ecrire(r + "/STC/TLCHPREP.INI", data, size);

    CCalcData fiat, mmc;
    const int rf = CCalcGetInfoFIAT(0, "ZK", "INJ", "UNDEFINED").execute(fiat);
    const int rm = CCalcGetInfoMMC(0, "ZK", "INJ", "UNDEFINED").execute(mmc);
    if (rf < 0 || rf > 3 || rm < 0 || rm > 3) std::abort();
    if (fiat.NUM_HOMOLOG.size() < 11 || fiat.REF_FIAT.size() > 254) std::abort();
    CTelechargementVehFIAT::buildNumRefSoftCalc(fiat.VERSION_LOGICIEL);
    CTelechargementVeh::convertHexToInt(fiat.VERSION_REF_FIAT);

    stFileDataTlchFIAT f;
    eCalculoStateTlchFIAT ef;
    CTlchFIAT().getInfos(f, ef, 1);
    for (ChampTexte c : {kFiatPrm, kFiatBin, kFiatIdx})
        Verifier(f.octets, c);
    stFDTV7V8 m;
    eCalculoStateTlchV7V8 em;
    CTlchV7V8().getInfos(m, em, 1);
    for (ChampTexte c : {kV7V8Swil1, kV7V8CleSwil1, kV7V8Swil2, kV7V8CleSwil2, kV7V8Code, kV7V8CleCode})
        Verifier(m.octets, c);

    // The records as the service may leave them: any bytes.
    std::memset(f.octets, 0, sizeof f.octets);
    std::memcpy(f.octets, data, std::min(size, sizeof f.octets));
    for (ChampTexte c : {kFiatPrm, kFiatBin, kFiatIdx})
        Verifier(f.octets, c);
    std::memset(m.octets, 0, sizeof m.octets);
    std::memcpy(m.octets, data, std::min(size, sizeof m.octets));
    for (ChampTexte c : {kV7V8Swil1, kV7V8CleSwil1, kV7V8Swil2, kV7V8CleSwil2, kV7V8Code, kV7V8CleCode})
        Verifier(m.octets, c);
    LireDrapeauV7V8(m);
    COM_Manager_Factory::freeInstance();
    return 0;
}
