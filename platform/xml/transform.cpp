/*
 * Parses XML held in memory or in a file, picks a style sheet for it and writes the page libxslt
 * makes of it. TransformFile runs the whole chain: ParseFile reads the bytes, ParseBytes builds
 * the tree, ChooseStyleSheet names the sheet and RunStyleSheet applies it and saves the page.
 * During a run, the XPath function PhraseFunction reaches the caller's lookup and the list of
 * phrases through a PhraseState hung on the transformation context. The failures along the way
 * come back as false with a text in `error`.
 */
#include "xml/transform.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <set>

namespace xmlconv {

namespace {

// What the libraries complain about goes to the debug stream, never to the terminal.
void QuietError(void*, const char* format, ...) {
    // Leaves before the arguments are formatted when nobody reads the stream.
    if (!DebugStream::IsActive()) return;
    va_list args;
    va_start(args, format);
    DebugStream::acqFlux("xml").FormatV(format, args);
    va_end(args);
}

void QuietStructuredError(void*, xmlErrorPtr error) {
    if (error && error->message && DebugStream::IsActive())
        DebugStream::acqFlux("xml") << "xml: " << error->message;
}

void InitLibraries() {
    // The initialiser of a local static runs once per process, even when several threads arrive
    // together, while the handlers below it are set again at each call.
    static const bool done = [] {
        xmlInitParser();
        xsltInit();
        return true;
    }();
    (void)done;
    // The handlers are per thread in libxml2: set them on every use.
    xmlSetGenericErrorFunc(nullptr, QuietError);
    xmlSetStructuredErrorFunc(nullptr, QuietStructuredError);
    xsltSetGenericErrorFunc(nullptr, QuietError);
}

// Outside XML: no network, no DTD, no entity substitution (external entities stay unread).
constexpr int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING;

std::string ToText(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// The library keeps its last error until it is reset, which is why ParseBytes resets it before
// parsing; `fallback` serves when no error is recorded.
std::string LastErrorText(const char* fallback) {
    const xmlError* e = xmlGetLastError();
    if (e && e->message) return rt::TrimAll(e->message);
    return fallback;
}

// A pseudo-attribute of a processing instruction ("href" of href="x.xsl" or href='x.xsl').
std::string PseudoAttribute(const std::string& content, const std::string& name) {
    // Looks for the name, then checks what surrounds it. In xhref="a" href="b.xsl" the first hit
    // follows an 'x' and is passed over; the second follows a space and gives "b.xsl".
    size_t pos = 0;
    while ((pos = content.find(name, pos)) != std::string::npos) {
        const bool startOk = pos == 0 || content[pos - 1] == ' ' || content[pos - 1] == '\t' ||
                             content[pos - 1] == '\n' || content[pos - 1] == '\r';
        size_t i = pos + name.size();
        // Moved on before any `continue`, so the next search starts behind this hit and the loop
        // comes to an end.
        pos = i;
        if (!startOk) continue;
        while (i < content.size() && (content[i] == ' ' || content[i] == '\t')) ++i;
        if (i >= content.size() || content[i] != '=') continue;
        ++i;
        while (i < content.size() && (content[i] == ' ' || content[i] == '\t')) ++i;
        if (i >= content.size() || (content[i] != '"' && content[i] != '\'')) continue;
        const char quote = content[i++];
        size_t end = content.find(quote, i);
        // An opening quote without its closing one ends the search with an empty value.
        if (end == std::string::npos) return {};
        return content.substr(i, end - i);
    }
    return {};
}

// The path of `name` in `folder` when it is a plain file name of an existing file there.
bool SheetInFolder(const std::string& folder, const std::string& name, std::string& path) {
    std::string candidate;
    if (!rt::SafeAppend(candidate, folder, name, true)) return false;
    if (!rt::FileExists(candidate)) return false;
    // Written only on success, so a refused candidate leaves the caller's path as it was.
    path = candidate;
    return true;
}

// These deleters let unique_ptr release the libraries' objects with the libraries' own functions,
// on early returns as well.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct SheetDeleter {
    void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct ContextDeleter {
    void operator()(xsltTransformContext* c) const { xsltFreeTransformContext(c); }
};
struct SecurityDeleter {
    void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};

// What rz:phrase needs during one run.
struct PhraseState {
    // Borrowed, like `phrases`: both point to objects that RunStyleSheet keeps alive until the
    // transformation has ended.
    const CSentenceExpander::PhraseLookup* lookup = nullptr;
    std::vector<ExpandedPhrase>* phrases = nullptr;
    // Dictionary name in upper case and phrase number: "thesau" 82504 and "THESAU" 82504 count as
    // one phrase.
    std::set<std::pair<std::string, long>> seen;
};

// Follows the XPath calling convention: it takes its one argument off the evaluation stack and
// puts one string back. On an error it returns without a result, the error being recorded in
// `ctxt`.
void PhraseFunction(xmlXPathParserContextPtr ctxt, int nargs) {
    if (nargs != 1) {
        xmlXPathSetArityError(ctxt);
        return;
    }
    xmlChar* arg = xmlXPathPopString(ctxt);
    if (xmlXPathCheckError(ctxt)) {
        xmlFree(arg);
        return;
    }
    const std::string coded = rt::Utf8ToCp1252(ToText(arg));
    xmlFree(arg);
    xsltTransformContextPtr tctxt = xsltXPathGetTransformContext(ctxt);
    // RunStyleSheet puts the state there. Without it the result is an empty string, which is still
    // pushed because the expression expects a value.
    auto* state = tctxt ? static_cast<PhraseState*>(tctxt->_private) : nullptr;
    std::string text;
    if (state) {
        text = CSentenceExpander::Expand(coded, [state](const std::string& dico, long number, std::string& out) {
            // A phrase the lookup does not find is not recorded, and the expander learns of it by
            // the false.
            if (!(*state->lookup)(dico, number, out)) return false;
            if (state->seen.emplace(rt::Upper(dico), number).second)
                state->phrases->push_back(ExpandedPhrase{dico, number, out});
            return true;
        });
    }
    const std::string utf8 = rt::Cp1252ToUtf8(text);
    // The library copies the text, so `utf8` may go at the end of the function.
    valuePush(ctxt, xmlXPathNewString(reinterpret_cast<const xmlChar*>(utf8.c_str())));
}

// Our sheets come from our own folder; they are still read without network access.
xsltStylesheet* LoadSheet(const std::string& winPath, std::string& error) {
    std::string bytes;
    if (!rt::ReadWholeFile(winPath, bytes)) {
        error = "style sheet unreadable: " + winPath;
        return nullptr;
    }
    // Given to the parser as the document's address, so that a relative xsl:import or xsl:include
    // in the sheet resolves from the sheet's own folder.
    const std::string url = rt::RealPath(winPath);
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), url.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING);
    if (!doc) {
        error = "style sheet malformed: " + LastErrorText(winPath.c_str());
        return nullptr;
    }
    xsltStylesheet* sheet = xsltParseStylesheetDoc(doc);
    if (!sheet) {
        // The sheet takes over the document only when parsing succeeds; on a null result it is
        // still ours to free.
        xmlFreeDoc(doc);
        error = "style sheet invalid: " + winPath;
        return nullptr;
    }
    // libxslt can hand back a sheet and still have counted errors in it. Freeing the sheet frees
    // its document too, hence no xmlFreeDoc here.
    if (sheet->errors > 0) {
        xsltFreeStylesheet(sheet);
        error = "style sheet invalid: " + winPath;
        return nullptr;
    }
    // Every page is UTF-8, whatever the sheet declares.
    xmlFree(sheet->encoding);
    // A copy from the library's allocator, because xsltFreeStylesheet releases this name with
    // xmlFree.
    sheet->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    return sheet;
}

} // namespace

