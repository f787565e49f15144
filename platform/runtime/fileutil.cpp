/*
 * Wraps the path layer in small helpers that answer with 1, 0 or a string, an empty string
 * standing for failure as well as for an empty value.
 */
#include "runtime/fileutil.h"

#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

int ExisteFichierB(const std::string& path) { return rt::FileExists(path) ? 1 : 0; }

int CheckDir(const std::string& path) {
    if (rt::DirectoryExists(path)) return 1;
    return rt::CreateDirectories(path) ? 1 : 0;
}

std::string GetStringInFile(const std::string& path, const std::string& key) {
    std::string content;
    if (!rt::ReadWholeFile(path, content)) return "";
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find_first_of("\r\n", pos);
        std::string line = content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // With CRLF endings the next pass starts at the LF and sees an empty line, which has no
        // '=' and is skipped.
        pos = end == std::string::npos ? content.size() : end + 1;
        // The first '=' splits the line, so "a=b=c" gives "b=c" for the key a.
        size_t eq = line.find('=');
        if (eq != std::string::npos && rt::EqualNoCase(rt::Trim(line.substr(0, eq)), key))
            return rt::Trim(line.substr(eq + 1));
    }
    return "";
}

std::string GetLabel(const std::string& drive) {
    // Volumes have no labels here: the setup gives the one of C:, empty by default.
    if (drive.empty() || (drive[0] != 'C' && drive[0] != 'c')) return std::string();
    std::string label;
    LoadSetupVar("LabelVolumeC=", "", label);
    return label;
}
