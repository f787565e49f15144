#include "report/report.h"

#include "runtime/debug.h"
#include "runtime/open_file.h"
#include "runtime/paths.h"
#include "runtime/user_dirs.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rt::report {
namespace {

// The block whose values a resumed report reads first.
constexpr const char* kInfosBlock = "INFOS_PVN";
// The header block, kept from the report in progress when a stored one is restored.
constexpr const char* kHeaderBlock = "XML_InfosGenerales";
constexpr size_t kInfoBuffer = 1024;

// The document keeps the program's bytes one for one: byte b is character U+00b. Finish writes
// them back as bytes and declares the code page they are in.
struct Writer {
    int loads = 0;
    std::vector<std::string> tags;
    xmlDocPtr doc = nullptr;
    std::vector<xmlNodePtr> open; // the open elements, the root first
    int lastFinishWritten = 1;
    int lastRestoreRead = 0;

    ~Writer() { Drop(); }
    void Drop() {
        if (doc) xmlFreeDoc(doc);
        doc = nullptr;
        open.clear();
    }
};

Writer& W() {
    static Writer writer;
    return writer;
}

const char* Tag(int32_t id) {
    const Writer& w = W();
    if (id < 0 || static_cast<size_t>(id) >= w.tags.size()) return nullptr;
    return w.tags[static_cast<size_t>(id)].c_str();
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Bytes to the document's characters (UTF-8 of U+0000..U+00FF). Characters that XML cannot hold
// (controls other than tab, line feed and carriage return) become blanks.
std::string ToDocument(const char* text) {
    std::string out;
    if (!text) return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The document's characters back to bytes; one outside U+0000..U+00FF becomes '?'.
std::string ToBytes(const xmlChar* text) {
    std::string out;
    if (!text) return out;
    const unsigned char* p = text;
    while (*p) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++p;
            continue;
        }
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        unsigned long cp = c & (0x3F >> extra);
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
    return out;
}

const char* EncodingName(int32_t codePage) {
    switch (codePage) {
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    default:
        return "windows-1252";
    }
}

// The bytes that a single-byte code page leaves undefined: a reader of the declared code page
// refuses them, so they are written as character references.
bool Undefined(int32_t codePage, unsigned char c) {
    static const std::string_view k874 = "\x81\x82\x83\x84\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x98\x99\x9A"
                                         "\x9B\x9C\x9D\x9E\x9F\xDB\xDC\xDD\xDE\xFC\xFD\xFE\xFF";
    static const std::string_view k1250 = "\x81\x83\x88\x90\x98";
    static const std::string_view k1251 = "\x98";
    static const std::string_view k1252 = "\x81\x8D\x8F\x90\x9D";
    static const std::string_view k1253 = "\x81\x88\x8A\x8C\x8D\x8E\x8F\x90\x98\x9A\x9C\x9D\x9E\x9F\xAA\xD2\xFF";
    static const std::string_view k1254 = "\x81\x8D\x8E\x8F\x90\x9D\x9E";
    static const std::string_view k1255 = "\x81\x8A\x8C\x8D\x8E\x8F\x90\x9A\x9C\x9D\x9E\x9F\xCA\xD9\xDA\xDB\xDC"
                                          "\xDD\xDE\xDF\xFB\xFC\xFF";
    std::string_view undefined;
    switch (codePage) {
    case 874:
        undefined = k874;
        break;
    case 932:
    case 936:
    case 950:
        return false; // multi-byte code pages: their bytes are checked in sequence (below)
    case 1256:
        return false; // defines every byte
    case 1250:
        undefined = k1250;
        break;
    case 1251:
        undefined = k1251;
        break;
    case 1253:
        undefined = k1253;
        break;
    case 1254:
        undefined = k1254;
        break;
    case 1255:
        undefined = k1255;
        break;
    default:
        undefined = k1252;
        break;
    }
    return undefined.find(static_cast<char>(c)) != std::string_view::npos;
}

bool MultiByte(int32_t codePage) { return codePage == 932 || codePage == 936 || codePage == 950; }

// The characters of a multi-byte code page, told by the converter that a reader of the declared
// encoding uses: a byte above 0x7F is kept when it starts a character of that code page (alone or
// with the byte after it), else it is written as a character reference. Markup is ASCII below
// 0x40, which no code page takes as the second byte of a character, so no markup is swallowed.
class MultiByteCharacters {
public:
    explicit MultiByteCharacters(int32_t codePage) : m_Converter(::iconv_open("UTF-32LE", EncodingName(codePage))) {}
    ~MultiByteCharacters() {
        if (m_Converter != reinterpret_cast<iconv_t>(-1)) ::iconv_close(m_Converter);
    }
    MultiByteCharacters(const MultiByteCharacters&) = delete;
    MultiByteCharacters& operator=(const MultiByteCharacters&) = delete;

    // The length (1 or 2) of the character that starts at `p` (with `left` bytes there), or 0 when
    // no character of the code page starts there.
    size_t Length(const char* p, size_t left) {
        if (left >= 2 && OneCharacter(p, 2)) return 2;
        return OneCharacter(p, 1) ? 1 : 0;
    }

private:
    // Whether exactly these bytes make one character that XML may hold.
    bool OneCharacter(const char* p, size_t n) {
        if (m_Converter == reinterpret_cast<iconv_t>(-1)) return false;
        ::iconv(m_Converter, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(p);
        size_t inLeft = n;
        unsigned char out[8] = {};
        char* outp = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        if (::iconv(m_Converter, &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
            outLeft != sizeof out - 4)
            return false;
        const uint32_t cp = out[0] | (uint32_t{out[1]} << 8) | (uint32_t{out[2]} << 16) | (uint32_t{out[3]} << 24);
        return cp >= 0x80 && cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }

    iconv_t m_Converter;
};

bool Named(xmlNodePtr node, const char* tag) {
    return node && node->type == XML_ELEMENT_NODE && tag && xmlStrcmp(node->name, X(tag)) == 0;
}

// The first element of that tag at or under the node, in document order.
xmlNodePtr FindFirst(xmlNodePtr node, const char* tag) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (Named(node, tag)) return node;
        if (xmlNodePtr found = FindFirst(node->children, tag)) return found;
    }
    return nullptr;
}

// The last element of that tag at or under the node, in document order.
void FindLast(xmlNodePtr node, const char* tag, xmlNodePtr& last) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (Named(node, tag)) last = node;
        FindLast(node->children, tag, last);
    }
}

