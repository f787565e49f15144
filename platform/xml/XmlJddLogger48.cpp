/*
 * Collects journal lines in memory as UTF-8 and writes them out as one XML document. init sets the
 * code page and empties the journal, push converts and stores a line, and toXml builds the libxml2
 * tree from what is stored. init therefore has to come before the first push of a journal, with
 * the code page of its texts. toXml leaves the lines in place, so they can be written again or
 * added to.
 */
#include "xml/XmlJddLogger48.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <libxml/tree.h>

#include <iconv.h>

#include <memory>

namespace {

XmlJddLogger48* g_pInstance = nullptr;

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return X(s.c_str()); }

// XML 1.0 refuses most control characters: they become spaces.
void BlankControls(std::string& s) {
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Works on UTF-8 byte by byte, since bytes below 0x20 never occur inside a multi-byte
        // character.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    }
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// The converter of a code page to UTF-8; none when iconv does not know it.
iconv_t OpenConverter(int codePage) {
    const std::string from = "CP" + std::to_string(codePage);
    return iconv_open("UTF-8", from.c_str());
}

} // namespace

XmlJddLogger48* XmlJddLogger48::createInstance() {
    if (!g_pInstance) g_pInstance = new XmlJddLogger48();
    return g_pInstance;
}

// Pointers handed out by createInstance are dangling after this; the next createInstance makes a
// new, empty journal.
void XmlJddLogger48::destroyInstance() {
    delete g_pInstance;
    g_pInstance = nullptr;
}

void XmlJddLogger48::init(int codePage) {
    m_Lines.clear();
    m_iCodePage = 1252;
    if (codePage != 1252) {
        // Opened only to learn whether iconv knows the page; ToUtf8 opens its own converter for
        // each text.
        iconv_t cd = OpenConverter(codePage);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
            m_iCodePage = codePage;
        } else {
            DebugStream::acqFlux("xml") << "XmlJddLogger48::init : page de code " << codePage
                                        << " inconnue, 1252 retenue\n";
        }
    }
}

std::string XmlJddLogger48::ToUtf8(const std::string& text) const {
    std::string out;
    if (m_iCodePage == 1252) {
        out = rt::Cp1252ToUtf8(text);
    } else {
        iconv_t cd = OpenConverter(m_iCodePage);
        if (cd == reinterpret_cast<iconv_t>(-1)) return rt::Cp1252ToUtf8(text);
        std::unique_ptr<void, IconvCloser> closer(cd);
        std::string in = text;
        char* inPtr = in.data();
        size_t inLeft = in.size();
        // A UTF-8 character takes at most 4 bytes, so 10 input bytes get room for 44; the extra 4
        // keep the buffer non-empty for an empty text.
        out.resize(in.size() * 4 + 4);
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // A byte the code page does not define becomes "?" and the conversion goes on.
        while (inLeft > 0) {
            // iconv moves the pointers past what it converted and stops at the byte it refuses.
            // With 5 bytes of which the third is undefined, the first call converts two, "?"
            // replaces the third, and the next call converts the last two.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
            if (outLeft == 0) break;
            *outPtr++ = '?';
            --outLeft;
            ++inPtr;
            --inLeft;
        }
        // What remains in outLeft was never written, so it is cut off the end.
        out.resize(out.size() - outLeft);
    }
    BlankControls(out);
    return out;
}

void XmlJddLogger48::push(const std::string& status, const std::string& mileage, const std::string& label) {
    m_Lines.push_back(Line{ToUtf8(status), ToUtf8(mileage), ToUtf8(label)});
}

int XmlJddLogger48::toXml(const std::string& file) {
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(X("1.0")));
    if (!doc) return 0;
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("JournalDefauts"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    // An empty journal still gives a document, with a count of 0 and no line elements.
    xmlNewProp(root, X("nbLignes"), X(std::to_string(m_Lines.size())));
    for (const Line& l : m_Lines) {
        xmlNode* e = xmlNewTextChild(root, nullptr, X("ligne"), X(l.label));
        xmlNewProp(e, X("statut"), X(l.status));
        xmlNewProp(e, X("km"), X(l.mileage));
    }
    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &bytes, &length, "UTF-8", 1);
    if (!bytes) return 0;
    const std::string content(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    xmlFree(bytes);
    // Either separator counts: "C:\out\j.xml" has "C:\out" made first. A bare file name, or one
    // directly under the root, has no folder to make.
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos && slash > 0) rt::CreateDirectories(file.substr(0, slash));
    return rt::WriteFileAtomic(file, content) ? 1 : 0;
}
