// XML reports and the coding-help files of the data CD reach the converter as they are: any bytes
// must convert or fail cleanly, through the demo's style sheet and its phrase expansion.
#include "base/CXmlToHtml.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// The demo installation of the checkout, whose folder the build writes beside the program.
std::string DemoFolder() {
    std::error_code ec;
    std::ifstream in(std::filesystem::read_symlink("/proc/self/exe", ec).string() + ".demo");
    std::string folder;
    std::getline(in, folder);
    if (folder.empty()) std::abort();
    return folder;
}

std::string Root() {
    static std::string root = [] {
        const std::string made = FuzzRoot();
        std::string r(made);
        rt::SetInstallRoot(r);
        std::string sheet, dico;
        rt::SetInstallRoot(DemoFolder());
        rt::ReadWholeFile("XML\\RAPPORT_ESSAI.xsl", sheet);
        rt::ReadWholeFile("DICO\\THESAUFR.DBZ", dico);
        rt::SetInstallRoot(r);
        rt::CreateDirectories("XML\\Work");
        rt::CreateDirectories("DICO");
        rt::WriteFileAtomic("XML\\RAPPORT_ESSAI.xsl", sheet);
        rt::WriteFileAtomic("DICO\\THESAUFR.DBZ", dico + "1\t@P2-THESAU *\n2\t@T@\\*\n");
        rt::WriteFileAtomic("setup.ini", "Langue=FR\nPathXML=XML\\\nPathDico=DICO\n");
        rt::ReloadSetup();
        return r;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(Root());
    rt::WriteFileAtomic("in.xml", std::string(reinterpret_cast<const char*>(data), size));
    CXmlToHtml converter(1, 0);
    converter.setHTMLFile("out.htm");
    std::string langue;
    converter.convertXMLFileEx("in.xml", langue);
    return 0;
}
