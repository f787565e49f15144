#include "files/gatha.h"

#include "runtime/paths.h"
#include "runtime/text.h"

#include <algorithm>
#include <fnmatch.h>
#include <sys/stat.h>
#include <vector>

namespace {

struct Found {
    std::string fullName;
    std::string name;
    int64_t modified = 0; // nanoseconds
};

std::vector<Found>& List() {
    static std::vector<Found> files;
    return files;
}

bool ModifiedTime(const std::string& winPath, bool& regular, int64_t& when) {
    struct stat st {};
    if (::stat(rt::RealPath(winPath).c_str(), &st) != 0) return false;
    regular = S_ISREG(st.st_mode);
    when = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

void CGATHA32_clearFiles() { List().clear(); }

int CGATHA32_find(const std::string& pattern) {
    const size_t cut = pattern.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
    const std::string mask = rt::Lower(cut == std::string::npos ? pattern : pattern.substr(cut + 1));
    if (mask.empty()) return 0;
    int added = 0;
    for (const std::string& name : rt::ListFolder(folder.empty() ? "." : folder)) {
        if (::fnmatch(mask.c_str(), rt::Lower(name).c_str(), FNM_PERIOD) != 0) continue;
        Found f;
        f.name = name;
        f.fullName = folder.empty() ? name : folder + "\\" + name;
        bool regular = false;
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
        return a.name > b.name;
    });
}

std::string CGATHA32_getFullName(int index) {
    if (index < 0 || index >= CGATHA32_getNbFiles()) return {};
    return List()[static_cast<size_t>(index)].fullName;
}

int CGATHA32_copy(const std::string& source, const std::string& target) {
    std::string content;
    if (source.empty() || target.empty() || !rt::ReadWholeFile(source, content)) return 0;
    return rt::WriteFileAtomic(target, content) ? 1 : 0;
}
