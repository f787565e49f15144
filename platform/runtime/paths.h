#pragma once
// The path layer. The system keeps Windows path texts ("C:\TESK2000\", "\APP\TEMP\", "menu\00\");
// they become real paths here, when a file is opened, listed or removed:
//  - backslashes become slashes;
//  - "X:\rest" becomes <root>/X/rest and "\rest" becomes <root>/C/rest;
//  - a relative path is relative to the installation root;
//  - each component that does not exist as written is looked up without regard to case.
// The installation root is $RZ2000_HOME, else the current folder.
#include <cstdio>
#include <initializer_list>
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
// Whether a path given from outside names something strictly inside the folder or one of its
// subfolders once both are made real (symbolic links followed where they exist, components
// matched without regard to case). The folder itself, an empty path and a path holding a ".."
// component answer false.
bool IsInsideFolder(std::string_view winPath, std::string_view winFolder);

bool FileExists(std::string_view winPath);
bool DirectoryExists(std::string_view winPath);
bool RemoveFile(std::string_view winPath);
bool CreateDirectories(std::string_view winPath);
// fopen on the real path, for a regular file only (never waiting on a pipe or a device, whatever
// the mode); the folders of a file opened for writing must exist (see runtime/open_file.h).
std::FILE* OpenFile(std::string_view winPath, const char* mode);

// The most a reader takes from one file unless it asks for less: far above any file of ours,
// low enough that a device or a runaway file cannot exhaust the memory.
constexpr size_t kReadLimit = size_t{256} << 20;

enum class ReadStatus {
    Read,       // content holds the whole file
    Missing,    // nothing of that name
    Unreadable, // there is something, but not a regular file that could be read within the limit
};
// Reads a whole regular file of at most `limit` bytes; never throws. content is only changed
// when the file was read.
ReadStatus ReadFile(std::string_view winPath, std::string& content, size_t limit = kReadLimit);
// The same, answering whether the file was read.
bool ReadWholeFile(std::string_view winPath, std::string& content, size_t limit = kReadLimit);
// Writes a file through a temporary file in the same folder renamed into place. The file keeps
// the mode it had; a new file gets the usual mode under the process's umask.
bool WriteFileAtomic(std::string_view winPath, std::string_view content);
// Creates a file that must not exist yet (false when it does, or on any failure) and writes it.
bool CreateFileExclusive(std::string_view winPath, std::string_view content);
// The first name of the form "<stem><ext>", "<stem>_2<ext>", "<stem>_3<ext>"... in the folder of
// the path that is not taken yet, so that a new report never replaces an earlier one.
std::string FreeFileName(std::string_view winPath);
// The same for files that go together ("<stem>.xml" and "<stem>.htm"): the stem, or the first
// "<stem>_<n>" for which none of the extensions is taken.
std::string FreeFileStem(std::string_view winStem, std::initializer_list<std::string_view> extensions);
// The plain names (files and folders) of a folder, sorted.
std::vector<std::string> ListFolder(std::string_view winPath);

} // namespace rt
