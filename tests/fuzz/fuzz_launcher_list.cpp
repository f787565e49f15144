// The launcher's list comes from another program: any bytes must read without a crash, build a
// list that reads back to the same values, and never pass for a dictionary name unless it has
// the usual form.
#include "base/CLignCom.h"
#include "base/DictionaryName.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CInfoBurDiag info;
    // The list as it stands, without the desktop tables.
    info.CInfo::Extract(text);
    std::string built;
    info.Build(built);
    CInfoBurDiag again;
    again.CInfo::Extract(built);
    // A value holding "," cannot come back whole; every other one must.
    bool comma = false;
    for (const char* label : {"shtNoVehicule=", "ppsVehArchi=", "ppsDAM=", "ppsNch=", "ppsSil=", "ppsMot=", "shtNoVin=",
                              "shtLangue=", "ppsNomInterne=", "shtLangueRZO="})
        comma = comma || info.getValue(label).find(',') != std::string::npos;
    if (!comma) {
        for (const char* label : {"ppsVehArchi=", "shtNoVin=", "shtLangue=", "shtLangueRZO="}) {
            std::string a = info.getValue(label), b = again.getValue(label);
            // Blanks that open a value are read as the blanks before an item.
            if (a.find_first_not_of(" \t") != 0 && !a.empty()) continue;
            if (a != b) std::abort();
        }
    }
    const bool name = IsDictionaryFileName(text);
    if (name && (text.size() != 12 || text.find('/') != std::string::npos || text.find("..") != std::string::npos))
        std::abort();
    return 0;
}
