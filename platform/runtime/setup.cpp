#include "runtime/setup.h"

#include "runtime/paths.h"
#include "runtime/text.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// A line of the setup as the program's texts hold it (Windows-1252), and as the file wrote it.
struct SetupLine {
    std::string text;
    std::string written;
    // Whether the file wrote this line in UTF-8 (otherwise in Windows-1252).
    bool utf8 = false;
};

struct SetupCache {
    bool loaded = false;
    std::string root;
    struct timespec mtime {};
    off_t size = -1;
    std::vector<SetupLine> raw;
};

SetupCache& Cache() {
    static SetupCache cache;
    return cache;
}

bool g_foldersLoaded = false;

// Whether the bytes are UTF-8 throughout (shortest forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t more = 0;
        unsigned least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + more >= s.size()) return false;
        unsigned code = c & (0x3F >> more);
        for (size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

void EnsureLoaded() {
    SetupCache& c = Cache();
    const std::string root = rt::InstallRoot();
    const std::string real = rt::RealPath(rt::kSetupFileName);
    struct stat st {};
    bool exists = ::stat(real.c_str(), &st) == 0;
    off_t size = exists ? st.st_size : -1;
    if (c.loaded && c.root == root && c.size == size && c.mtime.tv_sec == st.st_mtim.tv_sec &&
        c.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return;
    c = SetupCache{};
    c.loaded = true;
    c.root = root;
    c.size = size;
    c.mtime = st.st_mtim;
    std::string content;
    if (!exists || !rt::ReadWholeFile(rt::kSetupFileName, content)) return;
    // Each line is read in the code page it was saved in: a line that is UTF-8 throughout (as the
    // editors of Linux write it, a byte-order mark first or not) is converted, and kept as written
    // beside the program's text for what Windows-1252 lacks; any other is Windows-1252 already. A
    // Windows-1252 text with letters outside ASCII is never UTF-8 in practice, so a file that an
    // editor saved in part in each reads whole.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        std::string line = content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? content.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = rt::Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
        const bool utf8 = IsUtf8(line);
        std::string text = utf8 ? rt::Utf8ToCp1252(line) : line;
        c.raw.push_back({std::move(text), std::move(line), utf8});
    }
}

// The line of a key as the callers write it ("ModeSIMU="); a key written without its "="
// matches the same line. Null when the setup has none.
const SetupLine* FindLine(const char* key) {
    if (!key || !*key) return nullptr;
    EnsureLoaded();
    std::string k = key;
    if (k.back() != '=') k += '=';
    for (const SetupLine& line : Cache().raw) {
        size_t eq = line.text.find('=');
        if (eq == std::string::npos) continue;
        if (rt::EqualNoCase(rt::Trim(line.text.substr(0, eq)) + "=", k)) return &line;
    }
    return nullptr;
}

// The value after the line's first "=", trimmed.
std::string ValueOf(const std::string& line) { return rt::Trim(line.substr(line.find('=') + 1)); }

bool Find(const char* key, std::string& value) {
    const SetupLine* line = FindLine(key);
    if (line) value = ValueOf(line->text);
    return line != nullptr;
}

} // namespace

void LoadSetupVar(const char* key, const char* defaultValue, std::string& value) {
    if (!Find(key, value)) value = defaultValue ? defaultValue : "";
}

void LoadSetupVar(const char* key, int defaultValue, int& value) {
    std::string text;
    if (!Find(key, text) || text.empty()) {
        value = defaultValue;
        return;
    }
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    value = end == text.c_str() ? defaultValue : static_cast<int>(v);
}

void LoadSetupPath(const char* key, const char* defaultValue, std::string& value) {
    LoadSetupVar(key, defaultValue, value);
}

std::string SetupValue(const char* key, const char* defaultValue) {
    std::string value;
    LoadSetupPath(key, defaultValue, value);
    return value;
}

std::string SetupValueUtf8(const char* key, const char* defaultValue) {
    const SetupLine* line = FindLine(key);
    if (!line) return rt::Cp1252ToUtf8(defaultValue ? defaultValue : "");
    return line->utf8 ? ValueOf(line->written) : rt::Cp1252ToUtf8(ValueOf(line->text));
}

std::string SetupFolder(const char* key, const char* defaultValue) {
    std::string folder = SetupValue(key, defaultValue);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

namespace rt {
void ReloadSetup() {
    Cache() = SetupCache{};
    g_foldersLoaded = false;
}
} // namespace rt

std::string Path_File::PATH_TEP;
std::string Path_File::PATH_MENU;
std::string Path_File::PATH_MORE;
std::string Path_File::PATH_SYMPTOME;
std::string Path_File::PATH_DEF;
std::string Path_File::PATH_NAME;
std::string Path_File::PATH_CDROM;
std::string Path_File::PATH_IMG;
std::string Path_File::PATH_ICON;
std::string Path_File::PATH_DICO;
std::string Path_File::PATH_EXEC;
std::string Path_File::PATH_CBDPARAM;
std::string Path_File::PATH_BD_MDIAG;
std::string Path_File::FILE_MENU_EMTREE_INTERNET;
std::string Path_File::FILE_VERSION_HD;
std::string Path_File::SEPARATOR_CALC;

Path_File::Path_File() {
    if (!g_foldersLoaded) LoadFolders();
}

void Path_File::LoadFolders() {
    g_foldersLoaded = true;
    LoadSetupPath("PATH_TEP=", "DATA\\TEP\\", PATH_TEP);
    LoadSetupPath("PATH_MENU=", "DATA\\MENU\\", PATH_MENU);
    LoadSetupPath("PATH_MORE=", "DATA\\MORE", PATH_MORE);
    LoadSetupPath("PATH_SYMPTOME=", "DATA\\SYMPTOME\\", PATH_SYMPTOME);
    LoadSetupPath("PATH_DEF=", "DATA\\DEF\\", PATH_DEF);
    LoadSetupPath("PATH_NAME=", "DATA\\NAME\\", PATH_NAME);
    LoadSetupPath("PATH_CDROM=", "CDROM\\", PATH_CDROM);
    LoadSetupPath("PATH_IMG=", "DATA\\IMG\\", PATH_IMG);
    LoadSetupPath("PATH_ICON=", "DATA\\ICON\\", PATH_ICON);
    LoadSetupPath("PATH_DICO=", "DICO\\", PATH_DICO);
    LoadSetupPath("PATH_EXEC=", "EXE\\", PATH_EXEC);
    LoadSetupPath("PATH_CBDPARAM=", "BASES\\", PATH_CBDPARAM);
    LoadSetupPath("PATH_BD_MDIAG=", "BASES\\MDIAG\\", PATH_BD_MDIAG);
    // The tree of F2 on a tree's screen: a tree of its own, never one of the diagnosis's roads.
    LoadSetupVar("FILE_MENU_EMTREE_INTERNET=", "menu0006", FILE_MENU_EMTREE_INTERNET);
    LoadSetupVar("FILE_VERSION_HD=", "VERSION.TXT", FILE_VERSION_HD);
    LoadSetupVar("SEPARATOR_CALC=", "__", SEPARATOR_CALC);
}

void PathBuilder::buildCDPath(std::string& path) {
    Path_File folders;
    std::string real;
    LoadSetupPath("PathCDROMReel=", "", real);
    if (real.empty() || Path_File::PATH_CDROM.empty()) return;
    if (rt::StartsWithNoCase(path, Path_File::PATH_CDROM)) path = real + path.substr(Path_File::PATH_CDROM.size());
}
