// codific.ini pairs vehicle codes with the folders of their trees; it comes with the data and may
// be damaged: any bytes must read without a crash, and a VIN of any form must look up safely.
#include "base/Codification.h"
#include "runtime/paths.h"
#include "fuzz_root.h"

#include <cstdint>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("codific.ini", text);
    theCodification.Clear();
    theCodification.Load();
    const std::string firstWord = text.substr(0, text.find_first_of(" \t\r\n"));
    theCodification.Lookup(firstWord);
    theCodification.Lookup("VF1");
    std::string code;
    for (const std::string& vin : {std::string("VF1AB000012345678"), std::string(""), text.substr(0, 17)}) {
        theCodification.CodeFromVIN(vin, code);
        theCodification.FolderPath(vin);
    }
    theCodification.Clear();
    return 0;
}
