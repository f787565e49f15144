// The embedded Firebird engine (3.0) finds the ICU libraries by trying names: a favourite version
// first, then every version from 4.0 up to 79.x under three file names each ("libicuuc.so.7",
// "libicuuc.so.7_2", "libicuuc.so.72"), until one loads. It has no setting for the version. Each
// name that is not installed costs a whole search of the loader's path, with a map and an unmap
// of the loader's cache: a few hundred of them before the installed version, which on a virtual
// machine take a second of the first connection.
//
// The engine's own loads of ICU library names that are not installed are therefore answered at
// once: the names installed are read once from the loader's folders (LD_LIBRARY_PATH, those of
// /etc/ld.so.conf and what it includes, the default ones). A name not found there fails through
// the loader as a path with a folder (one look, and the loader's own message for dlerror()).
// Every other load, installed ICU names included, goes to the loader as it came; when no ICU
// library is found in those folders at all, nothing is answered early.
//
// Only the engine's loads are answered so: its client library's import of dlopen (its GOT entry)
// is pointed at our routine, and so is that of each plug-in it then loads by path (the engine
// proper, its character sets). The process's dlopen is left alone, so that every other library
// resolves its loads as the loader does for it (its RUNPATH, its $ORIGIN).
#include "db/icu_libraries.h"

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <glob.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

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

// ---- The engine's import of dlopen ------------------------------------------------------

#if defined(__x86_64__)
constexpr uint32_t kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr uint32_t kGlobalData = R_X86_64_GLOB_DAT;
#define RZ_ENGINE_IMPORTS 1
#elif defined(__aarch64__)
constexpr uint32_t kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr uint32_t kGlobalData = R_AARCH64_GLOB_DAT;
#define RZ_ENGINE_IMPORTS 1
#else
#define RZ_ENGINE_IMPORTS 0
#endif

std::atomic<int> g_answered{0};

// The engine may load from several threads of its own.
std::mutex& ImportsLock() {
    static std::mutex lock;
    return lock;
}

// The objects whose dlopen is ours: the engine's client library, and the plug-ins (loaded by
// path) that our routine loaded for them.
std::set<std::string>& EngineObjects() {
    static std::set<std::string> objects;
    return objects;
}

bool IsClientLibrary(const char* path) {
    if (!path) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strncmp(slash ? slash + 1 : path, "libfbclient.so", 14) == 0;
}

void* EngineDlopen(const char* file, int mode);

#if RZ_ENGINE_IMPORTS
// The address of an entry of the dynamic section: already relocated by the loader, or not yet.
ElfW(Addr) Relocated(const dl_phdr_info* info, ElfW(Addr) address) {
    return address < info->dlpi_addr ? address + info->dlpi_addr : address;
}

// Points every slot of the object that imports dlopen at our routine.
void PointImportAtUs(const dl_phdr_info* info) {
    const ElfW(Phdr)* dynamic = nullptr;
    const ElfW(Phdr)* relro = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC) dynamic = &info->dlpi_phdr[i];
        if (info->dlpi_phdr[i].p_type == PT_GNU_RELRO) relro = &info->dlpi_phdr[i];
    }
    if (!dynamic) return;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* tables[2] = {nullptr, nullptr};
    size_t sizes[2] = {0, 0};
    bool pltRela = true;
    for (const auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + dynamic->p_vaddr); d->d_tag != DT_NULL;
         ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            symbols = reinterpret_cast<const ElfW(Sym)*>(Relocated(info, d->d_un.d_ptr));
            break;
        case DT_STRTAB:
            names = reinterpret_cast<const char*>(Relocated(info, d->d_un.d_ptr));
            break;
        case DT_JMPREL:
            tables[0] = reinterpret_cast<const ElfW(Rela)*>(Relocated(info, d->d_un.d_ptr));
            break;
        case DT_PLTRELSZ:
            sizes[0] = d->d_un.d_val;
            break;
        case DT_PLTREL:
            pltRela = d->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
            tables[1] = reinterpret_cast<const ElfW(Rela)*>(Relocated(info, d->d_un.d_ptr));
            break;
        case DT_RELASZ:
            sizes[1] = d->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (!symbols || !names || !pltRela) return;
    const long page = ::sysconf(_SC_PAGESIZE);
    for (int t = 0; t < 2; ++t) {
        if (!tables[t]) continue;
        for (size_t i = 0; i < sizes[t] / sizeof(ElfW(Rela)); ++i) {
            const ElfW(Rela)& r = tables[t][i];
            const auto type = static_cast<uint32_t>(ELF64_R_TYPE(r.r_info));
            const auto index = static_cast<size_t>(ELF64_R_SYM(r.r_info));
            if ((type != kJumpSlot && type != kGlobalData) || index == 0) continue;
            if (std::strcmp(names + symbols[index].st_name, "dlopen") != 0) continue;
            auto* slot = reinterpret_cast<void**>(info->dlpi_addr + r.r_offset);
            const auto at = reinterpret_cast<uintptr_t>(slot);
            const uintptr_t relroStart = relro ? info->dlpi_addr + relro->p_vaddr : 0;
            const bool readOnly = relro && at >= relroStart && at < relroStart + relro->p_memsz;
            void* pageStart = reinterpret_cast<void*>(at & ~static_cast<uintptr_t>(page - 1));
            if (readOnly && ::mprotect(pageStart, static_cast<size_t>(page), PROT_READ | PROT_WRITE) != 0) continue;
            *slot = reinterpret_cast<void*>(&EngineDlopen);
            if (readOnly) ::mprotect(pageStart, static_cast<size_t>(page), PROT_READ);
        }
    }
}
#endif

// Points the imports of the engine's objects that are not yet ours at our routine (the lock held).
void TakeEngineImports() {
#if RZ_ENGINE_IMPORTS
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            static std::set<std::pair<ElfW(Addr), std::string>> done;
            if (!info->dlpi_name || !*info->dlpi_name) return 0;
            if (!IsClientLibrary(info->dlpi_name) && !EngineObjects().count(info->dlpi_name)) return 0;
            if (!done.emplace(info->dlpi_addr, info->dlpi_name).second) return 0;
            PointImportAtUs(info);
            return 0;
        },
        nullptr);
#endif
}

// The engine's dlopen: a missing ICU name is answered at once; a plug-in loaded by path has its
// own loads answered the same way.
void* EngineDlopen(const char* file, int mode) {
    if (rt::db::IsMissingIcuLibrary(file)) {
        ++g_answered;
        const std::string nowhere = std::string("/nonexistent/") + file;
        return ::dlopen(nowhere.c_str(), mode);
    }
    void* handle = ::dlopen(file, mode);
    if (handle && file && std::strchr(file, '/')) {
        link_map* map = nullptr;
        if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) {
            const std::lock_guard<std::mutex> hold(ImportsLock());
            EngineObjects().insert(map->l_name);
            TakeEngineImports();
        }
    }
    return handle;
}

} // namespace

namespace rt::db {

bool IsMissingIcuLibrary(const char* file) {
    if (!IsIcuLibraryName(file)) return false;
    const std::set<std::string>& installed = InstalledIcuLibraries();
    return !installed.empty() && installed.count(file) == 0;
}

void AnswerEngineIcuLoads() {
    (void)InstalledIcuLibraries();
    const std::lock_guard<std::mutex> hold(ImportsLock());
    TakeEngineImports();
}

int EngineIcuLoadsAnswered() { return g_answered.load(); }

} // namespace rt::db
