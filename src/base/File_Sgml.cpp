/*
 * Turns logical names into paths and opens them as streams. File_Sgml::Open chooses the folder
 * from the prefix or the VIN form of the name, checks the data disc when the folder lies there,
 * and tries the short form of the path before opening. The parts taken from a name are tested
 * before they are joined, and a refused name gives 0 with no file opened. The simpler openers
 * share one helper under PATH_NAME. Open also sets the program-wide case switch, on which its
 * later comparisons depend.
 */
#include "base/File_Sgml.h"

#include "base/Codification.h"
#include "base/ComLink.h"
#include "files/shortpath.h"
#include "runtime/debug.h"
#include "runtime/open_file.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "winlib/cdrom.h"

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Without a link the run counts as not simulated.
bool IsSimu() {
    ComLink* link = ComLink::Get();
    return link && link->IsModeSimu() == 1;
}

// A trace line of the opener; the simulated mode writes each one twice.
void TraceLine(bool simu, const std::string& text) {
    for (int i = 0; i < (simu ? 2 : 1); ++i)
        DebugStream::acqFlux("File_Sgml") << text << "\n";
}

// A logical name that may be joined to a folder: a plain name, without "..".
bool IsLogicalName(const std::string& name) { return rt::IsSafeName(name) && name.find("..") == std::string::npos; }

// folder + each sub-folder and a backslash + name, every part a plain name; false otherwise
// (out untouched).
bool Join(std::string& out, const std::string& folder, std::initializer_list<std::string_view> subFolders,
          const std::string& name) {
    // Built in a local string, so that a sub-folder refused halfway leaves `out` as it was.
    std::string path = folder;
    for (std::string_view sub : subFolders) {
        if (!rt::IsSafeName(sub)) return false;
        path.append(sub);
        path += '\\';
    }
    return rt::SafeAppend(out, path, name);
}

bool IsZ(char c) { return c == 'z' || c == 'Z'; }

// The folder a tree path is built from: in capitals when, so written, it lies on the data disc
// (`onDisc` then set), so that the path is recognised and rewritten to the real disc; as written
// otherwise. The shared folder value keeps its own case.
std::string DiscFolder(const std::string& folder, bool& onDisc) {
    std::string upper = rt::Upper(folder);
    // Open has made comparisons case-sensitive by now. The capitals are returned as well because
    // Open tests the finished path against the same prefix before calling buildCDPath.
    onDisc = rt::StartsWith(upper, Path_File::PATH_CDROM);
    return onDisc ? upper : folder;
}

} // namespace

