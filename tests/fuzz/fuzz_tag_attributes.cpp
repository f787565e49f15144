// Tag lines of the trees are written by people: any line must go through every attribute
// extractor, and any logical name through the tree-file opener, without a crash and without
// leaving the installation.
#include "base/File_Sgml.h"
#include "base/HtmlFile.h"
#include "base/StringTripperParams.h"
#include "runtime/paths.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* line = text.c_str(); // up to the first NUL, as the trees' lines are
    StringTripperParams& p = *pStringTripperParams;

    delete p.GetPosition(line);
    delete p.GetDestination(line);
    delete p.GetDestinationOuiNon(line, StringYES);
    delete p.GetDestinationOuiNon(line, StringNO);
    delete p.GetImage(line);
    std::string a, b;
    p.GetFileName(line, a);
    p.GetCode(line);
    int bold, italic, large, underline, digits;
    TColor colour;
    p.GetTextFormat(line, bold, italic, large, underline, colour);
    p.GetNbChiffres(line, digits, a, b);
    p.GetType(line, a);
    p.GetTypeDemande(line, a);
    p.GetLink(line, a);
    p.GetActionPVN(line, a);
    p.GetActionMPM(line, a);
    p.GetOperation(line, a, b);
    p.GetTagText(line, a);
    for (const char* name : {"fichier", "libelle", "", "="})
        p.GetAttribute(line, name, a);
    for (const char* delimiters : {" ", " >", ">", ""})
        p.ExtractParam(line, "type", a, delimiters);
    std::vector<std::string> pieces;
    StringTripperParams::Split(text, pieces, '_');

    CHtmlPVNPrepaMeca page(line);
    page.BuildPath();
    page.cheminFrancais();

    File_Sgml file;
    file.Open(line, 0);
    file.FoldersFromName(line, a);
    return 0;
}
