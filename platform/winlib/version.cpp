/*
 * Looks up the program's version texts by key, through one shared helper that asks for the value
 * at each call and keeps nothing between calls.
 */
#include "winlib/version.h"

#include "runtime/fileutil.h"
#include "runtime/setup.h"

namespace {
std::string VersionValue(const char* key) {
    Path_File folders;
    return GetStringInFile(Path_File::FILE_VERSION_HD, key);
}
} // namespace

std::string getVersionVisu() { return VersionValue("VSOFTVISU"); }

std::string getVersionSoft() { return VersionValue("VAPPLI"); }

void GetRevision(std::string& runtime, std::string& applicatif) {
    runtime = VersionValue("REVISION_RUNTIME");
    applicatif = VersionValue("REVISION_APPLICATIF");
}
