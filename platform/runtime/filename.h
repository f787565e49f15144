#pragma once
// File names built from vehicle data (vehicle type, VIN, ECU type): each character that a file
// name may not hold (\ / : * ? " < > |) and each control character becomes "-", so that the
// name stays inside its folder whatever the data holds.
#include <string>
#include <string_view>

namespace rt {

std::string FileNamePart(std::string_view text);

} // namespace rt