struct Document::Impl {
    std::unique_ptr<xmlDoc, DocDeleter> doc;
};

Document::Document() : impl(std::make_unique<Impl>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// A document that was moved from has a null `impl`, so both levels are tested.
bool Document::Loaded() const { return impl && impl->doc; }

std::string Document::ChooseStyleSheet(const std::string& folder) const {
    if (!Loaded()) return {};
    xmlDoc* doc = impl->doc.get();
    std::string path;
    // Walks the nodes beside the root element, so a processing instruction inside the root does
    // not count. One whose file is not found is passed over and the next is tried.
    for (xmlNode* n = doc->children; n; n = n->next) {
        if (n->type != XML_PI_NODE || !xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>("xml-stylesheet")))
            continue;
        const std::string href = rt::Utf8ToCp1252(PseudoAttribute(ToText(n->content), "href"));
        if (SheetInFolder(folder, href, path)) return path;
    }
    xmlXPathContext* xp = xmlXPathNewContext(doc);
    if (xp) {
        xmlXPathObject* found =
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>("//XML_InfosGenerales/typeFichier"), xp);
        std::string type;
        // The node set may be null when nothing matches; of several matches the first decides.
        if (found && found->nodesetval && found->nodesetval->nodeNr > 0) {
            xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[0]);
            // Trimmed, as the element may hold line ends around its value: "\n RAPPORT \n" gives
            // "RAPPORT", hence "RAPPORT.xsl".
            type = rt::TrimAll(rt::Utf8ToCp1252(ToText(content)));
            xmlFree(content);
        }
        xmlXPathFreeObject(found);
        xmlXPathFreeContext(xp);
        if (!type.empty() && SheetInFolder(folder, type + ".xsl", path)) return path;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (root && SheetInFolder(folder, rt::Utf8ToCp1252(ToText(root->name)) + ".xsl", path)) return path;
    return {};
}

