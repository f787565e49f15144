/*
 * Builds a small libxml2 document around the PC identifier, serialises it in memory and puts it in
 * the file's place with one atomic write.
 */
#include "tracelib/infooutil.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <libxml/tree.h>

#include <memory>

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// xmlFreeDoc releases the whole tree linked to the document, so the root and its child must not be
// freed separately.
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

} // namespace

std::string InfoOutilXML::Chemin() {
    const Path_File folders; // reads the folders once
    return folders.PATH_NAME + "InfoTool.xml";
}

int InfoOutilXML::setValue(const std::string& idPC) {
    // Control bytes other than tab are dropped before the conversion to UTF-8, so an identifier
    // that ends in a line break is stored without it.
    std::string kept;
    for (char c : idPC)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') kept += c;
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(X("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("InfoTool"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    // A text child: its "<", ">" and "&" are escaped when the document is written.
    xmlNewTextChild(root, nullptr, X("IdPC"), X(rt::Cp1252ToUtf8(kept).c_str()));
    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &bytes, &length, "UTF-8", 1);
    // The buffer belongs to libxml2, so it is copied before xmlFree. If serialising gave no
    // buffer, the text is empty, nothing is written and the former file stays.
    const std::string text =
        bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)) : "";
    xmlFree(bytes);
    const std::string path = Chemin();
    const bool written = !text.empty() && rt::WriteFileAtomic(path, text);
    DebugStream::acqFlux("Jorlog").Format("InfoOutilXML::setValue: %s %s\n", path.c_str(),
                                          written ? "écrit" : "ne peut être écrit");
    return written ? 1 : 0;
}
