#pragma once
// The installation root of a fuzz target: a private folder made at the first call under the
// temporary folder of the run (TMPDIR, else /tmp) and kept for the whole run (the files a target
// writes into it are replaced at each input). It is removed when the target exits; a target cut
// short by a signal leaves it to scripts/fuzz, which gives each target a temporary folder of its
// own and removes it after the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string FuzzTempFolder(const char* prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    // Kept for the exit (never destroyed: the exit handlers run after the statics go).
    static auto* made = new std::vector<std::string>;
    if (made->empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& folder : *made)
                fs::remove_all(folder, ignored);
        });
    made->push_back(tmpl);
    return tmpl;
}

inline std::string FuzzRoot() {
    static const std::string root = FuzzTempFolder("rz2000-fuzz-");
    return root;
}