// Checks every part between backslashes, the last included, before `out` is assigned. An empty
// `relative` counts as one empty part and is refused, which is how an empty FolderPath result
// makes Open fail.
bool JoinPlainPath(std::string& out, const std::string& folder, const std::string& relative) {
    size_t pos = 0;
    while (true) {
        const size_t next = relative.find('\\', pos);
        const std::string_view part =
            std::string_view(relative).substr(pos, next == std::string::npos ? next : next - pos);
        if (!rt::IsSafeName(part)) return false;
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    out = folder + relative;
    return true;
}

int VOQ_In_File::Open(const std::string& p_sName) {
    name = p_sName;
    return 1;
}

int VOQ_Out_File::Open(const std::string&) { return 0; }

File_Sgml::~File_Sgml() {
    // The stream would close by itself; closing it here lets the message be written only for a
    // file that was really open.
    if (is_open()) {
        close();
        Write("Close file" + path);
    }
}

// Works on a shrinking copy of the text: each turn finds the mark, takes the piece before it and
// erases both. With a two-character separator that starts with "_", "AB_CD_EF" gives "AB\CD\" and
// leaves EF out.
int File_Sgml::FoldersFromName(const std::string& text, std::string& folders) {
    folders.clear();
    const std::string& separator = Path_File::SEPARATOR_CALC;
    const size_t n = separator.size();
    bool found = false;
    bool failed = n < 2; // the cut mark is the separator less its last character
    if (!failed) {
        const std::string mark = separator.substr(0, n - 1);
        const size_t first = n - 2;
        std::string rest = text;
        // Marks after the fourth are not looked at: "A_B_C_D_E_F" gives "A\B\C\D\".
        for (int level = 0; level < 4; ++level) {
            const size_t b = rest.find(mark);
            if (b == std::string::npos) break;
            // The piece would be empty, as with a mark at the start or two in a row; the whole
            // text is then refused.
            if (b <= first) {
                failed = true;
                break;
            }
            const std::string piece = rest.substr(first, b - first);
            if (!rt::IsSafeName(piece)) {
                failed = true;
                break;
            }
            folders += piece;
            folders += '\\';
            found = true;
            rest.erase(0, b + 1);
        }
    }
    // Levels gathered before a failure are dropped, so the caller never gets half a path.
    if (!found || failed) folders.clear();
    const bool simu = IsSimu();
    DebugStream::acqFlux("File_Sgml") << "Path Menu1 : " << folders << "\n";
    if (simu) DebugStream::acqFlux("File_Sgml") << "Path Menu2 : " << folders << "\n";
    return found && !failed ? 1 : 0;
}

int File_Sgml::Open(const std::string& p_sName, int p_iCD) {
    const bool simu = IsSimu();
    TraceLine(simu, "Open VOQ File : " + p_sName);

    // The prefixes are recognised in any letter case; everything after them runs case-sensitive.
    std::string n = p_sName;
    rt::SetCaseSensitive(false);
    const bool tep = rt::StartsWith(n, "tep");
    // Removed before the other prefixes are tested, so "tepmenu0012" is both a "tep" and a "menu"
    // name, and is looked for as "menu0012" in PATH_TEP.
    if (tep) n.erase(0, 3);
    const bool menu = rt::StartsWith(n, "menu");
    const bool more = rt::StartsWith(n, "more");
    const bool dia = rt::StartsWith(n, "dia");
    rt::SetCaseSensitive(true);

    // Set before the name is checked, like `name`, so both change even when the opening fails.
    plain = tep ? 0 : 1;
    name = n;

    std::string p;
    bool ok = IsLogicalName(n);
    bool onCD = false;
    if (!ok) {
        // refused below
    } else if (menu) {
        std::string folders;
        if (tep) {
            ok = Join(p, PATH_TEP, {}, n);
        } else if (n.size() >= 5 && FoldersFromName(n.substr(5), folders)) {
            ok = Join(p, PATH_MENU + folders, {}, n);
        } else if (n.size() > 4 && IsZ(n[4])) {
            // "menuZ1234" goes to the folders Z1 and 20: two characters from the Z, then the next
            // one followed by a 0. The temporary string lives until Join returns, so the view on
            // it stays valid.
            ok = n.size() >= 7 && Join(p, PATH_MENU, {std::string_view(n).substr(4, 2), std::string{n[6], '0'}}, n);
        } else {
            // "menu0012" goes to the folder 00.
            ok = n.size() >= 6 && Join(p, PATH_MENU, {std::string_view(n).substr(4, 2)}, n);
        }
    } else if (more) {
        ok = Join(p, PATH_MORE + "\\", {}, n);
    } else if (dia) {
        const std::string folder = DiscFolder(PATH_SYMPTOME, onCD);
        // Only this branch and the VIN one can set `onCD`, and so lead to the disc check below.
        ok = Join(p, folder, {}, n);
    } else if (std::string code; theCodification.CodeFromVIN(n, code)) {
        if (tep) {
            // A "tep" name reaches PATH_TEP only as a menu or a VIN-like name; in any other form
            // it goes to the folder of its branch.
            ok = Join(p, PATH_TEP, {}, n);
        } else {
            // An empty PATH_DEF skips the disc test and leaves the path relative.
            const std::string folder = PATH_DEF.empty() ? PATH_DEF : DiscFolder(PATH_DEF, onCD);
            ok = JoinPlainPath(p, folder, theCodification.FolderPath(n));
        }
    } else {
        ok = Join(p, PATH_NAME, {}, n);
    }
    if (!ok) {
        Write("OPEN?: " + n);
        return 0;
    }

    if (onCD && !VerifyFileOnCDROM(p + ".S", p_iCD)) {
        Write("NO CD: " + p + ".S");
        return 0;
    }
    // A name that already ends in ".S" or ".s" does not get the suffix twice.
    if (p.size() < 2 || !rt::EqualNoCase(std::string_view(p).substr(p.size() - 2), ".S")) p += ".S";
    if (rt::StartsWith(p, PATH_CDROM)) PathBuilder().buildCDPath(p);

    TraceLine(simu, "Fichier 32 Bits : " + p);
    // The buffer starts as a copy of the long path with its final zero. The short form replaces
    // the path only when the call returns 0; otherwise the long one is opened.
    std::vector<char> shortForm(p.begin(), p.end());
    shortForm.push_back('\0');
    if (CGATHA32_GetShortPathName(p.c_str(), shortForm.data(), static_cast<int>(shortForm.size())) == 0)
        p = shortForm.data();
    TraceLine(simu, "Fichier 16 Bits : " + p);

    rt::OpenForReading(*this, p, std::ios::binary);
    if (!is_open()) {
        Write("OPEN?: " + p);
        return 0;
    }
    Write("Open " + p);
    // Kept only after a success, so the destructor's message names the file that was opened.
    path = p;
    return 1;
}

namespace {
// PATH_NAME + name + extension into the stream; the text of the path, refused names included.
template <class Stream>
bool OpenUnderDefaultFolder(Stream& file, const std::string& name, const char* extension, std::ios::openmode mode,
                            std::string& path) {
    path = Path_File::PATH_NAME + name + extension;
    if (!IsLogicalName(name)) return false;
    // Chosen at compile time, so that each stream type meets only the function for its own
    // direction.
    if constexpr (std::is_base_of_v<std::ifstream, Stream>) {
        return rt::OpenForReading(file, path, mode);
    } else {
        return rt::OpenForWriting(file, path, mode);
    }
}
} // namespace

int File_Dbf::Open(const std::string& p_sName) {
    name = p_sName;
    std::string p;
    // On failure `p` still holds the attempted path for the message, while the member `path` keeps
    // its former value.
    if (!OpenUnderDefaultFolder(*this, p_sName, ".DBF", std::ios::in | std::ios::binary, p)) {
        Write("UNABLE TO OPEN FILE: " + p);
        return 0;
    }
    path = p;
    return 1;
}

int File_In::Open(const std::string& p_sName) {
    name = p_sName;
    std::string p;
    if (!OpenUnderDefaultFolder(*this, p_sName, "", std::ios::in | std::ios::binary, p)) {
        Write("UNABLE TO OPEN FILE: " + p);
        return 0;
    }
    path = p;
    return 1;
}

int File_Error::Open(const std::string& p_sName) {
    name = p_sName;
    std::string p;
    // The trunc flag empties a file already there, so each opening starts a new one.
    if (!OpenUnderDefaultFolder(*this, p_sName, ".ERR", std::ios::out | std::ios::trunc | std::ios::binary, p)) {
        Write("UNABLE TO OPEN FILE: " + p);
        return 0;
    }
    return 1;
}
