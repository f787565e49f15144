/*
 * Checks run from cheapest to dearest, an empty name, then the folder, then the loader, and the
 * first that fails decides both the reason and its kind.
 */
#include "vehicle/driver_library.h"

#include "runtime/paths.h"

#include <dlfcn.h>

namespace rt::vehicle {

void* OpenDriverLibrary(const std::string& winPath, std::string& why, LibraryFailure& failure) {
    why.clear();
    failure = LibraryFailure::None;
    if (winPath.empty()) {
        why = "no driver named";
        failure = LibraryFailure::NotNamed;
        return nullptr;
    }
    if (!rt::IsInsideFolder(winPath, rt::InstallRoot())) {
        why = "outside the installation";
        failure = LibraryFailure::OutsideInstallation;
        return nullptr;
    }
    const std::string path = rt::RealPath(winPath);
    // Clears any older loader error, so the text read below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "not loaded";
        // Looked up only after the load failed; a folder at that path gives NotLoadable, not
        // Missing.
        failure = rt::FileExists(winPath) || rt::DirectoryExists(winPath) ? LibraryFailure::NotLoadable
                                                                          : LibraryFailure::Missing;
    }
    return library;
}

void* OpenDriverLibrary(const std::string& winPath, std::string& why) {
    LibraryFailure failure;
    return OpenDriverLibrary(winPath, why, failure);
}

} // namespace rt::vehicle
