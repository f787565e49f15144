/*
 * Gathers fault readings in memory and writes them out as one XML document. Data climbs in two
 * stages: an open fault is moved into the open ECU, and the open ECU into the list of stored ones,
 * so faults must be stored before their ECU. toXml builds a libxml2 tree from that list, the
 * vehicle context and the caller's extra nodes, then writes it in one go. Writing does not empty
 * the list, so a later report holds the same ECUs again until the instance is destroyed.
 */
#include "xml/DefXmlLogger48.h"

#include "forms/globaldata.h"
#include "forms/print.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

DefXmlLogger48* g_pInstance = nullptr;

// toXml installs this in place of libxml2's default error output; messages reach the trace only
// while it is active.
void QuietStructuredError(void*, xmlErrorPtr error) {
    if (error && error->message && DebugStream::IsActive()) DebugStream::acqFlux("xml") << "xml: " << error->message;
}

// The pointer lives only as long as the string. Passing a temporary works because it lasts until
// the end of the full call and libxml2 copies the value.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// XML 1.0 refuses most control characters: they become spaces.
void BlankControls(std::string& s) {
    // Working byte by byte is sound in UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so only real control characters match.
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    }
}

// A Windows-1252 text as the UTF-8 of an XML document.
std::string XmlText(const std::string& cp1252) {
    std::string utf8 = rt::Cp1252ToUtf8(cp1252);
    BlankControls(utf8);
    return utf8;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// xmlNewProp takes the raw value and escaping happens when the document is dumped, so callers must
// not escape beforehand.
void SetAttribute(xmlNode* node, const char* name, const std::string& cp1252) {
    xmlNewProp(node, reinterpret_cast<const xmlChar*>(name), X(XmlText(cp1252)));
}

void SetNumber(xmlNode* node, const char* name, long value) {
    xmlNewProp(node, reinterpret_cast<const xmlChar*>(name), X(std::to_string(value)));
}

} // namespace

DefXmlLogger48* DefXmlLogger48::createInstance() {
    if (!g_pInstance) g_pInstance = new DefXmlLogger48();
    return g_pInstance;
}

// Pointers obtained earlier dangle after this. Resetting the global lets the next createInstance
// start with an empty logger.
void DefXmlLogger48::destroyInstance() {
    delete g_pInstance;
    g_pInstance = nullptr;
}

void DefXmlLogger48::newEcu(int32_t id, const std::string& family, const std::string& type,
                            const std::string& codification) {
    m_Ecu = Ecu{id, family, type, codification, {}};
    m_bEcuOpen = true;
    // A fault left open under the previous ECU must not be stored under this one.
    m_bFaultOpen = false;
}

void DefXmlLogger48::newDefault(const std::string& pcode, int localisation, int status, const std::string& label,
                                const std::string& characterisation, const std::string& labelType,
                                const std::string& labelSource) {
    // The two empty braces are the contexts and the method code, which addContext and
    // setMethodCode fill in before storeDefault.
    m_Fault = Fault{pcode, localisation, status, label, characterisation, labelType, labelSource, {}, {}};
    m_bFaultOpen = true;
}

void DefXmlLogger48::setMethodCode(const std::string& methodCode) {
    // Without an open fault the call is silently ignored, as in addContext.
    if (m_bFaultOpen) m_Fault.methodCode = methodCode;
}

void DefXmlLogger48::addContext(const std::string& label, const std::string& value, const std::string& unit) {
    if (m_bFaultOpen) m_Fault.contexts.push_back(Context{label, value, unit});
}

void DefXmlLogger48::storeDefault() {
    // newDefault does not check for an ECU, so a fault opened without one is held back here and
    // stays open.
    if (!m_bFaultOpen || !m_bEcuOpen) return;
    m_Ecu.faults.push_back(std::move(m_Fault));
    // A moved-from fault has unspecified contents; a fresh one leaves nothing behind for the next.
    m_Fault = Fault{};
    m_bFaultOpen = false;
}

void DefXmlLogger48::storeEcu() {
    if (!m_bEcuOpen) return;
    m_Ecus.push_back(std::move(m_Ecu));
    m_Ecu = Ecu{};
    m_bEcuOpen = false;
    // A fault opened but not stored by now is dropped with its ECU's closing.
    m_bFaultOpen = false;
}

