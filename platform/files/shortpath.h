#pragma once
// The file utilities' short (8.3) form of a path.

// Writes the short form of `longPath` into `shortPath`, which has room for `length` bytes, the
// terminating NUL included; 0 on success. Names have no short form here: the short form is the
// path itself. -1 when an argument is missing or the path does not fit.
int CGATHA32_GetShortPathName(const char* longPath, char* shortPath, int length);

// Creates the file `name` (a file already there keeps its content) and writes the name it can be
// reached by into `shortName`, which has room for `length` bytes, the terminating NUL included.
// 0 on success; -1 when an argument is missing, the file cannot be created or the name does not fit.
int CGATHA32_CreateFile(const char* name, char* shortName, int length);