// With 40000000 bytes and the bound of 32 << 20, the text ends "40000000 bytes, at most 33554432".
std::string TooLarge(const std::string& what, unsigned long long size) {
    return what + " too large to convert: " + std::to_string(size) + " bytes, at most " +
           std::to_string(kMaxXmlBytes);
}

bool ParseBytes(const std::string& bytes, Document& doc, std::string& error) {
    InitLibraries();
    // A new holder drops the former tree first, so after a failure `doc` reads as not loaded. It
    // also makes a document that was moved from usable again.
    doc.impl = std::make_unique<Document::Impl>();
    // The bound also keeps the size within the int that xmlReadMemory takes.
    if (bytes.size() > kMaxXmlBytes) {
        error = TooLarge("XML", bytes.size());
        return false;
    }
    xmlResetLastError();
    xmlDoc* d = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "report.xml", nullptr, kSafeParseOptions);
    if (!d) {
        error = "malformed XML: " + LastErrorText("unknown error");
        return false;
    }
    if (!xmlDocGetRootElement(d)) {
        // Not yet owned by `doc`, so it is freed by hand.
        xmlFreeDoc(d);
        error = "XML without root element";
        return false;
    }
    doc.impl->doc.reset(d);
    return true;
}

bool ParseFile(const std::string& path, Document& doc, std::string& error) {
    std::string bytes;
    // A file past the bound is not read at all.
    if (!rt::ReadWholeFile(path, bytes, kMaxXmlBytes)) {
        // Empties the document as ParseBytes does, which this path does not reach.
        doc.impl = std::make_unique<Document::Impl>();
        struct stat st {};
        // The size is asked only to choose the message: a regular file over the bound is named too
        // large, anything else unreadable.
        if (::stat(rt::RealPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<unsigned long long>(st.st_size) > kMaxXmlBytes)
            error = TooLarge("XML file " + path, static_cast<unsigned long long>(st.st_size));
        else
            error = "XML file unreadable: " + path;
        return false;
    }
    return ParseBytes(bytes, doc, error);
}

bool RunStyleSheet(const Document& doc, const StyleSheetRun& run, RunResult& result) {
    InitLibraries();
    // A result used for a second run starts without the phrases of the first. `error` is written
    // on failure only, so it means something only after a false.
    result.phrases.clear();
    if (!doc.Loaded()) {
        result.error = "no document";
        return false;
    }
    if (run.outputPath.empty()) {
        result.error = "no output file";
        return false;
    }
    std::unique_ptr<xsltStylesheet, SheetDeleter> sheet(LoadSheet(run.sheetPath, result.error));
    if (!sheet) return false;

    // Declared after the sheet and so destroyed before it: the context refers to the sheet.
    std::unique_ptr<xsltTransformContext, ContextDeleter> ctxt(xsltNewTransformContext(sheet.get(), doc.impl->doc.get()));
    std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> security(xsltNewSecurityPrefs());
    if (!ctxt || !security) {
        result.error = "out of memory";
        return false;
    }
    // Reading files is not in the list, so a sheet can still open local ones through document(),
    // under the parse options set below.
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(security.get(), option, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(security.get(), ctxt.get());
    // Documents read by document() get the same safe parse.
    xsltSetCtxtParseOptions(ctxt.get(), kSafeParseOptions);

    // Lives as long as the function, because the state keeps its address.
    const CSentenceExpander::PhraseLookup programDictionaries = [](const std::string& d, long n, std::string& t) {
        return rt::FindPhrase(d, n, t);
    };
    PhraseState state;
    state.lookup = run.lookup ? &run.lookup : &programDictionaries;
    state.phrases = &result.phrases;
    // The field libxslt leaves to the application; PhraseFunction finds the state there.
    ctxt->_private = &state;
    xsltRegisterExtFunction(ctxt.get(), reinterpret_cast<const xmlChar*>("phrase"),
                            reinterpret_cast<const xmlChar*>(kPhraseNamespace), PhraseFunction);

    // Parameters as literal strings (libxslt keeps pointers to the texts until the run ends).
    std::vector<std::string> texts;
    texts.reserve(run.params.size() * 2);
    for (const auto& [name, value] : run.params) {
        texts.push_back(name);
        texts.push_back(rt::Cp1252ToUtf8(value));
    }
    // A loop of its own, run once the vector is complete: adding a string could move the others
    // and spoil pointers already handed over. Two parameters make four texts, taken at i = 0 and i
    // = 2. The quoting call takes a value literally, so apostrophes and quotes in it need no care.
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        xsltQuoteOneUserParam(ctxt.get(), reinterpret_cast<const xmlChar*>(texts[i].c_str()),
                              reinterpret_cast<const xmlChar*>(texts[i + 1].c_str()));

    std::unique_ptr<xmlDoc, DocDeleter> page(
        xsltApplyStylesheetUser(sheet.get(), doc.impl->doc.get(), nullptr, nullptr, nullptr, ctxt.get()));
    // A sheet that stops itself with xsl:message terminate="yes" can still leave a partial page,
    // so the state is tested besides the pointer.
    const bool stopped = ctxt->state != XSLT_STATE_OK;
    ctxt->_private = nullptr;
    if (!page || stopped) {
        result.error = "transformation failed: " + run.sheetPath;
        return false;
    }
    xmlChar* bytes = nullptr;
    int length = 0;
    // Serialises by the sheet's xsl:output, with the encoding LoadSheet set.
    if (xsltSaveResultToString(&bytes, &length, page.get(), sheet.get()) != 0) {
        xmlFree(bytes);
        result.error = "page not serialised";
        return false;
    }
    // A page without content comes back as a null pointer and is written as an empty file.
    const std::string content(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? static_cast<size_t>(length) : 0);
    xmlFree(bytes);
    if (!rt::WriteFileAtomic(run.outputPath, content)) {
        result.error = "page not written: " + run.outputPath;
        return false;
    }
    return true;
}

bool TransformFile(const std::string& xmlPath, const std::string& sheetFolder, StyleSheetRun run,
                   RunResult& result) {
    Document doc;
    if (!ParseFile(xmlPath, doc, result.error)) return false;
    // Replaces whatever sheet path the caller had put in, which is why `run` is taken by value.
    run.sheetPath = doc.ChooseStyleSheet(sheetFolder);
    if (run.sheetPath.empty()) {
        result.error = "no style sheet for " + xmlPath;
        return false;
    }
    return RunStyleSheet(doc, run, result);
}

} // namespace xmlconv