int DefXmlLogger48::toUtf8(int codePage, const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so each later failure leaves the caller an empty string and not old contents.
    buffer[0] = '\0';
    std::string out;
    if (codePage == 1252) {
        out = rt::Cp1252ToUtf8(text);
    } else {
        // The iconv name is built from the number: 850 becomes "CP850".
        const std::string from = "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-8", from.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
        // Closes the converter on every way out below, including the failed conversion.
        std::unique_ptr<void, IconvCloser> closer(cd);
        std::string in = text;
        char* inPtr = in.data();
        size_t inLeft = in.size();
        // Four bytes are the most UTF-8 needs for a character, so a 10-byte text gets 44 bytes.
        // The unused tail is cut off after the conversion.
        out.resize(in.size() * 4 + 4);
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // An invalid or incomplete sequence fails the whole text; no partial result is handed out.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
        out.resize(out.size() - outLeft);
    }
    BlankControls(out);
    // The ending zero needs its own byte: "abc" fits a size of 4 but not of 3. A text too long is
    // refused, not cut.
    if (out.size() + 1 > static_cast<size_t>(size)) return 0;
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
    return 1;
}

int DefXmlLogger48::toXml(const std::string& file, const std::string& extra) {
    xmlSetStructuredErrorFunc(nullptr, QuietStructuredError);
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!doc) return 0;
    const std::string pi = std::string("type=\"text/xsl\" href=\"") + kStyleSheet + "\"";
    xmlNode* sheet = xmlNewDocPI(doc.get(), reinterpret_cast<const xmlChar*>("xml-stylesheet"), X(pi));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("RapportDefauts"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    // The style sheet instruction has to stand before the root element, so the root is put in the
    // document first and the instruction linked in front of it.
    xmlAddPrevSibling(root, sheet);

    if (!extra.empty()) {
        xmlNode* nodes = nullptr;
        // Parsing inside the root accepts several sibling elements and text, which a whole
        // document would not allow. The options forbid network access and turn CDATA sections into
        // plain text.
        const xmlParserErrors rc =
            xmlParseInNodeContext(root, extra.data(), static_cast<int>(extra.size()),
                                  XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING, &nodes);
        if (rc == XML_ERR_OK && nodes) {
            // The document owns the nodes from here on; on the other branch they belong to nobody
            // and are freed by hand.
            xmlAddChildList(root, nodes);
        } else {
            if (nodes) xmlFreeNodeList(nodes);
            DebugStream::acqFlux("xml") << "DefXmlLogger48::toXml : texte additionnel mal formé, ignoré\n";
        }
    }

    // The vehicle the faults were read on, and when: what a printed report is filed by.
    const CContext* vehicle = ZORVANE_GlobalExternalData::gObj()->getContext();
    xmlNode* v = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("vehicule"), nullptr);
    SetAttribute(v, "type", vehicle->GetVehicleType());
    SetAttribute(v, "vin", vehicle->GetVIN());
    SetAttribute(v, "kilometrage", vehicle->GetKM());
    SetAttribute(v, "date", make_date_time());

    // Only stored ECUs are written; one still open is left out.
    for (const Ecu& ecu : m_Ecus) {
        xmlNode* e = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("calculateur"), nullptr);
        SetNumber(e, "id", ecu.id);
        SetAttribute(e, "famille", ecu.family);
        SetAttribute(e, "type", ecu.type);
        SetAttribute(e, "codification", ecu.codification);
        for (const Fault& f : ecu.faults) {
            xmlNode* d = xmlNewChild(e, nullptr, reinterpret_cast<const xmlChar*>("defaut"), nullptr);
            SetAttribute(d, "pcode", f.pcode);
            SetAttribute(d, "codeMethode", f.methodCode);
            SetNumber(d, "localisation", f.localisation);
            SetNumber(d, "statut", f.status);
            SetAttribute(d, "caracterisation", f.characterisation);
            SetAttribute(d, "typeLibelle", f.labelType);
            SetAttribute(d, "sourceLibelle", f.labelSource);
            // xmlNewTextChild escapes its content, whereas xmlNewChild expects entities already
            // escaped, so a label holding "&" needs this call.
            xmlNewTextChild(d, nullptr, reinterpret_cast<const xmlChar*>("libelle"), X(XmlText(f.label)));
            for (const Context& c : f.contexts) {
                xmlNode* v = xmlNewChild(d, nullptr, reinterpret_cast<const xmlChar*>("contexte"), nullptr);
                SetAttribute(v, "libelle", c.label);
                SetAttribute(v, "valeur", c.value);
                SetAttribute(v, "unite", c.unit);
            }
        }
    }

    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &bytes, &length, "UTF-8", 1);
    if (!bytes) return 0;
    // Copied so that libxml2's buffer can be released at once, before the file work.
    const std::string content(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    xmlFree(bytes);
    // The report's folder is made when it is missing.
    const size_t slash = file.find_last_of("\\/");
    // "out/day/r.xml" creates "out/day". A bare file name, or a file directly under the root, has
    // no folder to make.
    if (slash != std::string::npos && slash > 0) rt::CreateDirectories(file.substr(0, slash));
    return rt::WriteFileAtomic(file, content) ? 1 : 0;
}
