#include "runtime/paths.h"
#include "runtime/folder_check.h"

#include "runtime/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {

namespace {
std::string g_root;

std::string DefaultRoot() {
    const char* env = std::getenv("RZ2000_HOME");
    std::error_code ec;
    if (env && *env) return fs::absolute(env, ec).lexically_normal().string();
    return fs::current_path(ec).string();
}

// Finds `name` in `dir`: exact first, then without regard to case.
std::string MatchComponent(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (name.empty() || name == "." || name == "..") return name;
    if (fs::exists(dir / name, ec)) return name;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return name;
    std::string found;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string candidate = it->path().filename().string();
        if (EqualNoCase(candidate, name)) {
            if (found.empty() || candidate < found) found = candidate;
        }
    }
    return found.empty() ? name : found;
}
} // namespace

std::string InstallRoot() {
    if (g_root.empty()) g_root = DefaultRoot();
    return g_root;
}

void SetInstallRoot(const std::string& root) {
    std::error_code ec;
    g_root = root.empty() ? std::string() : fs::absolute(root, ec).lexically_normal().string();
    while (g_root.size() > 1 && g_root.back() == '/')
        g_root.pop_back();
}

std::string RealPath(std::string_view winPath) {
    std::string p(winPath);
    std::replace(p.begin(), p.end(), '\\', '/');
    const std::string root = InstallRoot();
    fs::path base;
    std::string rest;
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        base = fs::path(root) / std::string(1, ToUpper(p[0]));
        rest = p.substr(2);
    } else if (!p.empty() && p[0] == '/') {
        // A real path under the root passes as it is; any other absolute path is root-relative.
        if (p.compare(0, root.size(), root) == 0 && (p.size() == root.size() || p[root.size()] == '/')) {
            base = root;
            rest = p.substr(root.size());
        } else {
            base = fs::path(root) / "C";
            rest = p;
        }
    } else {
        base = root;
        rest = p;
    }
    fs::path current = base;
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t next = rest.find('/', pos);
        std::string comp = rest.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        if (!comp.empty() && comp != ".") current /= MatchComponent(current, comp);
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    std::string out = current.string();
    if (!rest.empty() && rest.back() == '/' && out.back() != '/') out += '/';
    return out;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

bool SafeAppend(std::string& out, std::string_view folder, std::string_view name, bool addSeparator) {
    if (!IsSafeName(name)) return false;
    std::string r(folder);
    if (addSeparator && !r.empty() && r.back() != '\\' && r.back() != '/') r += '\\';
    r += name;
    out = std::move(r);
    return true;
}

bool IsInsideFolder(std::string_view winPath, std::string_view winFolder) {
    if (winPath.empty() || winFolder.empty()) return false;
    std::string text(winPath);
    std::replace(text.begin(), text.end(), '\\', '/');
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t next = text.find('/', pos);
        if (text.compare(pos, next == std::string::npos ? std::string::npos : next - pos, "..") == 0) return false;
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(RealPath(winPath), ec);
    if (ec) return false;
    const fs::path folder = fs::weakly_canonical(RealPath(winFolder), ec);
    if (ec || folder.empty()) return false;
    const std::string f = file.string();
    std::string d = folder.string();
    if (d.empty()) return false;
    if (d.back() != '/') d += '/';
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
}

bool FileExists(std::string_view winPath) {
    std::error_code ec;
    return fs::is_regular_file(RealPath(winPath), ec);
}

bool DirectoryExists(std::string_view winPath) {
    std::error_code ec;
    return fs::is_directory(RealPath(winPath), ec);
}

bool RemoveFile(std::string_view winPath) {
    std::error_code ec;
    return fs::remove(RealPath(winPath), ec);
}

bool CreateDirectories(std::string_view winPath) {
    std::error_code ec;
    fs::create_directories(RealPath(winPath), ec);
    return !ec;
}

std::FILE* OpenFile(std::string_view winPath, const char* mode) { return std::fopen(RealPath(winPath).c_str(), mode); }

bool ReadWholeFile(std::string_view winPath, std::string& content) {
    std::ifstream in(RealPath(winPath), std::ios::binary);
    if (!in) return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    content = std::move(data);
    return true;
}

bool WriteFileAtomic(std::string_view winPath, std::string_view content) {
    const fs::path target = RealPath(winPath);
    std::string tmpl = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    const char* p = content.data();
    size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w <= 0) {
            ok = false;
            break;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmpl.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmpl.c_str());
    return ok;
}

std::vector<std::string> ListFolder(std::string_view winPath) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(RealPath(winPath), ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace rt
