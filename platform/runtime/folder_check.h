#pragma once
// Whether a path lies inside a folder, for the files that a program may only touch there.
#include <string_view>

namespace rt {

// True when the path names something inside the folder or one of its subfolders, both made real
// by the path layer (links followed where they exist). A path holding a ".." component is never
// inside.
bool IsInsideFolder(std::string_view winPath, std::string_view winFolder);

} // namespace rt
