// The names of stored measurement recordings come from a folder anyone can write to: any name
// reads back into its fields or is refused, and a name read whole gives a valid line.
#include "measure/CGestionMPM.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    std::string date, heure, vehicule, vin, calculateur;
    if (CGestionMPM::ExtractDataFromMpmFile(name, date, heure, vehicule, vin, calculateur) == 1) {
        if (date.size() != 8 || heure.size() != 4 || vehicule.empty() || vin.empty() || calculateur.empty())
            std::abort();
    }
    return 0;
}
