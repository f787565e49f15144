/*
 * Records a measurement as channels of time-stamped samples and saves it as an XML file.
 * InitializeLog opens the log; the other recording calls answer kNotStarted until it has
 * succeeded. Channels come next, since intervals and samples refer to them by the index AddChannel
 * hands out. FinalizeLogEx turns it all into a libxml2 tree, with the caller's extra nodes first,
 * and picks the style sheet from a value found in those nodes. The BuildNode methods produce text
 * fit to be passed as that extra. Finalizing leaves the log open, so it can be continued and
 * written again.
 */
#include "xml/MpmXmlLogger48.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Set by FinalizeLogEx, so that parse errors in the extra nodes go to the debug trace and not to
// libxml2's default output.
void QuietStructuredError(void*, xmlErrorPtr error) {
    if (error && error->message && DebugStream::IsActive()) DebugStream::acqFlux("xml") << "xml: " << error->message;
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return X(s.c_str()); }

// A Windows-1252 text as the UTF-8 of an XML document; control characters XML refuses become spaces.
std::string XmlText(const std::string& cp1252) {
    std::string utf8 = rt::Cp1252ToUtf8(cp1252);
    for (char& c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of multi-byte UTF-8 characters are 0x80 or above and never match, so accented
        // letters come through whole.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    }
    return utf8;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct BufferDeleter {
    void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};

// The value goes in raw and is escaped when the tree is dumped. libxml2 copies it, so the
// temporary string may die after the call.
void Attribute(xmlNode* node, const char* name, const std::string& cp1252) {
    xmlNewProp(node, X(name), X(XmlText(cp1252)));
}

xmlNode* TextChild(xmlNode* parent, const char* name, const std::string& cp1252) {
    // Unlike xmlNewChild, this call escapes its content, so "&" in a name or vehicle text is kept
    // as a character.
    return xmlNewTextChild(parent, nullptr, X(name), X(XmlText(cp1252)));
}

// One element (and what it holds) as XML text.
std::string Serialize(xmlDoc* doc, xmlNode* node) {
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
    // A failed dump gives an empty string, which FinalizeLogEx would take as no extra at all. The
    // two zeros ask for no indentation.
    if (!buffer || xmlNodeDump(buffer.get(), doc, node, 0, 0) < 0) return {};
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get())));
}

// An element holding one text child for each name, serialised on its own.
std::string Node(const char* name, std::initializer_list<std::pair<const char*, std::string>> children) {
    // The document is only scaffolding, freed on return. Dumping the element alone leaves out the
    // XML declaration, which could not stand inside another document.
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(X("1.0")));
    xmlNode* node = xmlNewDocNode(doc.get(), nullptr, X(name), nullptr);
    xmlDocSetRootElement(doc.get(), node);
    for (const auto& [child, text] : children)
        TextChild(node, child, text);
    return Serialize(doc.get(), node);
}

// The value of the first element of that name under the nodes, empty when none.
std::string FindText(xmlNode* nodes, const char* name) {
    // Goes depth first, in document order. A null list, as an element without children has, ends
    // at once with an empty text.
    for (xmlNode* n = nodes; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        // The first match on a level ends the search there, even when its text is empty.
        if (xmlStrEqual(n->name, X(name))) {
            xmlChar* content = xmlNodeGetContent(n);
            std::string text = content ? reinterpret_cast<const char*>(content) : "";
            // xmlNodeGetContent hands over an allocated copy, which must be released with xmlFree
            // once it is in the string.
            xmlFree(content);
            return rt::TrimAll(text);
        }
        std::string inner = FindText(n->children, name);
        // An empty result from below counts as not found, so the search moves on to the next
        // sibling.
        if (!inner.empty()) return inner;
    }
    return {};
}

} // namespace

int MpmXmlLogger48::InitializeLog(const std::string& name, const std::string& mode, long periodMs) {
    // Runs before the name is checked, so a refused name still discards the previous log and
    // leaves none started.
    ResetLog();
    if (rt::TrimAll(name).empty()) return Done(kBadName);
    m_bStarted = true;
    m_sName = name;
    m_sMode = mode;
    m_lPeriod = periodMs;
    return Done(kOk);
}

