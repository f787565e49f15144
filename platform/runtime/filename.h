#pragma once
// File names built from vehicle data (vehicle type, VIN, ECU type): each character that a file
// name may not hold (\ / : * ? " < > |) and each control character becomes "-", so that the
// name stays inside its folder whatever the data holds.
#include <initializer_list>
#include <string>
#include <string_view>

namespace rt {

std::string FileNamePart(std::string_view text);

// The first stem of "<stem>", "<stem><mark>2", "<stem><mark>3"... in the folder of the Windows path
// for which no "<stem><ext>" exists for any of the extensions: anything of that name, a broken
// link included, takes it, so that a file written under the stem never replaces another.
std::string FreeMarkedStem(std::string_view winStem, char mark, std::initializer_list<std::string_view> extensions);

} // namespace rt
