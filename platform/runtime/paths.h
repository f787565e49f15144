#pragma once
// The path layer. The system keeps Windows path texts ("C:\TESK2000\", "\APP\TEMP\", "menu\00\");
// they become real paths here, when a file is opened, listed or removed:
//  - backslashes become slashes;
//  - "X:\rest" becomes <root>/X/rest and "\rest" becomes <root>/C/rest;
//  - a relative path is relative to the installation root;
//  - each component that does not exist as written is looked up without regard to case.
// The installation root is $RZ2000_HOME, else the current folder.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

std::string InstallRoot();
// Tests and start-up set the root explicitly; an empty text goes back to $RZ2000_HOME / cwd.
void SetInstallRoot(const std::string& root);

// The real path of a Windows path text (also accepts a real absolute path under the root).
std::string RealPath(std::string_view winPath);

// A name that came from outside (a tree attribute, a VIN, an answer, a trace record) may only
// name something inside its folder: no separators, no "." or "..", no drive, not empty.
bool IsSafeName(std::string_view name);
// Appends the outside name to the folder text when it is safe; false (out untouched) otherwise.
// With addSeparator, a backslash is put between them unless the folder already ends with one.
bool SafeAppend(std::string& out, std::string_view folder, std::string_view name, bool addSeparator = false);
// Whether a path given from outside names something strictly inside the folder once both are
// resolved ("..", "." and symbolic links followed, components matched without regard to case).
// The folder itself, an empty path or a path that leaves the folder answer false.
bool IsInsideFolder(std::string_view winPath, std::string_view winFolder);

bool FileExists(std::string_view winPath);
bool DirectoryExists(std::string_view winPath);
bool RemoveFile(std::string_view winPath);
bool CreateDirectories(std::string_view winPath);
// fopen on the real path; the folders of a file opened for writing must exist.
std::FILE* OpenFile(std::string_view winPath, const char* mode);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(std::string_view winPath, std::string& content);
// Writes a file through a temporary file in the same folder renamed into place.
bool WriteFileAtomic(std::string_view winPath, std::string_view content);
// The plain names (files and folders) of a folder, sorted.
std::vector<std::string> ListFolder(std::string_view winPath);

} // namespace rt
