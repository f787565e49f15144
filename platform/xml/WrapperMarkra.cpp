/*
 * Turns an XML report into an HTML page by running the style sheet chosen for it.
 * OuvertureTraductionXML parses the report and picks the sheet; ProjectionXML then runs that
 * sheet, so it needs a successful opening first. Language codes and dictionaries are merely stored
 * by their setters and used during the run, when LookUp answers the phrase requests and reads a
 * dictionary file on its first use. After a successful run the expanded phrases are also saved as
 * an XML file.
 */
#include "xml/WrapperMarkra.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace {
// The pointer borrows the string's buffer, so a temporary passed here lasts until the end of the
// calling expression; that is enough because libxml2 copies names and contents into its tree.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

int Answer(MarkraCodeRetour& record, bool ok, int32_t failure, std::string message) {
    record.code = ok ? 0 : failure;
    record.message = ok ? std::string() : std::move(message);
    if (!ok) DebugStream::acqFlux("xml") << "WrapperMarkra: " << record.message << "\n";
    return ok ? 1 : 0;
}
} // namespace

WrapperMarkra* WrapperMarkra::CreerInstanceMarkra(const std::string& folder) {
    if (rt::Trim(folder).empty() || !rt::DirectoryExists(folder)) return nullptr;
    return new WrapperMarkra(folder);
}

void WrapperMarkra::DetruireInstanceMarkra(WrapperMarkra* instance) { delete instance; }

int WrapperMarkra::Init() { return 1; }

// Languages and dictionaries survive; only the report and its sheet go, so ProjectionXML needs a
// new opening afterwards.
int WrapperMarkra::Close() {
    m_Document = xmlconv::Document();
    m_sSheet.clear();
    return 1;
}

int WrapperMarkra::SetLanguage(const std::string& iso, const std::string& tool, int, MarkraCodeRetour& record) {
    m_sIso = iso;
    m_sTool = tool;
    return Answer(record, true, 0, {});
}

int WrapperMarkra::AddDico(const std::string& name, const std::string& path, const std::string&,
                           const std::string& tool, MarkraCodeRetour& record) {
    std::string file = path;
    // The search resumes after the inserted text, so a tool code that itself held the mark could
    // not loop for ever. With tool "FR", "D\%LG%\P_%LG%.txt" becomes "D\FR\P_FR.txt".
    for (size_t at = file.find("%LG%"); at != std::string::npos; at = file.find("%LG%", at + tool.size()))
        file.replace(at, 4, tool);
    Dictionary& d = m_Dictionaries[rt::Upper(name)];
    // Adding a name again, in whatever letter case, drops the phrases already read, so the next
    // lookup reads the new file.
    d = Dictionary{};
    d.file = file;
    return Answer(record, true, 0, {});
}

int WrapperMarkra::InitialisationXML(int, MarkraCodeRetour& record) { return Answer(record, true, 0, {}); }

int WrapperMarkra::OuvertureTraductionXML(const std::string& xml, MarkraInfoFichier& info, MarkraCodeRetour& record) {
    info = MarkraInfoFichier{};
    info.fichier = xml;
    // Cleared before parsing: after a failed opening ProjectionXML must refuse to run, not reuse
    // the former report's sheet.
    m_sSheet.clear();
    std::string error;
    if (!xmlconv::ParseFile(xml, m_Document, error)) return Answer(record, false, -1, error);
    m_sSheet = m_Document.ChooseStyleSheet(m_sFolder);
    info.feuille = m_sSheet;
    if (m_sSheet.empty()) return Answer(record, false, -2, "no style sheet for " + xml);
    return Answer(record, true, 0, {});
}

int WrapperMarkra::ProjectionXML(const std::string& html, int, int, MarkraCodeRetour& record) {
    if (!m_Document.Loaded()) return Answer(record, false, -1, "no XML file opened");
    if (m_sSheet.empty()) return Answer(record, false, -2, "no style sheet");
    xmlconv::StyleSheetRun run;
    run.sheetPath = m_sSheet;
    run.params = {{"langue", m_sTool}, {"iso", m_sIso}};
    run.lookup = [this](const std::string& d, long n, std::string& t) { return LookUp(d, n, t); };
    run.outputPath = html;
    xmlconv::RunResult result;
    if (!xmlconv::RunStyleSheet(m_Document, run, result)) return Answer(record, false, -3, result.error);
    // A failure to write this file is logged but does not change the answer, since the page is
    // already written.
    WriteTranslation(result.phrases);
    return Answer(record, true, 0, {});
}

// A dictionary given to AddDico hides the runtime one of the same name entirely: a number missing
// from it gives false, with no second try in rt::FindPhrase.
bool WrapperMarkra::LookUp(const std::string& dictionary, long number, std::string& text) {
    auto it = m_Dictionaries.find(rt::Upper(dictionary));
    if (it == m_Dictionaries.end()) return rt::FindPhrase(dictionary, number, text);
    Dictionary& d = it->second;
    if (!d.loaded) {
        // Set before reading, so an unreadable file is tried and logged once, not at each phrase,
        // until AddDico replaces the entry.
        d.loaded = true;
        if (!rt::ReadPhraseFile(d.file, d.phrases))
            DebugStream::acqFlux("xml") << "WrapperMarkra: dictionary unreadable: " << d.file << "\n";
    }
    auto p = d.phrases.find(number);
    if (p == d.phrases.end()) return false;
    text = p->second;
    return true;
}

std::string WrapperMarkra::TranslationFile() const {
    std::string path;
    rt::SafeAppend(path, m_sFolder + "Work\\", "XML_TMP_TRADSOURCE.TRD." + m_sTool);
    return path;
}

void WrapperMarkra::WriteTranslation(const std::vector<xmlconv::ExpandedPhrase>& phrases) const {
    const std::string path = TranslationFile();
    if (path.empty()) return;
    xmlDoc* doc = xmlNewDoc(X("1.0"));
    xmlNode* root = xmlNewNode(nullptr, X("TRADUCTION"));
    xmlDocSetRootElement(doc, root);
    xmlNewProp(root, X("langue"), X(rt::Cp1252ToUtf8(m_sTool)));
    for (const auto& p : phrases) {
        // xmlNewTextChild escapes "&" in the phrase, where xmlNewChild would take it for the start
        // of an entity reference.
        xmlNode* n = xmlNewTextChild(root, nullptr, X("PHRASE"), X(rt::Cp1252ToUtf8(p.text)));
        xmlNewProp(n, X("dico"), X(rt::Cp1252ToUtf8(p.dictionary)));
        xmlNewProp(n, X("numero"), X(std::to_string(p.number)));
    }
    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(doc, &bytes, &length, "UTF-8", 1);
    const std::string content(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? static_cast<size_t>(length) : 0);
    xmlFree(bytes);
    xmlFreeDoc(doc);
    rt::CreateDirectories(m_sFolder + "Work");
    if (!rt::WriteFileAtomic(path, content))
        DebugStream::acqFlux("xml") << "WrapperMarkra: translation file not written: " << path << "\n";
}
