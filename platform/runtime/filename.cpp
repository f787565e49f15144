/*
 * Turns arbitrary text into a file name part, and finds a stem whose files do not exist yet by
 * probing numbered candidates.
 */
#include "runtime/filename.h"

#include "runtime/paths.h"

#include <filesystem>
#include <system_error>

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
            // The unsigned value keeps accented bytes such as 0xE9, negative in a signed char,
            // from passing as control characters.
            if (u < 0x20 || u == 0x7F) c = '-';
            break;
        }
    }
    return out;
}

std::string FreeMarkedStem(std::string_view winStem, char mark, std::initializer_list<std::string_view> extensions) {
    const auto free = [&](const std::string& stem) {
        std::error_code ec;
        // A status error other than not found counts as taken. With mark '_', a taken log.txt
        // makes log_2 the next candidate.
        for (std::string_view ext : extensions)
            if (std::filesystem::symlink_status(RealPath(stem + std::string(ext)), ec).type() !=
                std::filesystem::file_type::not_found)
                return false;
        return true;
    };
    const std::string stem(winStem);
    if (free(stem)) return stem;
    for (int n = 2; n < 100000; ++n) {
        std::string candidate = stem + mark + std::to_string(n);
        if (free(candidate)) return candidate;
    }
    return stem;
}

} // namespace rt
