/*
 * Maps Windows-style paths onto a folder tree under one install root and does the file work on the
 * result. RealPath is the centre: drives become one-letter folders under the root, and components
 * are matched without regard to case against what is on disk, so its answer can change as files
 * come and go. The calls that touch files pass their path through it first. Reads refuse anything
 * but regular files; WriteFileAtomic replaces a file by rename, while CreateFileExclusive refuses
 * a name that exists. The root is shared state, resolved on first use.
 */
#include "runtime/paths.h"
#include "runtime/filename.h"
#include "runtime/open_file.h"

#include "runtime/text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {

namespace {
// Empty until the root is first set or asked for, and again after SetInstallRoot(""), which makes
// the next InstallRoot call read the environment and current folder anew.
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
            // Folder order is not fixed, so among names differing in case the smallest wins: with
            // Data and DATA both there, "data" gives DATA.
            if (found.empty() || candidate < found) found = candidate;
        }
    }
    // An unmatched name comes back as given, so that paths of files still to be made resolve too.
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
    // RealPath looks for a slash right after the root's text, which a trailing slash here would
    // defeat; the size test keeps "/" itself.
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
        // For "c:\Data\x.txt" the base is the folder C under the root and the rest is
        // "/Data/x.txt".
        base = fs::path(root) / std::string(1, ToUpper(p[0]));
        rest = p.substr(2);
    } else if (!p.empty() && p[0] == '/') {
        // A real path under the root passes as it is; any other absolute path is root-relative.
        if (p.compare(0, root.size(), root) == 0 && (p.size() == root.size() || p[root.size()] == '/')) {
            // The root must end at a component: with root /opt/rz, /opt/rz/C/f passes, but
            // /opt/rz2/f goes to /opt/rz/C/opt/rz2/f.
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
        // Each lookup runs in the folder matched so far, so case is settled from the top down;
        // dropping empty parts folds doubled slashes.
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
        // A colon could name a drive, and a null would cut the path short at the c_str() of a
        // system call.
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

bool SafeAppend(std::string& out, std::string_view folder, std::string_view name, bool addSeparator) {
    if (!IsSafeName(name)) return false;
    // Built in a separate string because folder may be a view of out; a refused name returns
    // earlier with out untouched.
    std::string r(folder);
    if (addSeparator && !r.empty() && r.back() != '\\' && r.back() != '/') r += '\\';
    r += name;
    out = std::move(r);
    return true;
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

namespace {
bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        // One write may take just part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call that wrote nothing is repeated.
        const ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}
} // namespace

namespace {
// The open(2) flags of an fopen mode; false for a mode fopen does not know.
bool OpenFlags(const char* mode, int& flags) {
    if (!mode) return false;
    const bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return false;
    }
    if (std::strchr(mode, 'x') != nullptr && mode[0] == 'w') flags |= O_EXCL;
    return true;
}
} // namespace

std::FILE* OpenFile(std::string_view winPath, const char* mode) {
    int flags = 0;
    if (!OpenFlags(mode, flags)) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = OpenRegularFile(winPath, flags);
    if (fd < 0) return nullptr;
    std::string streamMode(mode);
    // The file is made and truncated already; "x" is not fdopen's.
    streamMode.erase(std::remove(streamMode.begin(), streamMode.end(), 'x'), streamMode.end());
    // On success the stream owns the descriptor, and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* file = ::fdopen(fd, streamMode.c_str());
    if (!file) ::close(fd);
    return file;
}

ReadStatus ReadFile(std::string_view winPath, std::string& content, size_t limit) {
    const std::string path = RealPath(winPath);
    struct stat st {};
    if (winPath.empty()) return ReadStatus::Unreadable;
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (!S_ISREG(st.st_mode)) return ReadStatus::Unreadable;
    // Opened without waiting, in case the name was swapped for a pipe since the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadStatus::Unreadable;
    ReadStatus status = ReadStatus::Read;
    std::string data;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > limit) {
        status = ReadStatus::Unreadable;
    } else {
        data.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        for (;;) {
            // The file may grow while it is read: take what is there, up to the limit.
            if (got == data.size()) {
                // At the limit, one more byte tells a file of exactly that size, which is
                // accepted, from one that grew past it.
                if (data.size() >= limit) {
                    char probe;
                    const ssize_t r = ::read(fd, &probe, 1);
                    if (r != 0) status = ReadStatus::Unreadable;
                    break;
                }
                // With a limit above 4096, a 10-byte file fills its buffer, grows it to 4096, then
                // reads 0 and is cut back to 10; a file reporting size 0 is read the same way.
                data.resize(std::min(limit, std::max<size_t>(data.size() * 2, 4096)));
            }
            const ssize_t r = ::read(fd, data.data() + got, data.size() - got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                status = ReadStatus::Unreadable;
                break;
            }
            if (r == 0) break;
            got += static_cast<size_t>(r);
        }
        data.resize(got);
    }
    ::close(fd);
    // The caller's string changes on success alone.
    if (status == ReadStatus::Read) content = std::move(data);
    return status;
}

bool ReadWholeFile(std::string_view winPath, std::string& content, size_t limit) {
    return ReadFile(winPath, content, limit) == ReadStatus::Read;
}

bool WriteFileAtomic(std::string_view winPath, std::string_view content) {
    const fs::path target = RealPath(winPath);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    const std::string stem = (target.parent_path() / ("." + target.filename().string() + ".")).string();
    // The temporary file is made as any new file is, under the umask of the moment; a file that
    // is there keeps its mode (a file holding a password stays private).
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;
    std::string tmp;
    int fd = -1;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::random_device entropy;
    // sizeof counts the closing null: 63 minus 2 gives 61, the index of the last of 62 letters and
    // digits.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = stem;
        for (int i = 0; i < 6; ++i)
            tmp += kLetters[pick(entropy)];
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // The mode is set before any content goes in, so a private file's new text never sits under a
    // wider mode meanwhile.
    bool ok = !existed || ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, content);
    // close can report a write error held back until then, so it must come before the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool CreateFileExclusive(std::string_view winPath, std::string_view content) {
    const std::string path = RealPath(winPath);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, content);
    if (::close(fd) != 0) ok = false;
    // O_EXCL means this call made the file, so a half-written one is ours to remove.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

std::string FreeFileStem(std::string_view winStem, std::initializer_list<std::string_view> extensions) {
    return FreeMarkedStem(winStem, '_', extensions);
}

std::string FreeFileName(std::string_view winPath) {
    const std::string text(winPath);
    const size_t slash = text.find_last_of("\\/");
    const size_t dot = text.find_last_of('.');
    // A dot starts an extension only after the last separator: in C:\a.b\log the cut is the end.
    // C:\out\log.txt, when taken, gives C:\out\log_2.txt if that is free.
    const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : text.size();
    const std::string ext = text.substr(cut);
    return FreeFileStem(std::string_view(text).substr(0, cut), {ext}) + ext;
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
    // Directory order varies, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace rt
