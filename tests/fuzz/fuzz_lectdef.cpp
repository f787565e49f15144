// "LECTDEF" result frames come from the ECU through the driver: any bytes, under every
// codification, must decode without reading beyond the frame.
#include "cards/Answers.h"
#include "managers/RecupDefauts.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read beyond the frame is seen.
    std::vector<unsigned char> trame(data, data + size);
    for (int codif = 0; codif <= 9; ++codif) {
        auto e = static_cast<eTypeCodifDef>(codif);
        std::vector<EnregistrementLectDef> enregistrements;
        DecoderTrameLectDef(trame.data(), trame.size(), e, enregistrements);
        CAutomate_TG tg;
        std::unique_ptr<StatusDoubleListe> a(tg.InterpretationDatasTrame(e, "INJ", trame));
        CAutomate_PVN pvn;
        std::unique_ptr<StatusDoubleListe> b(pvn.InterpretationDatasTrame(e, "INJ", trame, 0));
    }
    return 0;
}
