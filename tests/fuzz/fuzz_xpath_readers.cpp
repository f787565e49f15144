// Stored XML files (recordings, intermediate reports, fault labels, trees) are read through XPath
// and through the header reader; a damaged or hostile file must read as empty or as what it holds,
// without a crash, a network access or an entity expansion.
#include "files/gatha.h"
#include "files/xpath.h"
#include "runtime/paths.h"

#include "fuzz_options.h"
#include "fuzz_root.h"

#include <cstdint>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddFuzzOptions(argc, argv, FuzzRoot() + "/xpath.dict",
                   {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                    "<Courbe>",
                    "</Courbe>",
                    "<Navigation ",
                    "Vehicule=\"",
                    "VIN=\"",
                    "Calculateur=\"",
                    "/>",
                    "<CR_PVN>",
                    "<IDENTIFICATION>",
                    "<Date>",
                    "</Date>",
                    "<par>",
                    "<phrase code=\"",
                    "<param>",
                    "<!DOCTYPE",
                    "<!ENTITY",
                    "&#129;",
                    "]]>",
                    "<![CDATA["},
                   8192);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("stored.xml", text);
    for (const char* path :
         {"/Courbe/Navigation/@VIN", "/CR_PVN/IDENTIFICATION/Date/text()", "count(//*)", "//@*", "string(/*)"})
        CGATHA32_XPathGetString("stored.xml", path, 50);
    CGATHA32_HeaderAttributes("stored.xml", "Courbe", "Navigation", {"Vehicule", "VIN", "Calculateur"}, 50);
    _CGATHA32_XPathGetString("stored.xml", "/CR_PVN/IDENTIFICATION/Date/text()");
    if (_CGATHA32_XPathSetNode("stored.xml", "//par[1]")) {
        _CGATHA32_XPathGetString("stored.xml", "count(/par/phrase)");
        _CGATHA32_XPathGetString("stored.xml", "/par/phrase[1]/@code");
        _CGATHA32_XPathGetString("stored.xml", "/par/phrase[1]/param/text()");
    }
    return 0;
}
