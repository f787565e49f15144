// A stored measurement recording is a file of the stored-recordings folder: any bytes must
// convert to CSV rows or be refused, and every row the converter writes ends with CR LF.
#include "xml/WrapperXml2TxtHy.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    auto lookup = [](const std::string&, long number, std::string& text) {
        text = number % 2 ? "a;\"b\"" : "@P1-THESAU";
        return number != 0;
    };
    std::string csv;
    if (WrapperXml2TxtHy::ConvertBytes(xml, lookup, csv)) {
        if (csv.size() < 2 || csv.compare(csv.size() - 2, 2, "\r\n") != 0) std::abort();
    }
    return 0;
}
