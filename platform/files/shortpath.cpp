/*
 * Copies a path to the caller's buffer as its own short form, creating the file first if asked.
 */
#include "files/shortpath.h"

#include "runtime/paths.h"

#include <cstdio>
#include <cstring>

int CGATHA32_GetShortPathName(const char* longPath, char* shortPath, int length) {
    if (!longPath || !shortPath || length <= 0) return -1;
    const size_t size = std::strlen(longPath);
    // Equality fails too, for the final NUL: length 4 takes "abc" but not "abcd".
    if (size >= static_cast<size_t>(length)) return -1;
    // memmove allows both arguments to share a buffer.
    std::memmove(shortPath, longPath, size + 1);
    return 0;
}

int CGATHA32_CreateFile(const char* name, char* shortName, int length) {
    if (!name || !shortName || length <= 0) return -1;
    std::FILE* file = rt::OpenFile(name, "ab");
    if (!file) return -1;
    std::fclose(file);
    return CGATHA32_GetShortPathName(name, shortName, length);
}