int MpmXmlLogger48::SetTempDirectory(const std::string& folder) {
    if (!m_bStarted) return Done(kNotStarted);
    m_sTempFolder = folder;
    // A blank folder is stored as it is, and nothing is created for it.
    if (!rt::TrimAll(folder).empty() && !rt::DirectoryExists(folder)) rt::CreateDirectories(folder);
    return Done(kOk);
}

int MpmXmlLogger48::RenameLog(const std::string& name) {
    if (!m_bStarted) return Done(kNotStarted);
    // A refused name leaves the current one in place.
    if (rt::TrimAll(name).empty()) return Done(kBadName);
    m_sName = name;
    return Done(kOk);
}

// Identifiers are not compared, so adding the same one twice makes two channels. `channelId` is
// written only on success.
int MpmXmlLogger48::AddChannel(const std::string& identifier, const std::string& label, const std::string& type,
                               const std::string& unit, int& channelId) {
    if (!m_bStarted) return Done(kNotStarted);
    if (rt::TrimAll(identifier).empty()) return Done(kBadName);
    Channel c;
    c.identifier = identifier;
    c.label = label;
    c.type = type;
    c.unit = unit;
    m_Channels.push_back(std::move(c));
    // The id is the position in m_Channels: 0 for the first, 1 for the second. Ids lose their
    // meaning once ResetLog empties the list.
    channelId = static_cast<int>(m_Channels.size()) - 1;
    return Done(kOk);
}

int MpmXmlLogger48::AddAxisDiscreteIntervalStr(int channel, const std::string& text, const std::string& bound1,
                                               const std::string& bound2) {
    if (!m_bStarted) return Done(kNotStarted);
    // Both ends are checked while the index is still signed; the cast below would turn -1 into a
    // huge position.
    if (channel < 0 || channel >= static_cast<int>(m_Channels.size())) return Done(kUnknownChannel);
    m_Channels[static_cast<size_t>(channel)].axis.push_back(Interval{text, bound1, bound2});
    return Done(kOk);
}

int MpmXmlLogger48::AddFloatStr(int channel, long time, const std::string& value) {
    if (!m_bStarted) return Done(kNotStarted);
    if (channel < 0 || channel >= static_cast<int>(m_Channels.size())) return Done(kUnknownChannel);
    // The value stays text and is not parsed. Samples are written in the order of the calls, not
    // sorted by time.
    m_Channels[static_cast<size_t>(channel)].samples.push_back(Sample{time, value});
    return Done(kOk);
}

int MpmXmlLogger48::UpdateDuration(long duration) {
    if (!m_bStarted) return Done(kNotStarted);
    // Replaces the duration and does not add to it: 500 followed by 800 leaves 800.
    m_lDuration = duration;
    return Done(kOk);
}

// InitializeLog relies on this to start from nothing, so a new field of the log has to be cleared
// here too.
void MpmXmlLogger48::ResetLog() {
    m_bStarted = false;
    m_sName.clear();
    m_sMode.clear();
    m_lPeriod = 0;
    m_lDuration = 0;
    m_sTempFolder.clear();
    m_Channels.clear();
    m_nErrorCode = kOk;
}

