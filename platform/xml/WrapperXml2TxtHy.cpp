/*
 * Converts one source file into one text file, by one of two routes chosen from the source's
 * content. The init calls only record paths, languages and the dictionary;
 * convertFileWithXslSheetEx does the work and needs both source and target set. A measurement log
 * is parsed by ConvertBytes into channels and a common set of times, then written out as CSV rows;
 * other sources go through ConvertTrace and its style sheet. Both routes expand phrases through
 * LookUp, which reads the dictionary file on first use.
 */
#include "xml/WrapperXml2TxtHy.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "xml/transform.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

// No line end is added because libxml2 messages normally carry their own.
void QuietStructuredError(void*, xmlErrorPtr error) {
    if (error && error->message && DebugStream::IsActive()) DebugStream::acqFlux("xml") << "xml: " << error->message;
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// An attribute in Windows-1252, empty when missing.
std::string Attr(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that the caller owns, so it is released once the text has been
    // converted.
    xmlChar* value = xmlGetProp(node, X(name));
    if (!value) return {};
    std::string text = rt::Utf8ToCp1252(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// The whole text must be a number: "12.5" passes, while "12 km" fails although value has then
// become 12. Callers must therefore not use value after a false answer.
bool Number(const std::string& text, double& value) {
    const std::string t = rt::TrimAll(text);
    if (t.empty()) return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

// Both bounds belong to the interval, and low never exceeds high because ConvertBytes sorts them
// when it fills the axis.
struct Interval {
    std::string text;
    double low = 0;
    double high = 0;
};

struct Channel {
    std::string header;
    std::vector<Interval> axis;
    std::map<long, std::string> samples; // the last sample of a time counts
};

// The text of the last interval holding the value, else the value itself.
std::string Shown(const Channel& channel, const std::string& value, const CSentenceExpander::PhraseLookup& lookup) {
    double v = 0;
    if (!Number(value, v)) return value;
    // Searched from the end so that a later declaration wins where intervals touch or overlap:
    // with 0 to 1 "off" then 1 to 2 "on", the value 1 is shown as "on".
    for (auto it = channel.axis.rbegin(); it != channel.axis.rend(); ++it)
        if (v >= it->low && v <= it->high) return CSentenceExpander::Expand(it->text, lookup);
    return value;
}

} // namespace

WrapperXml2TxtHy* WrapperXml2TxtHy::CreerInstance(const std::string& folder) {
    if (rt::Trim(folder).empty() || !rt::DirectoryExists(folder)) return nullptr;
    return new WrapperXml2TxtHy(folder);
}

void WrapperXml2TxtHy::DetruireInstance(WrapperXml2TxtHy* instance) { delete instance; }

// A trace that is missing or unreadable is no failure by itself: a work file left from before is
// kept and still gives 1. A copy that cannot be written gives 0.
int WrapperXml2TxtHy::prepareTraceFile(const std::string& traceFile, const std::string& workFile) {
    std::string content;
    if (!traceFile.empty() && rt::ReadWholeFile(traceFile, content) && !rt::WriteFileAtomic(workFile, content))
        return 0;
    return rt::FileExists(workFile) ? 1 : 0;
}

int WrapperXml2TxtHy::initDataModuleXML(const std::string&, const std::string&) { return 1; }

int WrapperXml2TxtHy::initDataLanguage(const std::string& iso, const std::string& tool, int) {
    m_sIso = iso;
    m_sTool = tool;
    return 1;
}

int WrapperXml2TxtHy::initDataDictionnary(const std::string& name, const std::string& path, const std::string&,
                                          const std::string& tool) {
    std::string file = path;
    for (size_t at = file.find("%LG%"); at != std::string::npos; at = file.find("%LG%", at + tool.size()))
        file.replace(at, 4, tool);
    // Just one dictionary is held: a second call replaces the first, and its phrases are dropped
    // so that the new file is read at the next lookup.
    m_sDictionaryName = rt::Upper(name);
    m_sDictionaryFile = file;
    m_bDictionaryLoaded = false;
    m_Phrases.clear();
    return 1;
}

int WrapperXml2TxtHy::initDataInitialisation(int) { return 1; }

// The path is kept even when the answer is 0; the conversion then fails when it tries to read the
// file.
int WrapperXml2TxtHy::initDataOuverture(const std::string& source) {
    m_sSource = source;
    return rt::FileExists(source) ? 1 : 0;
}

int WrapperXml2TxtHy::initDataProjection(const std::string& target, int, int) {
    m_sTarget = target;
    return target.empty() ? 0 : 1;
}

bool WrapperXml2TxtHy::LookUp(const std::string& dictionary, long number, std::string& text) {
    // Without the test for an empty name, a phrase naming no dictionary would match the unset one
    // and never reach the runtime lookup.
    if (m_sDictionaryName.empty() || rt::Upper(dictionary) != m_sDictionaryName)
        return rt::FindPhrase(dictionary, number, text);
    if (!m_bDictionaryLoaded) {
        // Set before the read so that an unreadable file is tried and logged once instead of at
        // every phrase.
        m_bDictionaryLoaded = true;
        if (!rt::ReadPhraseFile(m_sDictionaryFile, m_Phrases))
            DebugStream::acqFlux("xml") << "WrapperXml2TxtHy: dictionary unreadable: " << m_sDictionaryFile << "\n";
    }
    auto p = m_Phrases.find(number);
    if (p == m_Phrases.end()) return false;
    text = p->second;
    return true;
}

bool WrapperXml2TxtHy::ConvertTrace() {
    std::string sheet = m_sFolder;
    // The folder may be given with or without its final separator: "C:\Xsl" and "C:\Xsl\" both
    // lead to "C:\Xsl\TraceTXT.xsl".
    if (!sheet.empty() && sheet.back() != '\\' && sheet.back() != '/') sheet += '\\';
    sheet += "TraceTXT.xsl";
    xmlconv::Document doc;
    xmlconv::RunResult result;
    if (!xmlconv::ParseFile(m_sSource, doc, result.error)) {
        DebugStream::acqFlux("xml") << "WrapperXml2TxtHy: " << result.error << "\n";
        return false;
    }
    xmlconv::StyleSheetRun run;
    run.sheetPath = sheet;
    run.params = {{"langue", m_sTool}, {"iso", m_sIso}};
    run.lookup = [this](const std::string& d, long n, std::string& t) { return LookUp(d, n, t); };
    run.outputPath = m_sTarget;
    if (xmlconv::RunStyleSheet(doc, run, result)) return true;
    DebugStream::acqFlux("xml") << "WrapperXml2TxtHy: " << result.error << "\n";
    return false;
}

int WrapperXml2TxtHy::convertFileWithXslSheetEx(const std::string&, int) {
    std::string xml;
    if (m_sSource.empty() || m_sTarget.empty() || !rt::ReadWholeFile(m_sSource, xml)) return 0;
    // A plain text search picks the route without parsing. ConvertBytes checks the real root
    // element later, so a file that merely contains this mark deeper down gives 0 and is not
    // retried as a trace.
    if (xml.find("<MesureMPM") == std::string::npos) return ConvertTrace() ? 1 : 0;
    std::string csv;
    if (!ConvertBytes(
            xml, [this](const std::string& d, long n, std::string& t) { return LookUp(d, n, t); }, csv))
        return 0;
    return rt::WriteFileAtomic(m_sTarget, csv) ? 1 : 0;
}

// Example: the text 5";x is written as "5"";x" with the outer quotes included, while a text
// without special characters comes back unchanged.
std::string WrapperXml2TxtHy::CsvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool WrapperXml2TxtHy::ConvertBytes(const std::string& xml, const CSentenceExpander::PhraseLookup& lookup,
                                    std::string& csv) {
    xmlSetStructuredErrorFunc(nullptr, QuietStructuredError);
    // With no encoding given, libxml2 goes by the document's own declaration, and XML_PARSE_NONET
    // keeps it from fetching anything over the network.
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                                          XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    if (!doc) return false;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !xmlStrEqual(root->name, X("MesureMPM"))) return false;

    std::vector<Channel> channels;
    // Sample times of all channels together, sorted and without duplicates; each one gives a row.
    // With A sampled at 0 and 100 and B at 100 and 200, there are three rows, and the one for 0
    // ends with an empty B field.
    std::set<long> times;
    for (xmlNode* v = root->children; v; v = v->next) {
        if (v->type != XML_ELEMENT_NODE || !xmlStrEqual(v->name, X("voie"))) continue;
        Channel c;
        c.header = CSentenceExpander::Expand(Attr(v, "libelle"), lookup);
        const std::string unit = CSentenceExpander::Expand(Attr(v, "unite"), lookup);
        if (!rt::TrimAll(unit).empty()) c.header += " (" + unit + ")";
        for (xmlNode* n = v->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            if (xmlStrEqual(n->name, X("intervalle"))) {
                double a = 0, b = 0;
                // An interval with an unreadable bound is skipped; the channel and its other
                // intervals stay.
                if (!Number(Attr(n, "borne1"), a) || !Number(Attr(n, "borne2"), b)) continue;
                c.axis.push_back(Interval{Attr(n, "texte"), std::min(a, b), std::max(a, b)});
            } else if (xmlStrEqual(n->name, X("echantillon"))) {
                double t = 0;
                // Written as a negated range so that NaN, which strtod accepts, is refused too.
                // The limit keeps the cast below within a 32-bit long, where an out-of-range value
                // would be undefined behaviour.
                if (!Number(Attr(n, "t"), t) || !(t >= -2e9 && t <= 2e9)) continue;
                // The fraction is cut off, so 10.2 and 10.9 both become 10 and the later sample in
                // the file replaces the earlier.
                const long time = static_cast<long>(t);
                c.samples[time] = Attr(n, "v");
                times.insert(time);
            }
        }
        // A channel without samples is kept as well: it has its header and an empty field in each
        // row.
        channels.push_back(std::move(c));
    }

    csv.clear();
    std::string header = CsvField(CSentenceExpander::Expand("@P986001-THESAU", lookup));
    if (header.empty()) header = "t";
    for (const Channel& c : channels)
        header += ";" + CsvField(c.header);
    csv += header + "\r\n";
    for (long time : times) {
        std::string row = std::to_string(time);
        for (const Channel& c : channels) {
            // The separator is added before looking for a sample, so that a gap leaves an empty
            // field and later channels stay in their columns.
            row += ';';
            auto s = c.samples.find(time);
            if (s != c.samples.end()) row += CsvField(Shown(c, s->second, lookup));
        }
        csv += row + "\r\n";
    }
    return true;
}
