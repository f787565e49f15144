// The numbers that our own profile files keep (the quality-sheet count, the battery tester's last
// file and size limit) may be damaged on the disc: any text must read as a number in its range or
// as absent, never overflow, and never make a count that loops for ever.
#include "fuzz_options.h"

#include "pvn/ctracsv.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "winlib/fichequalite.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddFuzzOptions(argc, argv, FuzzRoot() + "/numbers.dict",
                   {"[FicheQualite]", "NbMemorisations=", "[FichierFIFO]", "LastSaved=", "[Config]",
                    "MaxSize=", "BaseName=", "2147483647", "9223372036854775807", "-1", "+", "0x", "\r\n"},
                   256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto [min, max] : {std::pair<long long, long long>{0, 99999}, {-5, 5}, {0, 999999999}}) {
        const std::optional<long long> n = rt::ParseNumber(text, min, max);
        if (n && (*n < min || *n > max)) std::abort(); // a number out of its range
    }
    rt::WriteFileAtomic("setup.ini", "PATH_NAME=\r\nPathFichQualite=SHEETS\\\r\nPathTraceMidtronics=MIDTRO\\\r\n");
    rt::CreateDirectories("MIDTRO");
    rt::WriteFileAtomic("fichqual.ini", text);
    const int count = InfoFicheQualite::NbMemorisations();
    if (count < 0 || count > 99999) std::abort(); // a sheet count out of its range
    rt::WriteFileAtomic("Tracemid.ini", text);
    {
        CTraceCSVMidtronics trace;
        trace.store("VIN", "result", "code");
    }
    for (const std::string& name : rt::ListFolder("MIDTRO"))
        rt::RemoveFile("MIDTRO\\" + name);
    return 0;
}
