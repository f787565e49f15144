// A program that holds the program's own loader code (platform/db/icu_libraries.cpp) and the
// engine's client library, with the engine's ICU shortcut in place: a library that names its
// plug-in folder in its RUNPATH must still find its plug-in by bare name.
//   rz_runpath_probe <host library>   exits 0 when the host's plug-in answered.
#include "db/icu_libraries.h"

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    rt::db::AnswerEngineIcuLoads();
    void* host = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!host) {
        std::printf("host not loaded: %s\n", dlerror());
        return 1;
    }
    auto load = reinterpret_cast<int (*)()>(dlsym(host, "rz_runpath_host_loads_plugin"));
    const int answer = load ? load() : -3;
    std::printf("plug-in answer %d\n", answer);
    dlclose(host);
    return answer == 42 ? 0 : 1;
}
