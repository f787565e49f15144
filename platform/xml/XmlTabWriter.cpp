/*
 * Builds an XML document in a libxml2 memory buffer through a text writer and hands it out once as
 * a byte string. The writing methods do nothing while `ok` is false, and one negative result from
 * the library makes it false for good, so a caller can write the whole document and look only at
 * what Finish answers. DocType has to come before the first element, because its raw text lands
 * where the writer stands.
 */
#include "xml/XmlTabWriter.h"

#include "runtime/text.h"

#include <libxml/encoding.h>
#include <libxml/xmlwriter.h>

namespace {

// The pointer lives as long as `s`: a temporary passed here lasts until the library call around it
// has returned.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string Utf8(const std::string& cp1252) { return rt::Cp1252ToUtf8(cp1252); }

// The text as character data: control characters dropped, the three markup characters escaped.
// What the encoding cannot hold becomes a character reference in the writer's encoder.
std::string CharacterData(const std::string& cp1252) {
    std::string kept;
    for (char c : cp1252) {
        const auto b = static_cast<unsigned char>(c);
        // Tabs and line ends go too: "A\tB" becomes "AB".
        if (b < 0x20 || b == 0x7F) continue;
        kept += c;
    }
    std::string out;
    // Escaping after the conversion is possible because the bytes of a multi-byte UTF-8 character
    // are all 0x80 or more, so none looks like markup.
    for (char c : Utf8(kept)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

struct XmlTabWriter::Impl {
    xmlBufferPtr buffer = nullptr;
    xmlTextWriterPtr writer = nullptr;
    bool ok = false;

    void Check(int result) {
        if (result < 0) ok = false;
    }
};

XmlTabWriter::XmlTabWriter(const std::string& encoding) : m_pImpl(std::make_unique<Impl>()) {
    Impl& d = *m_pImpl;
    d.buffer = xmlBufferCreate();
    if (!d.buffer) return;
    d.writer = xmlNewTextWriterMemory(d.buffer, 0);
    if (!d.writer) return;
    // Set before the calls below, since Check can only lower it.
    d.ok = true;
    d.Check(xmlTextWriterSetIndent(d.writer, 1));
    d.Check(xmlTextWriterSetIndentString(d.writer, BAD_CAST "\t"));
    d.Check(xmlTextWriterStartDocument(d.writer, "1.0", encoding.c_str(), nullptr));
}

XmlTabWriter::~XmlTabWriter() {
    // The writer goes first, as freeing it still flushes into the buffer.
    if (m_pImpl->writer) xmlFreeTextWriter(m_pImpl->writer);
    if (m_pImpl->buffer) xmlBufferFree(m_pImpl->buffer);
}

void XmlTabWriter::DocType(const std::string& name, const std::string& systemId) {
    Impl& d = *m_pImpl;
    if (!d.ok) return;
    // On one line: the writer's own DTD output breaks the line before SYSTEM when indenting.
    d.Check(xmlTextWriterWriteRaw(d.writer, X("<!DOCTYPE " + Utf8(name) + " SYSTEM \"" + Utf8(systemId) + "\">\n")));
}

void XmlTabWriter::Start(const std::string& name) {
    Impl& d = *m_pImpl;
    if (!d.ok) return;
    d.Check(xmlTextWriterStartElement(d.writer, X(Utf8(name))));
}

void XmlTabWriter::Element(const std::string& name, const std::string& text) {
    Impl& d = *m_pImpl;
    if (!d.ok) return;
    d.Check(xmlTextWriterStartElement(d.writer, X(Utf8(name))));
    // Written raw because it is already escaped: the writer's own string call would turn "&amp;"
    // into "&amp;amp;".
    d.Check(xmlTextWriterWriteRaw(d.writer, X(CharacterData(text))));
    d.Check(xmlTextWriterEndElement(d.writer));
}

void XmlTabWriter::End() {
    Impl& d = *m_pImpl;
    if (!d.ok) return;
    d.Check(xmlTextWriterEndElement(d.writer));
}

std::string XmlTabWriter::Finish() {
    Impl& d = *m_pImpl;
    if (!d.ok) return {};
    d.Check(xmlTextWriterEndDocument(d.writer));
    // Freeing the writer flushes its encoder into the buffer.
    xmlFreeTextWriter(d.writer);
    // Keeps the destructor from freeing it again.
    d.writer = nullptr;
    if (!d.ok) return {};
    const char* bytes = reinterpret_cast<const char*>(xmlBufferContent(d.buffer));
    const std::string lf(bytes ? bytes : "", static_cast<size_t>(xmlBufferLength(d.buffer)));
    std::string crlf;
    crlf.reserve(lf.size() + lf.size() / 16);
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // A second Finish, or writing after it, then does nothing.
    d.ok = false;
    return crlf;
}
