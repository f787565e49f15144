// Coding files come from the remote coding service: any bytes must read without a crash, and
// whatever reads holds identifiers.
#include "db/MpKon.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<MpKon::Entree> entrees;
    const bool lu = MpKon::Lire(std::string_view(reinterpret_cast<const char*>(data), size), entrees);
    if (lu && entrees.empty()) std::abort();
    for (const MpKon::Entree& e : entrees)
        if (e.first.empty() || e.first.size() > size || e.second.size() > size) std::abort();
    return 0;
}
