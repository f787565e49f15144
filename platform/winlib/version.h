#pragma once
// The program's version texts, read from the version file of the installation
// (Path_File::FILE_VERSION_HD, "KEY=value" lines): "VSOFTVISU=" the visible version,
// "VAPPLI=" the software version, "REVISION_RUNTIME=" and "REVISION_APPLICATIF=" the revisions.
// A missing file or key gives an empty text.
#include <string>

std::string getVersionVisu();
inline std::string GetVersionVisu() { return getVersionVisu(); }
std::string getVersionSoft();
void GetRevision(std::string& runtime, std::string& applicatif);