xmlNodePtr AddElement(xmlNodePtr parent, int32_t id) {
    const char* tag = Tag(id);
    if (!parent || !tag || id == 0) return nullptr;
    return xmlNewChild(parent, nullptr, X(tag), nullptr);
}

void SetText(xmlNodePtr node, const char* value) {
    if (!node) return;
    const std::string text = ToDocument(value);
    if (!text.empty()) xmlAddChild(node, xmlNewText(X(text.c_str())));
}

xmlNodePtr Current() {
    Writer& w = W();
    return w.doc && !w.open.empty() ? w.open.back() : nullptr;
}

void Open(int32_t) {
    Writer& w = W();
    w.Drop();
    const char* root = Tag(0);
    if (!root) return;
    w.doc = xmlNewDoc(X("1.0"));
    xmlNodePtr node = xmlNewNode(nullptr, X(root));
    xmlDocSetRootElement(w.doc, node);
    w.open.push_back(node);
}

bool WriteReport(const std::string& path, int32_t codePage) {
    Writer& w = W();
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(w.doc, &mem, &size, "ISO-8859-1", 1);
    if (!mem) return false;
    std::string content(reinterpret_cast<const char*>(mem), static_cast<size_t>(size));
    xmlFree(mem);
    const std::string declared = "encoding=\"ISO-8859-1\"";
    const size_t at = content.find(declared);
    if (at != std::string::npos && at < content.find('\n'))
        content.replace(at, declared.size(), std::string("encoding=\"") + EncodingName(codePage) + "\"");
    // Only text and attribute values hold bytes above 0x7F: a reference stands for each byte that
    // the declared code page leaves undefined, or that starts no character of a multi-byte code
    // page (a VIN read from a damaged ECU may hold one).
    std::string written;
    written.reserve(content.size());
    if (MultiByte(codePage)) {
        MultiByteCharacters characters(codePage);
        for (size_t i = 0; i < content.size();) {
            const auto u = static_cast<unsigned char>(content[i]);
            const size_t length = u < 0x80 ? 1 : characters.Length(content.data() + i, content.size() - i);
            if (length == 0) {
                written += "&#" + std::to_string(u) + ";";
                ++i;
            } else {
                written.append(content, i, length);
                i += length;
            }
        }
        return rt::WriteFileAtomic(path, written);
    }
    for (char c : content) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && Undefined(codePage, u))
            written += "&#" + std::to_string(u) + ";";
        else
            written += c;
    }
    return rt::WriteFileAtomic(path, written);
}

