// The pictures of the installation (logos, key icons) are .bmp files that a damaged disc or a
// hand-made file may hold anything in: any bytes must decode or be refused without a crash, and a
// decoded picture must hold its pixels.
#include "framework/gdi.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rt::Picture picture;
    if (rt::DecodeBmp(bytes, picture)) {
        if (picture.width < 0 || picture.height < 0 ||
            picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
            std::abort();
    }
    return 0;
}
