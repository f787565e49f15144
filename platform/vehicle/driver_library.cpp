#include "vehicle/driver_library.h"

#include "runtime/paths.h"

#include <dlfcn.h>

namespace rt::vehicle {

void* OpenDriverLibrary(const std::string& winPath, std::string& why) {
    why.clear();
    if (winPath.empty()) {
        why = "no driver named";
        return nullptr;
    }
    if (!rt::IsInsideFolder(winPath, rt::InstallRoot())) {
        why = "outside the installation";
        return nullptr;
    }
    dlerror();
    void* library = dlopen(rt::RealPath(winPath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "not loaded";
    }
    return library;
}

} // namespace rt::vehicle
