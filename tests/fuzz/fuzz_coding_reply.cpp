// The reply of the coding function comes from the ECU: any bytes must mark the mnemonics without
// reading beyond the reply, and leave none undecided.
#include "managers/COM_Manager_REEL.h"
#include "remote/TlcdAuto_MnemoInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reponse(reinterpret_cast<const char*>(data), size);
    std::vector<TlcdAuto_MnemoInfo> mnemos;
    // Identifiers taken from the reply itself, so that some fields match.
    for (size_t i = 0; i + 10 <= size && mnemos.size() < 8; i += 11)
        mnemos.emplace_back(reponse.substr(i, 10), "M", static_cast<int>(i % 3));
    mnemos.emplace_back("0123456789", "M", 0);
    COM_Manager_REEL::MarquerMnemos(reponse, mnemos);
    for (const TlcdAuto_MnemoInfo& m : mnemos)
        if (m.getMnemoStatus() == 0) std::abort();
    return 0;
}
