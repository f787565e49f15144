#include "runtime/profile.h"

#include "runtime/paths.h"
#include "runtime/text.h"

#include <cstdlib>
#include <cstring>
#include <optional>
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

std::vector<Line> Load(const char* fileName) {
    std::string content;
    if (!fileName || !rt::ReadWholeFile(fileName, content)) return {};
    return Parse(content);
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
            // Windows cuts the last name and answers size - 2.
            size_t room = size - 2 - used;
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
    std::vector<Line> lines = Load(fileName);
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
    std::optional<std::string> v = Lookup(Load(fileName), section, key);
    if (!v) return static_cast<UINT>(defaultValue);
    const char* s = v->c_str();
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    long long n = 0;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        n = std::strtoll(s + 2, nullptr, 16);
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
    if (!section || !fileName) return FALSE;
    std::string content;
    rt::ReadWholeFile(fileName, content);
    std::vector<Line> lines = Parse(content);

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
        std::string entry = std::string(key) + "=" + value;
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
    return rt::WriteFileAtomic(fileName, written) ? TRUE : FALSE;
}

namespace rt {
std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::string_view fileName) {
    std::optional<std::string> v = Lookup(Load(std::string(fileName).c_str()), section, key);
    return v ? *v : std::string(defaultValue);
}
} // namespace rt
