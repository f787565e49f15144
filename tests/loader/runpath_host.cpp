// A library that keeps its plug-in in a folder of its own, named by its RUNPATH ($ORIGIN/sub),
// and loads it by its bare name, as many libraries do.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) int rz_runpath_host_loads_plugin() {
    void* plugin = dlopen("librz_runpath_plugin.so", RTLD_NOW | RTLD_LOCAL);
    if (!plugin) return -1;
    auto answer = reinterpret_cast<int (*)()>(dlsym(plugin, "rz_runpath_plugin_answer"));
    const int value = answer ? answer() : -2;
    dlclose(plugin);
    return value;
}
