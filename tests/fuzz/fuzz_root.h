#pragma once
// The installation root of a fuzz target: a private temporary folder made at the first call and
// kept for the whole run (the files a target writes into it are replaced at each input).
#include <string>
#include <unistd.h>

inline std::string FuzzRoot() {
    static const std::string root = [] {
        char tmpl[] = "/tmp/rz2000-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    return root;
}
