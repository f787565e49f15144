/*
 * Builds, copies and prints requests to the diagnosis screens. Some constructors look their texts
 * up in the phrase dictionary, while others store what the caller hands over, the request code
 * included. Copying is written out for the requests that hold title lines or an HTML page, so that
 * two requests share neither.
 */
#include "cards/ScreenRequests.h"

#include "base/Dictionnaire.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"

namespace {
// The lines of a list without their raw twins.
void CopyLinesOnly(ListString& to, const ListString& from) {
    // Null entries are skipped, so the copy can be shorter than the source. Each line is a new
    // string, and the qualified call adds it to the base array alone.
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        if (from[i]) to.StringArray::Add(new std::string(*from[i]));
}

// Without the '*' marks at either end.
std::string StripOuterStars(const std::string& text) {
    // Inner stars stay: "*ab*c**" gives first 1 and last 4, hence "ab*c". Text made of stars alone
    // must return early, because substr would throw on npos.
    size_t first = text.find_first_not_of('*');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of('*');
    return text.substr(first, last - first + 1);
}
} // namespace

ParamTitleTree::ParamTitleTree(const ParamTitleTree& other) : GivenParam(other) {
    CopyLinesOnly(title_lines, other.title_lines);
}

ParamTitleTree& ParamTitleTree::operator=(const ParamTitleTree& other) {
    // Without this test, assigning a request to itself would flush the very lines it is about to
    // copy.
    if (this == &other) return *this;
    GivenParam::operator=(other);
    // CopyLinesOnly appends, so the old lines have to go first.
    title_lines.Flush();
    CopyLinesOnly(title_lines, other.title_lines);
    return *this;
}

void ParamTitleTree::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "TITRE ARBRE\n";
    title_lines.Print(os);
    os << "\n";
}

void ParamBigTitle::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "GRAND TITRE\n";
    os << "Type Min " << min_type << "\n";
    os << "Chassis Num " << chassis_number << "\n";
    os << "\n";
}

void ParamDisplayMenu::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "MENU\n";
    menu.Print(os);
}

void ParamDisplayUsualCells::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "CELLULE CLASIQUE\n";
    display.Print(os);
}

ParamSaisie::ParamSaisie() {
    TDictionnaire dico;
    left_text = dico.GetPhrase(29131);
    right_text = dico.GetPhrase(78027);
    // text_1 and text_2 are looked up only with an open dictionary; otherwise they keep their
    // initial values. An empty help phrase likewise leaves text_2 as it was.
    if (dico.IsOpen()) {
        text_1 = GetDicoPhrase(61099);
        strip_etoiles_and_capitalize(text_1);
        std::string help = GetDicoPhrase(46986);
        if (!help.empty()) text_2 = StripOuterStars(help);
    }
    code = IdCard::_SAISIE;
}

ParamChoixPays::ParamChoixPays(int requestCode, const StringArray& names) {
    CopyStrings(countries, names);
    code = requestCode;
}

ParamTraceEvoluee::ParamTraceEvoluee(int requestCode, const std::string& traceFile, const std::string& vin,
                                     const std::string& km, int serialNumber, int damPresent)
    : trace_file(traceFile), vin(vin), km(km), serial_number(serialNumber), dam_present(damPresent) {
    code = requestCode;
}

// The short form sets the file and the code; the vehicle fields keep their defaults.
ParamTraceEvoluee::ParamTraceEvoluee(int requestCode, const std::string& traceFile) : trace_file(traceFile) {
    code = requestCode;
}

// These constructors always create a page, which lets the copy operations below dereference it
// without a null test.
ParamHTMLFile::ParamHTMLFile(int requestCode) : page(std::make_unique<CHtmlFile>("about:blank")) { code = requestCode; }

ParamHTMLFile::ParamHTMLFile(int requestCode, const CHtmlFile& shown) : page(std::make_unique<CHtmlFile>(shown)) {
    code = requestCode;
}

ParamHTMLFile::ParamHTMLFile(const ParamHTMLFile& other)
    : GivenParam(other), page(std::make_unique<CHtmlFile>(*other.page)) {}

// Assigns into the page already held instead of replacing the object, so a pointer to this
// request's page stays valid.
ParamHTMLFile& ParamHTMLFile::operator=(const ParamHTMLFile& other) {
    GivenParam::operator=(other);
    *page = *other.page;
    return *this;
}

// Null options are left out of the printed list, and the base line is not written.
void ParamOptionsAuxiliaires::Print(std::ostream& os) const {
    os << "ParamOptionsAuxiliaires\n";
    os << "fen_titre = " << fen_titre << "\n";
    os << "message_aide = " << message_aide << "\n";
    os << "Options auxiliaires :\n";
    for (int i = 0; i < options.GetItemsInContainer(); ++i)
        if (options[i]) os << "  " << *options[i] << "\n";
}

void ParamInet::Print(std::ostream& os) const { os << "ParamInet\n"; }

void ParamMemoTEP::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "MEMOTEP\n";
}

ParamContexteItems::ParamContexteItems() {
    // The list's help line: phrase 110001 with "4" in place of its star, the other stars removed.
    std::string aide = "4";
    // aide goes in as the value to insert and comes back as the whole phrase.
    SubstituerAvecPhrase(aide, GetDicoPhrase(110001));
    // Must follow the substitution: stripping the stars first would remove the one that marks
    // where the "4" goes.
    strip_etoiles_and_capitalize(aide);
    text_1 = aide;
    text_2 = GetDicoPhrase(46937);
    text_3 = GetDicoPhrase(46966);
    text_4 = GetDicoPhrase(1742);
    code = IdCard::_CONTEXTEITEM;
}

void ParamContexteItems::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "CONTEXTE ITEM\n";
    items.Print(os);
}
