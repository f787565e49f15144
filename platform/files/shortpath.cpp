#include "files/shortpath.h"

#include <cstring>

int CGATHA32_GetShortPathName(const char* longPath, char* shortPath, int length) {
    if (!longPath || !shortPath || length <= 0) return -1;
    const size_t size = std::strlen(longPath);
    if (size >= static_cast<size_t>(length)) return -1;
    std::memmove(shortPath, longPath, size + 1);
    return 0;
}
