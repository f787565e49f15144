#include "runtime/filename.h"

namespace rt {

std::string FileNamePart(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            c = '-';
            break;
        default:
            if (u < 0x20 || u == 0x7F) c = '-';
            break;
        }
    }
    return out;
}

} // namespace rt
