#pragma once
// The file utilities of the Gatha library: a process-wide list of files found by a pattern, its
// newest-first sort, and a file copy. Paths are Windows path texts (platform/runtime).
#include <string>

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
