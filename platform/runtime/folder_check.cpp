/*
 * Decides whether a path lies below a folder by resolving both to canonical real paths and
 * comparing them as text, with any error answered as false.
 */
#include "runtime/paths.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {

bool IsInsideFolder(std::string_view winPath, std::string_view winFolder) {
    if (winPath.empty() || winFolder.empty()) return false;
    std::string text(winPath);
    std::replace(text.begin(), text.end(), '\\', '/');
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t next = text.find('/', pos);
        // Whole components are compared, so "a..b" passes.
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
    // The closing slash keeps /r/C/data2 from counting as inside /r/C/data; the longer-than test
    // below leaves out the folder itself.
    if (d.back() != '/') d += '/';
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
}

} // namespace rt
