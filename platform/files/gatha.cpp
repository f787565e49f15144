/*
 * Keeps one list of files for the whole process: finding, adding and choosing files append to it,
 * and the sort, date, size and zip functions work on it. An index is a position, so sorting or
 * clearing the list changes what it refers to. The modification time used by the sort is taken
 * when an entry is added, while date, size and zip ask the disk again. Names go through ListPath
 * before a file is examined, because an entry may hold a Windows path or a real one. The XML
 * readers take a file name of their own and leave the list alone.
 */
#include "files/gatha.h"

#include "files/xpath.h"
#include "forms/selection.h"
#include "runtime/open_file.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xpath.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// One entry of the list. The file is reached through fullName; name only settles equal times in
// the sort.
struct Found {
    std::string fullName;
    std::string name;
    int64_t modified = 0; // nanoseconds
};

// The list is built on first use and lives until the process ends. References into it do not
// survive an addition, which may move the entries.
std::vector<Found>& List() {
    static std::vector<Found> files;
    return files;
}

// Follows symbolic links. On false, `regular` and `when` keep the values the caller gave them.
bool ModifiedTime(const std::string& winPath, bool& regular, int64_t& when) {
    struct stat st {};
    if (::stat(rt::files::ListPath(winPath).c_str(), &st) != 0) return false;
    regular = S_ISREG(st.st_mode);
    // Whole nanoseconds keep the order of two files written within the same second.
    when = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

void CGATHA32_clearFiles() { List().clear(); }

// Appends without emptying the list first, so several patterns can be gathered, and a file found
// twice is listed twice.
int CGATHA32_find(const std::string& pattern) {
    const size_t cut = pattern.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
    const std::string mask = rt::Lower(cut == std::string::npos ? pattern : pattern.substr(cut + 1));
    if (mask.empty()) return 0;
    int added = 0;
    for (const std::string& name : rt::ListFolder(folder.empty() ? "." : folder)) {
        // Both sides are lowered, which makes the match ignore case. FNM_PERIOD keeps a leading
        // dot out of reach of wildcards: "*" does not match ".x", but ".*" does.
        if (::fnmatch(mask.c_str(), rt::Lower(name).c_str(), FNM_PERIOD) != 0) continue;
        Found f;
        f.name = name;
        f.fullName = folder.empty() ? name : folder + "\\" + name;
        bool regular = false;
        // A folder whose name matches, or a file gone since the listing, is skipped and not
        // counted.
        if (!ModifiedTime(f.fullName, regular, f.modified) || !regular) continue;
        List().push_back(std::move(f));
        ++added;
    }
    return added;
}

int CGATHA32_getNbFiles() { return static_cast<int>(List().size()); }

void CGATHA32_UnChronoSort() {
    std::stable_sort(List().begin(), List().end(), [](const Found& a, const Found& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        // The names break ties in descending order too: for equal times, "b.xml" comes before
        // "a.xml".
        return a.name > b.name;
    });
}

std::string CGATHA32_getFullName(int index) {
    if (index < 0 || index >= CGATHA32_getNbFiles()) return {};
    return List()[static_cast<size_t>(index)].fullName;
}

int CGATHA32_copy(const std::string& source, const std::string& target) {
    std::string content;
    // The whole content is read before the target is touched, so a source that cannot be read
    // leaves the target as it was.
    if (source.empty() || target.empty() || !rt::ReadWholeFile(source, content)) return 0;
    return rt::WriteFileAtomic(target, content) ? 1 : 0;
}

namespace rt::files {

std::string ListPath(const std::string& fullName) {
    struct stat st {};
    // A path starting with '/' is taken as real only if it exists; otherwise the path layer
    // translates it like any Windows path.
    if (!fullName.empty() && fullName[0] == '/' && ::stat(fullName.c_str(), &st) == 0) return fullName;
    return rt::RealPath(fullName);
}

// The result has one name per input, in the same order; CGATHA32_zipFile relies on this to pair
// them by index.
std::vector<std::string> ZipEntryNames(const std::vector<std::string>& fullNames) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& full : fullNames) {
        std::string base = full;
        if (const size_t cut = base.find_last_of("\\/"); cut != std::string::npos) base.erase(0, cut + 1);
        // Handles a drive without a separator: "C:a.xml" becomes "a.xml".
        if (const size_t colon = base.find_last_of(':'); colon != std::string::npos) base.erase(0, colon + 1);
        if (!rt::IsSafeName(base)) base = "fichier";
        std::string name = base;
        const size_t dot = base.find_last_of('.');
        // A dot in first place starts no extension: ".cfg" is all stem, and its double becomes
        // ".cfg (2)".
        const std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
        const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
        // Counting restarts at 2 for each file and goes on until a name is free. "a.xml", "A.XML"
        // and "a.xml" give "a.xml", "A (2).XML" and "a (3).xml", as "a (2).xml" is taken in lower
        // case.
        for (int n = 2; taken.count(rt::Lower(name)); ++n)
            name = stem + " (" + std::to_string(n) + ")" + ext;
        taken.insert(rt::Lower(name));
        names.push_back(name);
    }
    return names;
}

} // namespace rt::files