int MpmXmlLogger48::FinalizeLogEx(const std::string& file, const std::string& extra) {
    if (!m_bStarted) return Done(kNotStarted);
    xmlSetStructuredErrorFunc(nullptr, QuietStructuredError);
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(X("1.0")));
    if (!doc) return Done(kWriteFailed);
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("MesureMPM"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    Attribute(root, "nom", m_sName);
    Attribute(root, "mode", m_sMode);
    Attribute(root, "periode", std::to_string(m_lPeriod));
    Attribute(root, "duree", std::to_string(m_lDuration));

    // Stays empty without extra nodes, and the file then names no style sheet.
    std::string type;
    if (!extra.empty()) {
        xmlNode* nodes = nullptr;
        const xmlParserErrors rc =
            xmlParseInNodeContext(root, extra.data(), static_cast<int>(extra.size()),
                                  XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING, &nodes);
        // Malformed extra nodes abandon the whole file, before any folder is made. DefXmlLogger48
        // differs here: it leaves them out and writes the rest.
        if (rc != XML_ERR_OK) {
            if (nodes) xmlFreeNodeList(nodes);
            return Done(kBadExtra);
        }
        type = FindText(nodes, "typeFichier");
        // Hands the nodes over to the document, which frees them. The list can be null even after
        // a successful parse.
        if (nodes) xmlAddChildList(root, nodes);
    }
    // The comparison is on exact text: "20" and "21" each choose a sheet, while "020" or a missing
    // element chooses none.
    const char* sheet = type == "20" ? kSheetLive : (type == "21" ? kSheetGraph : nullptr);
    if (sheet) {
        const std::string pi = std::string("type=\"text/xsl\" href=\"") + sheet + "\"";
        // Linked in front of the root, since the instruction must come before the root element for
        // a reader to apply the sheet.
        xmlAddPrevSibling(root, xmlNewDocPI(doc.get(), X("xml-stylesheet"), X(pi)));
    }

    for (size_t i = 0; i < m_Channels.size(); ++i) {
        const Channel& c = m_Channels[i];
        xmlNode* v = xmlNewChild(root, nullptr, X("voie"), nullptr);
        // The same number AddChannel returned, so channels in the file can be matched with the
        // caller's ids.
        Attribute(v, "id", std::to_string(i));
        Attribute(v, "identifiant", c.identifier);
        Attribute(v, "libelle", c.label);
        Attribute(v, "type", c.type);
        Attribute(v, "unite", c.unit);
        for (const Interval& a : c.axis) {
            xmlNode* n = xmlNewChild(v, nullptr, X("intervalle"), nullptr);
            Attribute(n, "texte", a.text);
            Attribute(n, "borne1", a.bound1);
            Attribute(n, "borne2", a.bound2);
        }
        for (const Sample& s : c.samples) {
            xmlNode* n = xmlNewChild(v, nullptr, X("echantillon"), nullptr);
            Attribute(n, "t", std::to_string(s.time));
            Attribute(n, "v", s.value);
        }
    }

    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &bytes, &length, "UTF-8", 1);
    if (!bytes) return Done(kWriteFailed);
    // The length comes from libxml2, and the copy lets its buffer be freed before the file is
    // touched.
    const std::string content(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    xmlFree(bytes);
    const size_t slash = file.find_last_of("\\/");
    // Without a separator, or with the only one in first place, there is no folder to create.
    if (slash != std::string::npos && slash > 0) rt::CreateDirectories(file.substr(0, slash));
    return Done(rt::WriteFileAtomic(file, content) ? kOk : kWriteFailed);
}

std::string MpmXmlLogger48::BuildNode4XSL(const std::string& application, const std::string& format,
                                          const std::string& type, const std::string& version) const {
    // The typeFichier child is the one FinalizeLogEx looks up: passing "21" here and the result as
    // extra selects kSheetGraph.
    return Node("XML_InfosGenerales",
                {{"application", application}, {"formatSortie", format}, {"typeFichier", type}, {"version", version}});
}

std::string MpmXmlLogger48::BuildNode4SaveAndPrint(const std::string& name, const std::string& date,
                                                   const std::string& time, const std::string& vehicle,
                                                   const std::string& ecu, const std::string& vin) const {
    // The extra of FinalizeLogEx may hold several sibling elements, so this text can be joined to
    // that of BuildNode4XSL.
    return Node(
        "SaveAndPrint",
        {{"nom", name}, {"date", date}, {"heure", time}, {"vehicule", vehicle}, {"calculateur", ecu}, {"vin", vin}});
}

void MpmXmlLogger48::GetErrorMessage(int code, char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    // Stands for codes without a case below.
    const char* text = "unknown error";
    switch (code) {
    case kOk:
        text = "OK";
        break;
    case kNotStarted:
        text = "no log started";
        break;
    case kBadName:
        text = "empty log or channel name";
        break;
    case kUnknownChannel:
        text = "unknown channel";
        break;
    case kBadExtra:
        text = "extra nodes are not well-formed XML";
        break;
    case kWriteFailed:
        text = "the log file could not be written";
        break;
    default:
        break;
    }
    // strncpy adds no zero when the text fills the space, so the last byte is set by hand. A
    // buffer of 3 receives "no" from "no log started".
    std::strncpy(buffer, text, static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
}
