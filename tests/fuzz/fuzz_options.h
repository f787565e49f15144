#pragma once
// The options a fuzz target gives itself before libFuzzer reads its command line: a dictionary of
// the tokens of its input format, written from the target's own list, and the longest input.
// Options given on the command line come after these and win.
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The token in the quoted form of a libFuzzer dictionary.
inline std::string DictionaryEntry(const std::string& token) {
    std::string entry = "\"";
    for (unsigned char c : token) {
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            entry += hex;
        } else {
            entry += static_cast<char>(c);
        }
    }
    return entry + "\"";
}

// Writes the dictionary to `dictionaryPath` and puts "-dict=" and "-max_len=" right after the
// program name.
inline void AddFuzzOptions(int* argc, char*** argv, const std::string& dictionaryPath,
                           const std::vector<std::string>& tokens, size_t maxLength) {
    {
        std::ofstream dictionary(dictionaryPath, std::ios::binary | std::ios::trunc);
        for (const std::string& token : tokens)
            dictionary << DictionaryEntry(token) << "\n";
        if (!dictionary) return;
    }
    static std::vector<std::string> options;
    static std::vector<char*> args;
    options = {"-dict=" + dictionaryPath, "-max_len=" + std::to_string(maxLength)};
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), {options[0].data(), options[1].data()});
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}