void Finish(const char* path, int16_t length, int32_t codePage) {
    Writer& w = W();
    // No report in progress: nothing to write, nothing lost.
    w.lastFinishWritten = 1;
    if (!w.doc || !path) return;
    w.lastFinishWritten = 0;
    std::string target(path);
    const size_t given = static_cast<uint16_t>(length);
    if (given < target.size()) target.resize(given);
    if (target.empty()) return;
    w.lastFinishWritten = WriteReport(target, codePage) ? 1 : 0;
}

void Cancel() { W().Drop(); }

void Start(int32_t id) {
    Writer& w = W();
    if (xmlNodePtr node = AddElement(Current(), id)) w.open.push_back(node);
}

void StartName(int32_t id, const char* name, int16_t) {
    Writer& w = W();
    xmlNodePtr node = AddElement(Current(), id);
    if (!node) return;
    xmlNewProp(node, X("name"), X(ToDocument(name).c_str()));
    w.open.push_back(node);
}

void Insert(int32_t parent, int32_t id, const char* text) {
    Writer& w = W();
    if (!w.doc) return;
    xmlNodePtr last = nullptr;
    FindLast(xmlDocGetRootElement(w.doc), Tag(parent), last);
    SetText(AddElement(last, id), text);
}

void Store(int32_t id, const char* value, int16_t) { SetText(AddElement(Current(), id), value); }

void End(int32_t id) {
    Writer& w = W();
    const char* tag = Tag(id);
    for (size_t i = w.open.size(); i > 1; --i) {
        if (Named(w.open[i - 1], tag)) {
            w.open.resize(i - 1);
            return;
        }
    }
}

// Our tags are ASCII. A name of a stored report that is not would be written as bytes that a
// multi-byte code page may not read, where no reference can stand in for them.
bool AsciiName(const xmlChar* name) {
    if (!name) return false;
    for (const xmlChar* p = name; *p; ++p)
        if (*p >= 0x80) return false;
    return true;
}

