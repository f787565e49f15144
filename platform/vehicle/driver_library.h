#pragma once
// The drivers the setup names (the vehicle driver of Veholink.ini, the battery tester's of
// "DriverMidtronics=") run with the program's rights: both are loaded by one rule, from inside the
// installation only.
#include <string>

namespace rt::vehicle {

// Opens the driver library that the Windows path text names (RTLD_NOW, RTLD_LOCAL) when it lies
// inside the installation once resolved ("..", "." and links followed). Null otherwise, with the
// reason in `why` (nothing named, outside the installation, or the loader's message).
void* OpenDriverLibrary(const std::string& winPath, std::string& why);

} // namespace rt::vehicle
