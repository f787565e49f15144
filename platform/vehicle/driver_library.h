#pragma once
// The drivers the setup names (the vehicle driver of Veholink.ini, the battery tester's of
// "DriverMidtronics=") run with the program's rights: both are loaded by one rule, from inside the
// installation only.
#include <string>

namespace rt::vehicle {

// Why a driver library was not opened.
enum class LibraryFailure {
    None,
    NotNamed,            // no file named
    OutsideInstallation, // the file lies outside the installation once resolved
    Missing,             // no such file
    NotLoadable,         // the file is there but the loader refuses it (not a shared library, another
                         // architecture, a library it needs is missing)
};

// Opens the driver library that the Windows path text names (RTLD_NOW, RTLD_LOCAL) when it lies
// inside the installation once resolved ("..", "." and links followed). Null otherwise, with the
// reason in `why` (nothing named, outside the installation, or the loader's message) and its kind
// in `failure`.
void* OpenDriverLibrary(const std::string& winPath, std::string& why, LibraryFailure& failure);
void* OpenDriverLibrary(const std::string& winPath, std::string& why);

} // namespace rt::vehicle