// Removes the elements and attributes under the node whose names are not ASCII.
void DropNamesBeyondAscii(xmlNodePtr node) {
    for (xmlAttrPtr a = node->properties; a;) {
        xmlAttrPtr next = a->next;
        if (!AsciiName(a->name)) xmlRemoveProp(a);
        a = next;
    }
    for (xmlNodePtr child = node->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            if (AsciiName(child->name)) {
                DropNamesBeyondAscii(child);
            } else {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            }
        } else if (child->type == XML_PI_NODE && !AsciiName(child->name)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

void Restore(const char* path) {
    Writer& w = W();
    w.lastRestoreRead = 0;
    if (!w.doc || !path) return;
    std::string bytes;
    if (!rt::ReadWholeFile(path, bytes) || bytes.size() > 0x7FFFFFFF) return;
    // Read byte for byte, whatever the declaration says, and without a network or a DTD.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
    xmlDocPtr stored = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "ISO-8859-1", options);
    if (!stored) return;
    xmlNodePtr storedRoot = xmlDocGetRootElement(stored);
    if (stored->intSubset || !Named(storedRoot, Tag(0))) {
        xmlFreeDoc(stored);
        return;
    }
    xmlNodePtr root = xmlDocGetRootElement(w.doc);
    for (xmlNodePtr block = storedRoot->children; block; block = block->next) {
        if (block->type != XML_ELEMENT_NODE || Named(block, kHeaderBlock) || !AsciiName(block->name)) continue;
        if (xmlNodePtr copy = xmlDocCopyNode(block, w.doc, 1)) {
            DropNamesBeyondAscii(copy);
            xmlAddChild(root, copy);
        }
    }
    xmlFreeDoc(stored);
    w.open.assign(1, root);
    w.lastRestoreRead = 1;
}

void GetInfosPVN(int32_t id, char* buffer) {
    Writer& w = W();
    const char* tag = Tag(id);
    if (!w.doc || !buffer || !tag) return;
    xmlNodePtr root = xmlDocGetRootElement(w.doc);
    xmlNodePtr found = nullptr;
    if (xmlNodePtr infos = FindFirst(root, kInfosBlock)) found = FindFirst(infos->children, tag);
    if (!found) found = FindFirst(root, tag);
    if (!found) return;
    xmlChar* content = xmlNodeGetContent(found);
    std::string text = ToBytes(content);
    xmlFree(content);
    if (text.size() > kInfoBuffer - 1) text.resize(kInfoBuffer - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

int GetText(int32_t parent, int32_t id, int32_t index, char* buffer) {
    Writer& w = W();
    if (!buffer) return 0;
    buffer[0] = '\0';
    const char* parentTag = Tag(parent);
    const char* tag = Tag(id);
    if (!w.doc || !parentTag || !tag || index < 0) return 0;
    std::vector<xmlNodePtr> found;
    const std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr node) {
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            if (Named(node, tag) && Named(node->parent, parentTag)) found.push_back(node);
            walk(node->children);
        }
    };
    walk(xmlDocGetRootElement(w.doc));
    if (static_cast<size_t>(index) >= found.size()) return 0;
    xmlChar* content = xmlNodeGetContent(found[static_cast<size_t>(index)]);
    std::string text = ToBytes(content);
    xmlFree(content);
    if (text.size() > kInfoBuffer - 1) text.resize(kInfoBuffer - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

void Remove(int32_t id) {
    Writer& w = W();
    const char* tag = Tag(id);
    if (!w.doc || !tag || id == 0) return;
    xmlNodePtr root = xmlDocGetRootElement(w.doc);
    for (xmlNodePtr block = root ? root->children : nullptr; block;) {
        xmlNodePtr next = block->next;
        const bool open = std::find(w.open.begin(), w.open.end(), block) != w.open.end();
        if (Named(block, tag) && !open) {
            xmlUnlinkNode(block);
            xmlFreeNode(block);
        }
        block = next;
    }
}

void CopyHtml2Desktop(const char* path) {
    if (!path) return;
    std::string page;
    if (!rt::ReadWholeFile(path, page)) return;
    std::string name(path);
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name.erase(0, cut + 1);
    if (!rt::IsSafeName(name)) return;
    const std::string folder = rt::UserDesktopFolder();
    ::mkdir(folder.c_str(), 0755);
    const std::string target = folder + "/" + name;
    const std::string temp = target + ".part";
    // Only a regular file is written aside: a pipe or a device in its place is refused at once.
    const int fd = rt::OpenRegularRealFile(temp, O_WRONLY | O_CREAT | O_TRUNC);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        if (fd >= 0) ::close(fd);
        OutputDebugStringA(("CopyHtml2Desktop: unable to write " + temp + "\n").c_str());
        return;
    }
    const bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
}

int LastFinishWritten() { return W().lastFinishWritten; }
int LastRestoreRead() { return W().lastRestoreRead; }

constexpr EntryPoints kTable = {
    &Open,
    &Finish,
    &Cancel,
    &Start,
    &StartName,
    &Insert,
    &Store,
    &End,
    &Restore,
    &GetInfosPVN,
    &CopyHtml2Desktop,
    &LastFinishWritten,
    &LastRestoreRead,
    &GetText,
    &Remove,
};

} // namespace

const EntryPoints* LoadReportWriter(const char* const* tags, int count) {
    Writer& w = W();
    if (w.tags.empty() && tags) {
        for (int i = 0; i < count; ++i)
            w.tags.emplace_back(tags[i] ? tags[i] : "");
    }
    ++w.loads;
    return &kTable;
}

void UnloadReportWriter() {
    Writer& w = W();
    if (w.loads == 0) return;
    if (--w.loads == 0) w.Drop();
}

int ReportWriterLoads() { return W().loads; }

} // namespace rt::report
