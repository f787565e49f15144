/*
 * Answers XPath queries on tree files that are read with an HTML parser. Each query reads and
 * parses the file anew, after its "param" elements are renamed, and the path is rewritten to fit
 * the parsed names. _CGATHA32_XPathSetNode keeps a file and a path as the current node; a later
 * path starting with "/par" is joined to it, so the node must be set first, for the same file. The
 * list of files found is separate from this state.
 */
#include "files/xpath.h"

#include "runtime/debug.h"
#include "runtime/paths.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string>& FichiersTrouves() {
    static std::vector<std::string> fichiers;
    return fichiers;
}

// The file and path of the current node: the node is found again on each read, so that no
// document stays open between two calls.
struct NoeudCourant {
    std::string chemin;
    std::string xpath;
};
NoeudCourant& Courant() {
    static NoeudCourant courant;
    return courant;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct ContextDeleter {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct ObjectDeleter {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};

// HTML makes "param" an empty element, which would leave its text outside it: the tree's "param"
// elements are read under a name of their own.
constexpr const char* kParam = "rzparam";

// Renames opening and closing tags alike, in any case of letters, and copies all else unchanged:
// "<PARAM a='1'>x</param>" becomes "<rzparam a='1'>x</rzparam>".
std::string RenommerParam(const std::string& contenu) {
    std::string out;
    out.reserve(contenu.size());
    for (size_t i = 0; i < contenu.size(); ++i) {
        if (contenu[i] == '<') {
            size_t j = i + 1;
            bool fin = j < contenu.size() && contenu[j] == '/';
            if (fin) ++j;
            // The character after the name must end it, so "<params>" is left alone. j never
            // passes the end of the text, so the subtraction cannot wrap.
            if (contenu.size() - j >= 5 && strncasecmp(contenu.c_str() + j, "param", 5) == 0 &&
                (j + 5 == contenu.size() || contenu[j + 5] == '>' || contenu[j + 5] == ' ' || contenu[j + 5] == '\t' ||
                 contenu[j + 5] == '\r' || contenu[j + 5] == '\n' || contenu[j + 5] == '/')) {
                out += fin ? "</" : "<";
                out += kParam;
                // Leaves i on the last letter of "param"; the loop's increment then moves to what
                // follows.
                i = j + 4;
                continue;
            }
        }
        out += contenu[i];
    }
    return out;
}

// Element names are lower case once parsed: the path is too, but for its string literals; and
// its "param" steps take the name the elements were read under.
std::string Expression(const std::string& xpath) {
    std::string out;
    // The quote that opened the current literal, or 0 outside one. Only the same character closes
    // it, so an apostrophe within double quotes is plain text.
    char quote = 0;
    for (char c : xpath) {
        if (quote) {
            if (c == quote) quote = 0;
            out += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += c;
        } else {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    std::string result;
    char q = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        if (q) {
            if (c == q) q = 0;
        } else if (c == '"' || c == '\'') {
            q = c;
        } else if (c == '/' && out.compare(i + 1, 5, "param") == 0 &&
                   (i + 6 == out.size() || out[i + 6] == '/' || out[i + 6] == ')' || out[i + 6] == '[')) {
            result += "/";
            result += kParam;
            i += 5;
            continue;
        }
        result += c;
    }
    return result;
}

std::unique_ptr<xmlDoc, DocDeleter> Lire(const std::string& chemin) {
    std::string contenu;
    if (!rt::files::ReadXPathFile(chemin, contenu)) return nullptr;
    contenu = RenommerParam(contenu);
    // NOIMPLIED keeps the parser from adding html and body elements, which would shift paths
    // written from the tree's own root. RECOVER still yields a document from imperfect markup.
    const int options = HTML_PARSE_NOIMPLIED | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_RECOVER | HTML_PARSE_NOBLANKS;
    return std::unique_ptr<xmlDoc, DocDeleter>(
        htmlReadMemory(contenu.data(), static_cast<int>(contenu.size()), nullptr, "windows-1252", options));
}

std::unique_ptr<xmlXPathObject, ObjectDeleter> Evaluer(xmlXPathContext* ctx, const std::string& xpath) {
    return std::unique_ptr<xmlXPathObject, ObjectDeleter>(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(Expression(xpath).c_str()), ctx));
}

// The text of a node's content, back in Windows-1252 (the parser keeps UTF-8).
std::string Texte(xmlNode* node) {
    // The content is a copy owned by the caller and must be released with xmlFree.
    xmlChar* c = xmlNodeGetContent(node);
    if (!c) return {};
    std::string utf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Joins 5 bits of the first byte and 6 of the second: C3 A9 gives 3 * 64 + 41 = 233,
            // the single byte E9.
            unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            out += cp < 0x100 ? static_cast<char>(cp) : '?';
            ++i;
        } else {
            out += '?';
            // Skips the continuation bytes, so a longer character gives one '?' and not one per
            // byte.
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

// Rewrites a "/par..." path to address it from the current node.
std::string Relatif(const std::string& xpath) {
    const std::string& base = Courant().xpath;
    // "count(/par/...)" and "/par/..." become "count((base)/...)" and "(base)/...".
    auto remplacer = [&](const std::string& p) { return "(" + base + ")" + p.substr(4); };
    if (xpath.rfind("/par", 0) == 0) return remplacer(xpath);
    if (xpath.rfind("count(/par", 0) == 0) return "count(" + remplacer(xpath.substr(6));
    return xpath;
}

} // namespace

namespace rt::files {

bool ReadXPathFile(const std::string& path, std::string& content) {
    if (rt::ReadWholeFile(path, content, kMaxXPathFileBytes)) return true;
    // Looks again only to log a refusal for size; other failures return false without a message.
    struct stat st {};
    if (::stat(rt::RealPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<unsigned long long>(st.st_size) > kMaxXPathFileBytes)
        DebugStream::acqFlux("files") << "XPath: " << path
                                      << " refused: " << static_cast<unsigned long long>(st.st_size)
                                      << " bytes, at most " << kMaxXPathFileBytes << "\n";
    return false;
}

} // namespace rt::files

void _CGATHA32_clearFiles() { FichiersTrouves().clear(); }

// Takes one exact path, not a pattern. The same path given twice is listed twice.
int _CGATHA32_find(const std::string& chemin) {
    if (chemin.empty() || !rt::FileExists(chemin)) return 0;
    FichiersTrouves().push_back(chemin);
    return 1;
}

int _CGATHA32_getNbFiles() { return static_cast<int>(FichiersTrouves().size()); }

int _CGATHA32_XPathSetNode(const std::string& chemin, const std::string& xpath) {
    // Cleared first, so that a failure leaves no current node rather than the former one.
    Courant() = NoeudCourant{};
    auto doc = Lire(chemin);
    if (!doc) return 0;
    std::unique_ptr<xmlXPathContext, ContextDeleter> ctx(xmlXPathNewContext(doc.get()));
    if (!ctx) return 0;
    auto obj = Evaluer(ctx.get(), xpath);
    if (!obj || obj->type != XPATH_NODESET || !obj->nodesetval || obj->nodesetval->nodeNr == 0) return 0;
    Courant() = NoeudCourant{chemin, xpath};
    return 1;
}

std::string _CGATHA32_XPathGetString(const std::string& chemin, const std::string& xpath) {
    std::string expression = xpath;
    if (xpath.rfind("/par", 0) == 0 || xpath.rfind("count(/par", 0) == 0) {
        // A relative path has no meaning without a node set in this very file.
        if (Courant().chemin != chemin || Courant().xpath.empty()) return {};
        expression = Relatif(xpath);
    }
    // The order of declaration matters: result, context and document are released in that order,
    // and the first two refer to the document.
    auto doc = Lire(chemin);
    if (!doc) return {};
    std::unique_ptr<xmlXPathContext, ContextDeleter> ctx(xmlXPathNewContext(doc.get()));
    if (!ctx) return {};
    auto obj = Evaluer(ctx.get(), expression);
    if (!obj) return {};
    switch (obj->type) {
    case XPATH_NODESET:
        if (!obj->nodesetval || obj->nodesetval->nodeNr == 0) return {};
        return Texte(obj->nodesetval->nodeTab[0]);
    case XPATH_NUMBER: {
        // NaN, such as number() of a text that is not a number, reads as nothing found.
        if (std::isnan(obj->floatval)) return {};
        char buffer[32];
        // Rounded to a whole number: 2.6 gives "3".
        std::snprintf(buffer, sizeof buffer, "%.0f", obj->floatval);
        return buffer;
    }
    case XPATH_STRING:
        return obj->stringval ? reinterpret_cast<const char*>(obj->stringval) : "";
    case XPATH_BOOLEAN:
        return obj->boolval ? "1" : "0";
    default:
        return {};
    }
}
