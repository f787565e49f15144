// Result buffers come from the vehicle-communication driver and tag texts from the vehicle: any
// bytes must convert without reading beyond them.
#include "base/ListString.h"
#include "cards/Answers.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int types[] = {13, 65, 101, 102, 103, 104, 105, 106, 107, 0, -1};
    // An exact-size copy, so that any read beyond the result is seen.
    std::vector<unsigned char> buffer(data, data + size);
    for (int type : types) {
        std::unique_ptr<Status> answer(
            Trans_Type_Status("INJ", type, buffer.empty() ? nullptr : buffer.data(), static_cast<int>(size)));
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string value;
    COM_Manager::ExtractTag("$pv$", text, value);
    COM_Manager::ExtractTagNoCase("$s$", text, value);
    ListString liste;
    COM_Manager::ExtractTagList("$s$", text, liste);
    COM_Manager::ExtractTagListNoCase("$o$", text, liste);
    ListString familles;
    int bmf = 0;
    COM_Manager::ExtractGCFamily(text, {"BMF", "INJ", "ABS"}, 3, familles, bmf);
    // The text cut in two: its first part as the descriptor.
    size_t cut = size / 4;
    COM_Manager::ExtractTag(text.substr(0, cut), text.substr(cut), value);
    return 0;
}
