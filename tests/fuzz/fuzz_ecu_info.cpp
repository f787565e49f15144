// What an ECU answers about itself comes from the vehicle: the traceability text, the software
// record (under any protocol text) and the identification texts must be read without reading
// beyond them, and every photo field must stay terminated.
#include "cards/VehicleAnswers.h"
#include "managers/RefCalc.h"
#include "remote/farlink.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    T_PHOTO_INFO photo{};
    ecuinfo::RemplirPhoto(text, photo);
    for (PhotoChamp c :
         {kPhotoFournisseur, kPhotoNumeroSerie, kPhotoDateFabrication, kPhotoRefSoft, kPhotoRefHard, kPhotoIEA})
        if (photo.donnees[c.offset + c.taille - 1] != 0) std::abort();

    // The first line is the protocol, the rest the record (an exact-size copy).
    const size_t cut = text.find('\n');
    const std::string protocole = cut == std::string::npos ? text : text.substr(0, cut);
    const std::string record = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    for (const std::string& p : {protocole, std::string("DIAGONCAN"), std::string("KWP")}) {
        StatusCalcGetInfo status;
        if (ecuinfo::LireEnregistrementLogiciel(p, record, status) && status.calc_data.getEdition().size() != 4)
            std::abort();
    }

    std::string hard, soft, qlm, compl_, ulp;
    ecuinfo::LireRefHS(text, hard, soft, "$RS$ABSENT");
    if (soft.size() != 10 && soft != "$RS$ABSENT") std::abort();
    if (ecuinfo::LireTroisNumeros(text, qlm, compl_, ulp)) {
        for (int tele : {0, 1})
            ecuinfo::ChoisirRefHS(tele, qlm, compl_, ulp, hard, soft);
    }
    return 0;
}
