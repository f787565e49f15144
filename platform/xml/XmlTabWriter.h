#pragma once
// A small XML document writer for exchange files read by other programs: one element per line,
// indented with one tab per level, lines ended with CR LF, the document declared with version
// "1.0" in the encoding given (for instance "ISO-8859-1").
//
// Names and texts are Windows-1252. In texts, '&', '<' and '>' are escaped, control characters
// are dropped, and a character that the declared encoding cannot hold ("€" in ISO-8859-1) is
// written as a character reference ("&#8364;").
#include <memory>
#include <string>

class XmlTabWriter {
public:
    explicit XmlTabWriter(const std::string& encoding);
    ~XmlTabWriter();
    XmlTabWriter(const XmlTabWriter&) = delete;
    XmlTabWriter& operator=(const XmlTabWriter&) = delete;

    // The document type line: "<!DOCTYPE name SYSTEM "systemId">".
    void DocType(const std::string& name, const std::string& systemId);
    // The start of an element; its children go one level deeper.
    void Start(const std::string& name);
    // An element holding a text, on one line.
    void Element(const std::string& name, const std::string& text);
    // The end of the element last started.
    void End();
    // Ends what is still open and answers the document's bytes; empty when writing failed.
    std::string Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
