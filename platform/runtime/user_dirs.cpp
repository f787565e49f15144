/*
 * Looks for the desktop folder in the environment, then in the user's dirs file, then falls back
 * to a fixed name under the home. UserDesktopFolder does the reading and hands the text to
 * UserDirFromFile, which only parses. An empty string means "not found", so a step without a
 * result falls through to the next.
 */
#include "runtime/user_dirs.h"

#include "runtime/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace rt {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Home() {
    const std::string home = Environment("HOME");
    return home.empty() ? "." : home;
}

// The user's dirs file: under $XDG_CONFIG_HOME when it names an absolute folder.
std::string UserDirsFile(const std::string& home) {
    const std::string config = Environment("XDG_CONFIG_HOME");
    return (!config.empty() && config[0] == '/' ? config : home + "/.config") + "/user-dirs.dirs";
}

} // namespace

std::string UserDirFromFile(const std::string& content, const std::string& name, const std::string& home) {
    const std::string key = "XDG_" + name + "_DIR";
    std::string found;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        size_t p = line.find_first_not_of(" \t");
        // A line commented out with '#' fails here; a longer name such as XDG_DESKTOP_DIRS passes
        // and is dropped by the '=' test below.
        if (p == std::string::npos || line.compare(p, key.size(), key) != 0) continue;
        p = line.find_first_not_of(" \t", p + key.size());
        if (p == std::string::npos || line[p] != '=') continue;
        p = line.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || line[p] != '"') continue;
        ++p;
        bool underHome = false;
        if (line.compare(p, 5, "$HOME") == 0) {
            p += 5;
            if (p < line.size() && line[p] == '/')
                ++p;
            else if (p < line.size() && line[p] != '"' && line[p] != '\r')
                continue; // "$HOMEX/..." is no folder of the home
            underHome = true;
        } else if (p >= line.size() || line[p] != '/') {
            continue; // neither under the home nor absolute
        }
        std::string value;
        for (; p < line.size() && line[p] != '"' && line[p] != '\r'; ++p) {
            // Stepping past the backslash makes an escaped quote part of the value instead of its
            // end.
            if (line[p] == '\\' && p + 1 < line.size()) ++p;
            value += line[p];
        }
        // With home /home/u, "$HOME/Bureau" gives /home/u/Bureau and "$HOME" alone gives /home/u.
        if (underHome) value = value.empty() ? home : home + "/" + value;
        // Stops at one character, so that the root folder "/" does not become empty and read as
        // not found.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        found = value;
    }
    return found;
}

std::string UserDesktopFolder() {
    if (std::string exported = Environment("XDG_DESKTOP_DIR"); !exported.empty()) return exported;
    const std::string home = Home();
    // A regular file only, and no more of it than such a file ever holds.
    constexpr size_t kLargestDirsFile = 64 * 1024;
    if (const int fd = OpenRegularRealFile(UserDirsFile(home), O_RDONLY); fd >= 0) {
        std::string text(kLargestDirsFile, '\0');
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A read may return less than asked, hence the loop; an error ends it as the end of
            // file does, and the bytes already read are still parsed.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        text.resize(got);
        if (std::string named = UserDirFromFile(text, "DESKTOP", home); !named.empty()) return named;
    }
    return home + "/Desktop";
}

} // namespace rt
