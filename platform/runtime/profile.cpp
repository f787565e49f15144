#include "runtime/profile.h"

#include "runtime/paths.h"
#include "runtime/text.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

struct Line {
    std::string text;       // without its end
    std::string section;    // set for a section header
    std::string key, value; // set for a key line
    bool isSection = false;
    bool isKey = false;
};

std::vector<Line> Parse(const std::string& content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        std::string text = content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? content.size() : end + 1;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Line line;
        line.text = text;
        std::string t = rt::Trim(text);
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            line.isSection = true;
            line.section = rt::Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (!t.empty() && t[0] != ';') {
            size_t eq = t.find('=');
            if (eq != std::string::npos) {
                line.isKey = true;
                line.key = rt::Trim(t.substr(0, eq));
                line.value = rt::Trim(t.substr(eq + 1));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

using Lines = std::vector<Line>;

// A profile file of ours holds a few kilobytes; a larger one is not one of ours and is not read.
constexpr size_t kProfileLimit = size_t{1} << 20;

// The parsed files, kept while the file stays as it was: a lookup re-reads a file only when it
// changed. The key is the inode's change time, which every write, rename, re-creation and time
// stamp change moves and which nothing can set back, with the file's identity, size and
// modification time. Time stamps move in steps of the kernel's clock tick, so a file changed
// within the last seconds may change again under the same stamps: it is not kept until it has
// settled.
struct FileKey {
    struct timespec ctime {};
    struct timespec mtime {};
    off_t size = 0;
    ino_t inode = 0;
    dev_t device = 0;

    static FileKey Of(const struct stat& st) {
        FileKey k;
        k.ctime = st.st_ctim;
        k.mtime = st.st_mtim;
        k.size = st.st_size;
        k.inode = st.st_ino;
        k.device = st.st_dev;
        return k;
    }
    bool operator==(const FileKey& o) const {
        return ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && size == o.size && inode == o.inode && device == o.device;
    }
};
struct Cached {
    FileKey key;
    std::shared_ptr<const Lines> lines;
};
std::mutex g_cacheLock;
std::map<std::string, Cached> g_cache;
constexpr size_t kCacheFiles = 64;

bool Settled(const struct stat& st) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto age = [&](const struct timespec& t) {
        return now - (std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    };
    return age(st.st_ctim) > std::chrono::seconds(2) && age(st.st_mtim) > std::chrono::seconds(2);
}

void Forget(const std::string& realPath) {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    g_cache.erase(realPath);
}

// The lines of the file; empty when it is missing or cannot be read.
std::shared_ptr<const Lines> Load(const char* fileName) {
    static const auto kNone = std::make_shared<const Lines>();
    if (!fileName || !*fileName) return kNone;
    const std::string real = rt::RealPath(fileName);
    struct stat before {};
    if (::stat(real.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return kNone;
    const FileKey key = FileKey::Of(before);
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        auto it = g_cache.find(real);
        if (it != g_cache.end() && it->second.key == key) return it->second.lines;
    }
    std::string content;
    if (!rt::ReadWholeFile(fileName, content, kProfileLimit)) return kNone;
    auto lines = std::make_shared<const Lines>(Parse(content));
    // Kept only when nothing changed the file while it was read.
    struct stat after {};
    std::lock_guard<std::mutex> lock(g_cacheLock);
    if (::stat(real.c_str(), &after) == 0 && FileKey::Of(after) == key && Settled(after) &&
        static_cast<size_t>(after.st_size) == content.size()) {
        if (g_cache.size() >= kCacheFiles) g_cache.clear();
        g_cache[real] = Cached{key, lines};
    } else {
        g_cache.erase(real);
    }
    return lines;
}

// A value, key or section name written to the file stays on its line.
std::string WithoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<std::string> Lookup(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    bool in = false;
    for (const Line& l : lines) {
        if (l.isSection) {
            in = rt::EqualNoCase(l.section, section);
        } else if (in && l.isKey && rt::EqualNoCase(l.key, key)) {
            return Unquote(l.value);
        }
    }
    return std::nullopt;
}

// Copies a list of names into the buffer: each ended by NUL, then a final NUL.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    DWORD used = 0;
    for (const std::string& n : names) {
        if (used + n.size() + 2 > size) {
            // Windows cuts the last name and answers size - 2. The names before may already
            // fill the buffer up to its last byte: then nothing of this one fits.
            const size_t room = used + 2 <= size ? size - 2 - used : 0;
            std::memcpy(buffer + used, n.data(), room);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, n.data(), n.size());
        used += static_cast<DWORD>(n.size());
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    return used == 0 ? 0 : used;
}

DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    const std::shared_ptr<const Lines> loaded = Load(fileName);
    const Lines& lines = *loaded;
    if (!section) {
        std::vector<std::string> names;
        for (const Line& l : lines)
            if (l.isSection) names.push_back(l.section);
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string> names;
        bool in = false;
        for (const Line& l : lines) {
            if (l.isSection) in = rt::EqualNoCase(l.section, section);
            else if (in && l.isKey) names.push_back(l.key);
        }
        return CopyList(names, buffer, size);
    }
    std::optional<std::string> v = Lookup(lines, section, key);
    if (!v) {
        std::string def = defaultValue ? defaultValue : "";
        while (!def.empty() && def.back() == ' ') def.pop_back();
        return CopyValue(def, buffer, size);
    }
    return CopyValue(*v, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    std::optional<std::string> v = Lookup(*Load(fileName), section, key);
    if (!v) return static_cast<UINT>(defaultValue);
    const char* s = v->c_str();
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    // At most a little past 32 bits, so that the sign can be applied; no second sign after "0x".
    long long n = 0;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        for (s += 2; std::isxdigit(static_cast<unsigned char>(*s)); ++s) {
            const int digit = *s <= '9' ? *s - '0' : (*s | 0x20) - 'a' + 10;
            n = n * 16 + digit;
            if (n > 0xFFFFFFFFLL) break;
        }
    } else {
        while (*s >= '0' && *s <= '9') {
            n = n * 10 + (*s - '0');
            if (n > 0xFFFFFFFFLL) break;
            ++s;
        }
    }
    return static_cast<UINT>(negative ? -n : n);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section || !fileName || !*fileName) return FALSE;
    // A file that is there but cannot be read is not replaced by the one entry being written.
    std::string content;
    if (rt::ReadFile(fileName, content, kProfileLimit) == rt::ReadStatus::Unreadable) return FALSE;
    std::vector<Line> lines = Parse(content);
    const std::string sectionText = WithoutControls(section);
    const std::string keyText = key ? WithoutControls(key) : std::string();
    section = sectionText.c_str();
    if (key) key = keyText.c_str();

    // Find the section and, in it, the key.
    long sectionAt = -1, sectionEnd = -1, keyAt = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isSection) {
            if (sectionAt >= 0 && sectionEnd < 0) sectionEnd = static_cast<long>(i);
            if (sectionAt < 0 && rt::EqualNoCase(lines[i].section, section)) sectionAt = static_cast<long>(i);
        } else if (sectionAt >= 0 && sectionEnd < 0 && key && lines[i].isKey && keyAt < 0 &&
                   rt::EqualNoCase(lines[i].key, key)) {
            keyAt = static_cast<long>(i);
        }
    }
    if (sectionAt >= 0 && sectionEnd < 0) sectionEnd = static_cast<long>(lines.size());

    std::vector<std::string> out;
    out.reserve(lines.size() + 2);
    for (const Line& l : lines) out.push_back(l.text);

    if (!key) {
        if (sectionAt < 0) return TRUE;
        out.erase(out.begin() + sectionAt, out.begin() + sectionEnd);
    } else if (!value) {
        if (keyAt < 0) return TRUE;
        out.erase(out.begin() + keyAt);
    } else {
        std::string entry = std::string(key) + "=" + WithoutControls(value);
        if (keyAt >= 0) {
            out[static_cast<size_t>(keyAt)] = entry;
        } else if (sectionAt >= 0) {
            // After the last non-blank line of the section.
            long at = sectionEnd;
            while (at - 1 > sectionAt && rt::Trim(out[static_cast<size_t>(at - 1)]).empty()) --at;
            out.insert(out.begin() + at, entry);
        } else {
            out.push_back(std::string("[") + section + "]");
            out.push_back(entry);
        }
    }
    std::string written;
    for (const std::string& l : out) {
        written += l;
        written += "\r\n";
    }
    // A file past the bound could no longer be read: the write is refused and the file stays.
    if (written.size() > kProfileLimit) return FALSE;
    const bool ok = rt::WriteFileAtomic(fileName, written);
    Forget(rt::RealPath(fileName));
    return ok ? TRUE : FALSE;
}

namespace rt {
std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::string_view fileName) {
    std::optional<std::string> v = Lookup(*Load(std::string(fileName).c_str()), section, key);
    return v ? *v : std::string(defaultValue);
}

std::optional<long long> ParseNumber(std::string_view text, long long min, long long max) {
    std::string t = rt::Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    if (i == t.size()) return std::nullopt;
    long long n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        n = n * 10 + (t[i] - '0');
        if (n > (1LL << 53)) return std::nullopt;
    }
    if (negative) n = -n;
    if (n < min || n > max) return std::nullopt;
    return n;
}

std::optional<long long> ProfileNumber(std::string_view section, std::string_view key, long long min, long long max,
                                       std::string_view fileName) {
    std::optional<std::string> v = Lookup(*Load(std::string(fileName).c_str()), section, key);
    if (!v) return std::nullopt;
    return ParseNumber(*v, min, max);
}
} // namespace rt