int CGATHA32_add(const std::string& fullName) {
    Found f;
    f.fullName = fullName;
    const size_t cut = fullName.find_last_of("\\/");
    f.name = cut == std::string::npos ? fullName : fullName.substr(cut + 1);
    bool regular = false;
    // The result is ignored on purpose: a missing file is still added, with time 0, and so sorts
    // after files dated later than 1970.
    ModifiedTime(fullName, regular, f.modified);
    List().push_back(std::move(f));
    return CGATHA32_getNbFiles();
}

std::string CGATHA32_getDate(int index) {
    if (index < 0 || index >= CGATHA32_getNbFiles()) return {};
    struct stat st {};
    if (::stat(rt::files::ListPath(List()[static_cast<size_t>(index)].fullName).c_str(), &st) != 0) return {};
    std::tm tm{};
    const std::time_t t = st.st_mtim.tv_sec;
    localtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min);
    return text;
}

// A folder or a device also answers -1, as only regular files have a size here.
long CGATHA32_getSize(int index) {
    if (index < 0 || index >= CGATHA32_getNbFiles()) return -1;
    struct stat st {};
    if (::stat(rt::files::ListPath(List()[static_cast<size_t>(index)].fullName).c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long>(st.st_size);
}

namespace {

// The end record of a zip without entries (libzip writes no file for an empty archive).
bool WriteEmptyZip(const std::string& realPath) {
    // The signature is followed by zeros: no entries, no directory and no comment. The unnamed
    // bytes of the array are zero by initialization.
    static const unsigned char kEnd[22] = {'P', 'K', 5, 6};
    const int fd = rt::OpenRegularRealFile(realPath, O_WRONLY | O_CREAT | O_TRUNC);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        // fdopen does not close the descriptor when it fails, so it is closed here.
        if (fd >= 0) ::close(fd);
        return false;
    }
    const bool ok = std::fwrite(kEnd, 1, sizeof kEnd, f) == sizeof kEnd;
    // fclose comes first so that the stream is closed even after a short write. Its result counts
    // as well, since buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int CGATHA32_zipFile(const std::string& zipName) {
    if (zipName.empty()) return 0;
    std::vector<std::string> files;
    // Files that are gone or not regular are dropped before the entry names are made, so they
    // neither use up a name nor make the zip fail.
    for (const Found& f : List()) {
        struct stat st {};
        if (::stat(rt::files::ListPath(f.fullName).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            files.push_back(f.fullName);
    }
    const std::vector<std::string> entries = rt::files::ZipEntryNames(files);
    const std::string target = rt::RealPath(zipName);
    // Being in the target's folder keeps the rename on one file system, where it replaces the
    // target in one step. The process id keeps two processes zipping to the same target apart.
    const std::string temporary = target + ".part" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    bool ok = true;
    if (files.empty()) {
        ok = WriteEmptyZip(temporary);
    } else {
        int error = 0;
        zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) return 0;
        for (size_t i = 0; ok && i < files.size(); ++i) {
            // Each file opened here, where a pipe or a device among them is refused at once.
            std::FILE* in = rt::OpenFile(rt::files::ListPath(files[i]), "rb");
            // Once made, the source owns the open file; until then it has to be closed here.
            // Length 0 from start 0 means the whole file.
            zip_source_t* source = in ? zip_source_filep(archive, in, 0, 0) : nullptr;
            if (in && !source) std::fclose(in);
            const std::string entry = rt::Cp1252ToUtf8(entries[i]);
            if (!source || zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
                // A successful zip_file_add hands the source to the archive. After a failure it
                // still belongs to this code, and freeing it also closes its file.
                if (source) zip_source_free(source);
                ok = false;
            }
        }
        // After a failed addition the archive is dropped without being written.
        if (!ok) {
            zip_discard(archive);
        } else if (zip_close(archive) != 0) {
            zip_discard(archive);
            ok = false;
        }
    }
    // The former zip is replaced only at this point; every earlier failure leaves it in place.
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return 1;
    ::unlink(temporary.c_str());
    return 0;
}

namespace {

struct XmlDocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct XPathContextDeleter {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct XPathObjectDeleter {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};

} // namespace

std::string CGATHA32_XPathGetString(const std::string& file, const std::string& xpath, int size) {
    std::string content;
    // A size of 1 or less leaves no room for text beside the terminating byte that callers count
    // in it.
    if (size <= 1 || !rt::files::ReadXPathFile(rt::files::ListPath(file), content)) return {};
    // The document is declared before the context and the result, so it is freed after them; both
    // refer to its nodes.
    std::unique_ptr<xmlDoc, XmlDocDeleter> doc(
        xmlReadMemory(content.data(), static_cast<int>(content.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    if (!doc) return {};
    std::unique_ptr<xmlXPathContext, XPathContextDeleter> context(xmlXPathNewContext(doc.get()));
    if (!context) return {};
    std::unique_ptr<xmlXPathObject, XPathObjectDeleter> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()));
    if (!result) return {};
    std::string text;
    if (result->type == XPATH_NODESET) {
        // When the path selects several nodes, only the first of the set is used.
        if (result->nodesetval && result->nodesetval->nodeNr > 0) {
            xmlChar* value = xmlNodeGetContent(result->nodesetval->nodeTab[0]);
            if (value) {
                text = reinterpret_cast<const char*>(value);
                xmlFree(value);
            }
        }
    } else {
        // Numbers, strings and booleans take XPath's own text form: count(//a) over three elements
        // gives "3".
        xmlChar* value = xmlXPathCastToString(result.get());
        if (value) {
            text = reinterpret_cast<const char*>(value);
            xmlFree(value);
        }
    }
    // Cutting comes after the conversion, so the limit counts Windows-1252 bytes and no character
    // is split: size 260 keeps at most 259.
    text = rt::Utf8ToCp1252(text);
    if (text.size() > static_cast<size_t>(size - 1)) text.resize(static_cast<size_t>(size - 1));
    return text;
}

namespace {
struct ReaderDeleter {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
// The head of a file that may hold its header: past it, the header is not there.
constexpr long kHeadBytes = 1 << 20;
} // namespace

std::vector<std::string> CGATHA32_HeaderAttributes(const std::string& file, const std::string& root,
                                                   const std::string& element, const std::vector<std::string>& names,
                                                   int size) {
    std::vector<std::string> values(names.size());
    if (size <= 1) return values;
    // Declared before the reader, so it is closed after the reader is freed. The reader gets no
    // close callback and leaves the file to this pointer.
    std::unique_ptr<std::FILE, FileCloser> in(rt::OpenFile(rt::files::ListPath(file), "rb"));
    if (!in) return values;
    std::unique_ptr<xmlTextReader, ReaderDeleter> reader(xmlReaderForIO(
        [](void* context, char* buffer, int len) -> int {
            auto* f = static_cast<std::FILE*>(context);
            const size_t n = std::fread(buffer, 1, static_cast<size_t>(len), f);
            // -1 tells the parser of a read error; 0 would pass for a normal end of file.
            return n == 0 && std::ferror(f) ? -1 : static_cast<int>(n);
        },
        nullptr, in.get(), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    if (!reader) return values;
    // The reader moves node by node and stops on malformed XML as well as at the end; the values
    // then stay empty.
    while (xmlTextReaderRead(reader.get()) == 1) {
        // Bounds the search when the element is missing, so a long file is not read to its end for
        // nothing.
        if (xmlTextReaderByteConsumed(reader.get()) > kHeadBytes) break;
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        const int depth = xmlTextReaderDepth(reader.get());
        const char* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader.get()));
        // The root is at depth 0. If it has another name the search ends; if it fits, its direct
        // children follow at depth 1, the only depth accepted below.
        if (depth == 0) {
            if (!name || root != name) break;
            continue;
        }
        if (depth != 1 || !name || element != name) continue;
        for (size_t i = 0; i < names.size(); ++i) {
            xmlChar* value =
                xmlTextReaderGetAttribute(reader.get(), reinterpret_cast<const xmlChar*>(names[i].c_str()));
            // An absent attribute leaves its place empty, so values[i] still answers names[i].
            if (!value) continue;
            std::string text = rt::Utf8ToCp1252(reinterpret_cast<const char*>(value));
            xmlFree(value);
            if (text.size() > static_cast<size_t>(size - 1)) text.resize(static_cast<size_t>(size - 1));
            values[i] = std::move(text);
        }
        // Only the first matching element counts, even if it lacks some of the attributes.
        break;
    }
    return values;
}

// ---------------------------------------------------------------- the file chooser
// A list of the folders and files of one folder at a time, over real paths, starting at the
// user's home folder.

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name; // as the system spells it
    bool folder = false;
};

// The folders (first) and files of a folder, each group in name order; hidden names are left out.
std::vector<Entry> Entries(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    // Errors go to ec, not to an exception; an unreadable folder is shown as empty, and ".." still
    // leads out of it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code kind;
        const bool isFolder = it->is_directory(kind);
        if (!isFolder && !it->is_regular_file(kind)) continue;
        entries.push_back({name, isFolder});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return a.name < b.name;
    });
    return entries;
}

fs::path StartFolder() {
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (home && *home && fs::is_directory(home, ec)) return fs::path(home);
    return fs::current_path(ec);
}

} // namespace

int CGATHA32_explorer(int, int) {
    fs::path folder = StartFolder();
    for (;;) {
        const std::vector<Entry> entries = Entries(folder);
        // Keeps ".." off the root's list, as the root is its own parent.
        const bool hasParent = folder.has_parent_path() && folder != folder.root_path();
        auto* list = new TT2KSelectionWindow(nullptr, rt::Utf8ToCp1252(folder.string()), "");
        // Tells after the wait whether the window still exists; it must be checked before each use
        // of the pointer from then on.
        auto life = list->LifeToken();
        if (!list->Create()) {
            delete list;
            return 0;
        }
        if (hasParent) list->AddString("..");
        for (const Entry& e : entries)
            list->AddString(rt::Utf8ToCp1252(e.folder ? "[" + e.name + "]" : e.name));
        list->SetSelIndex(0);
        list->ShowWindow(SW_SHOW);
        list->UpdateWindow();
        rt::win::WaitFor how;
        how.label = "file chooser";
        const int key = list->WaitKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)}, std::move(how));
        const int chosen = *life && key == T2K_KEY_ENTER ? list->GetSelIndex() : -1;
        if (*life) delete list;
        if (chosen < 0) return 0;
        if (hasParent && chosen == 0) {
            folder = folder.parent_path();
            continue;
        }
        // Rows count from "..", when present: row 1 is then entries[0].
        const size_t index = static_cast<size_t>(chosen - (hasParent ? 1 : 0));
        if (index >= entries.size()) return 0;
        const fs::path picked = folder / entries[index].name;
        if (entries[index].folder) {
            folder = picked;
            continue;
        }
        // The real path is stored as it is; ListPath recognizes it later by its leading '/' and
        // its existence.
        CGATHA32_add(picked.string());
        return 1;
    }
}
