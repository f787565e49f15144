// Fault texts read from ECUs and the path the user followed reach the fault report as they are:
// whatever they hold, the report written must be well-formed XML.
#include "cards/CalculoFlaws.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/globaldata.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "xml/DefXmlLogger48.h"
#include "fuzz_root.h"

#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Turns the input into a navigation history and a list of faults, has the report written from
// them, then reads the file back and parses it with libxml. A report that is missing or cannot be
// parsed aborts the run. Root must come first, since it sets up the dictionary and the setup file
// that go with the install root.
std::string Root() {
    // The initializer runs on the first call only, so later inputs reuse the same files.
    static std::string root = [] {
        const std::string made = FuzzRoot();
        std::string r(made);
        rt::SetInstallRoot(r);
        rt::CreateDirectories("DICO");
        rt::WriteFileAtomic("DICO\\THESAUFR.DBZ", "31610\tTest global\n115898\tLecture\n105059\tTest  ECU\n");
        rt::WriteFileAtomic("setup.ini", "Langue=FR\nPATH_DICO=DICO\\\n");
        rt::ReloadSetup();
        return r;
    }();
    return root;
}

// The input cut into texts at each zero byte.
std::vector<std::string> Pieces(const uint8_t* data, size_t size) {
    // Starting with one empty text means that even an empty input yields a piece, which keeps the
    // modulo in `at` from dividing by zero.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            out.emplace_back();
        else
            out.back() += static_cast<char>(data[i]);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(Root());
    const std::vector<std::string> pieces = Pieces(data, size);
    // Indexes wrap around: with 5 pieces, at(5) is piece 0, so the loops below may ask past the
    // end.
    auto at = [&pieces](size_t i) -> const std::string& { return pieces[i % pieces.size()]; };

    FacadeClientHistoric::Clear();
    FacadeClientHistoric history;
    history.Push(1, "Test global.", 0);
    // The length of a piece chooses the first argument, from 1 to 6: 8 characters give 1 + 8 % 6 =
    // 3.
    for (size_t i = 0; i < pieces.size(); i += 3)
        history.Push(1 + static_cast<int>(at(i).size() % 6), at(i + 1), 0);

    auto list = std::make_unique<CalculoFlaws>();
    list->Familly = at(0);
    list->AccurateType = at(1);
    list->SetTypeCodification(static_cast<int>(size % 10));
    // A single piece adds no fault, so the report of an empty list is tried too. Five pieces give
    // two faults, at i = 0 and i = 2.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        auto* fault = new CodeDefault();
        fault->SetValues(at(i), at(i + 1), at(i + 2), 1, 1, at(i), at(i + 3), static_cast<int>(i % 4));
        fault->AddVA(at(i + 1), at(i + 2), at(i + 3));
        list->Add(fault);
    }
    CLectureDefautsHtmlForm::insertDefaults(list.get());
    CLectureDefautsHtmlForm::toXml("rapport.xml", "rapport.htm");

    std::string bytes;
    if (!rt::ReadWholeFile("rapport.xml", bytes)) std::abort();
    // Without the recover option libxml returns null for a document that is not well-formed, which
    // is what the next check relies on.
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "rapport.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (!doc) std::abort();
    xmlFreeDoc(doc);
    return 0;
}
