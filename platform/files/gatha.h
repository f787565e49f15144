#pragma once
// The file utilities of the Gatha library: a process-wide list of files found by a pattern or
// added by name, its newest-first sort, the date and size of its files, its zip, a file copy, XML
// reads and a file chooser. Paths are Windows path texts (platform/runtime); a real absolute path
// that names an existing file (what the file chooser hands back) is taken as it is.
#include <cstdint>
#include <string>
#include <vector>

// Empties the list of files found.
void CGATHA32_clearFiles();
// Adds to the list the files of a folder whose names match the pattern ("folder\*.xml"; '*' and
// '?' as wildcards, letters without regard to case); answers the number of files added.
int CGATHA32_find(const std::string& pattern);
// The number of files in the list.
int CGATHA32_getNbFiles();
// Sorts the list newest first (modification time; equal times by name, last name first).
void CGATHA32_UnChronoSort();
// The full name (folder "\" name) of entry `index`; empty outside the list.
std::string CGATHA32_getFullName(int index);
// Copies a file through a temporary file of the target's folder renamed into place; 1 when
// the copy is in place, 0 otherwise (the former target then stays as it was).
int CGATHA32_copy(const std::string& source, const std::string& target);
// Adds one file to the list as it is named (whether it exists or not); the number of files.
int CGATHA32_add(const std::string& fullName);
// The modification date of entry `index` as "DD/MM/YYYY HH:MM" (local time); empty when the
// entry or its file is missing.
std::string CGATHA32_getDate(int index);
// The size in bytes of entry `index`; -1 when the entry or its file is missing.
long CGATHA32_getSize(int index);
// Zips the files of the list that exist into `zipName`: the new zip is written to a temporary file
// of its folder and renamed into place, so a failure leaves the former zip as it was. The entries
// are the files' base names made safe (see ZipEntryNames). 1 when the zip is in place, else 0.
int CGATHA32_zipFile(const std::string& zipName);
// The text that the path selects in an XML file (an attribute's value, a node's text, a number),
// in Windows-1252 and cut to `size` - 1 bytes; empty when the file cannot be read or nothing is
// selected.
std::string CGATHA32_XPathGetString(const std::string& file, const std::string& xpath, int size = 260);
// The file chooser: a modal list of the folders and files of a folder, starting at the user's
// home folder; Enter opens a folder ("..", first, goes up) or picks a file, F1 leaves. The picked
// file is added to the list. 1 when a file was picked, 0 otherwise. The arguments are not used.
int CGATHA32_explorer(int option, int flags);

// The attributes of the first element `element` under the root element `root` at the head of an
// XML file, in Windows-1252 and cut to `size` - 1 bytes, one per name asked (empty when absent).
// Only the head of the file is read, up to that element: a recording of any length costs the
// same. All empty when the file cannot be read or its root is another.
std::vector<std::string> CGATHA32_HeaderAttributes(const std::string& file, const std::string& root,
                                                   const std::string& element, const std::vector<std::string>& names,
                                                   int size = 260);

namespace rt::files {
// The zip entry names of these files: each file's base name (after its last separator and any
// drive), a name that could leave the zip's folder ("..", "." or empty) becoming "fichier"; a
// name already taken (without regard to case) gets " (2)", " (3)"... before its extension.
std::vector<std::string> ZipEntryNames(const std::vector<std::string>& fullNames);
// The real path of a name of the list.
std::string ListPath(const std::string& fullName);
} // namespace rt::files
