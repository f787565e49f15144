// The embedded Firebird engine (3.0) finds the ICU libraries by trying names: a favourite version
// first, then every version from 4.0 up to 79.x under three file names each ("libicuuc.so.7",
// "libicuuc.so.7_2", "libicuuc.so.72"), until one loads. It has no setting for the version. Each
// name that is not installed costs a whole search of the loader's path, with a map and an unmap
// of the loader's cache: a few hundred of them before the installed version, which on a virtual
// machine take a second of the first connection.
//
// The process therefore answers the loads of ICU library names that are not installed at once:
// the names installed are read once from the loader's folders (LD_LIBRARY_PATH, those of
// /etc/ld.so.conf and what it includes, the default ones). A name not found there fails through
// the loader as a path with a folder (one look, and the loader's own message for dlerror()).
// Every other load, installed ICU names included, goes to the loader as it came; when no ICU
// library is found in those folders at all, nothing is answered early.
#include "db/icu_libraries.h"

#include <dirent.h>
#include <dlfcn.h>
#include <glob.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using DlopenFunction = void* (*)(const char*, int);

DlopenFunction LoaderDlopen() {
    static const DlopenFunction loader = reinterpret_cast<DlopenFunction>(::dlsym(RTLD_NEXT, "dlopen"));
    return loader;
}

void AddFoldersOfConfiguration(const std::string& file, std::vector<std::string>& folders, int depth) {
    if (depth > 8) return;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.rfind("include", 0) == 0 && line.size() > 7 && (line[7] == ' ' || line[7] == '\t')) {
            std::string pattern = line.substr(8);
            pattern.erase(0, pattern.find_first_not_of(" \t"));
            if (!pattern.empty() && pattern[0] != '/') pattern = file.substr(0, file.rfind('/') + 1) + pattern;
            glob_t found{};
            if (::glob(pattern.c_str(), 0, nullptr, &found) == 0)
                for (size_t i = 0; i < found.gl_pathc; ++i)
                    AddFoldersOfConfiguration(found.gl_pathv[i], folders, depth + 1);
            ::globfree(&found);
        } else if (line[0] == '/') {
            folders.push_back(line);
        }
    }
}

std::vector<std::string> LoaderFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("LD_LIBRARY_PATH")) {
        std::string list = path;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find_first_of(":;", start);
            if (end == std::string::npos) end = list.size();
            if (end > start) folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    AddFoldersOfConfiguration("/etc/ld.so.conf", folders, 0);
    for (const char* folder : {"/lib", "/usr/lib", "/lib64", "/usr/lib64"})
        folders.push_back(folder);
    return folders;
}

bool IsIcuLibraryName(const char* file) {
    if (!file || std::strchr(file, '/')) return false;
    return std::strncmp(file, "libicuuc.so.", 12) == 0 || std::strncmp(file, "libicui18n.so.", 14) == 0;
}

const std::set<std::string>& InstalledIcuLibraries() {
    static const std::set<std::string> installed = [] {
        std::set<std::string> names;
        for (const std::string& folder : LoaderFolders()) {
            DIR* dir = ::opendir(folder.c_str());
            if (!dir) continue;
            while (const dirent* entry = ::readdir(dir))
                if (IsIcuLibraryName(entry->d_name)) names.insert(entry->d_name);
            ::closedir(dir);
        }
        return names;
    }();
    return installed;
}

} // namespace

namespace rt::db {

bool IsMissingIcuLibrary(const char* file) {
    if (!IsIcuLibraryName(file)) return false;
    const std::set<std::string>& installed = InstalledIcuLibraries();
    return !installed.empty() && installed.count(file) == 0;
}

} // namespace rt::db

extern "C" void* dlopen(const char* file, int mode) {
    const DlopenFunction loader = LoaderDlopen();
    if (rt::db::IsMissingIcuLibrary(file)) {
        const std::string nowhere = std::string("/nonexistent/") + file;
        return loader(nowhere.c_str(), mode);
    }
    return loader(file, mode);
}
