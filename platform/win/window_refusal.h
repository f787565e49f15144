#pragma once
// Windows that cannot be made, as a display that cannot make one refuses it (tests).
#include <string>

namespace rt::win {

// The next `count` windows of the class named are not made; a count of 0 makes them all again.
void RefuseWindowsOfClass(const std::string& className, int count);

} // namespace rt::win
