#pragma once
// The workstation's setup: values of setup.ini at the installation root ("Key=value" lines,
// looked up by the key as the callers write it, trailing "=" included, without regard to case)
// and the data folders every file class reaches through Path_File.
#include <string>

void LoadSetupVar(const char* key, const char* defaultValue, std::string& value);
void LoadSetupVar(const char* key, int defaultValue, int& value);
void LoadSetupPath(const char* key, const char* defaultValue, std::string& value);
// The value of a setup key, or the default when setup.ini has none.
std::string SetupValue(const char* key, const char* defaultValue = "");
// The same value as setup.ini writes it, in UTF-8: for a peer that takes UTF-8 (a mail's header),
// which a line saved in UTF-8 gives whole, letters outside Windows-1252 included. Each line of the
// file is read in the code page it was saved in: UTF-8 when it is UTF-8 throughout, else
// Windows-1252.
std::string SetupValueUtf8(const char* key, const char* defaultValue = "");
// A folder of the setup (or the default), ending with a backslash when not empty.
std::string SetupFolder(const char* key, const char* defaultValue = "");

namespace rt {
// The setup file's name under the installation root.
inline constexpr const char* kSetupFileName = "setup.ini";
// Forgets what was read, so that the next look-up reads setup.ini again (and Path_File its folders).
void ReloadSetup();
} // namespace rt

// The folder holder of the file classes. Folder texts are Windows paths that end with a
// backslash (PATH_MORE excepted: its readers add their own); relative ones lie under the
// installation root. Each is read from the setup key of its own name ("PATH_TEP=" ...).
class Path_File {
public:
    Path_File();
    virtual ~Path_File() = default;

    static std::string PATH_TEP;
    static std::string PATH_MENU;
    static std::string PATH_MORE;
    static std::string PATH_SYMPTOME;
    static std::string PATH_DEF;
    static std::string PATH_NAME;
    static std::string PATH_CDROM;
    static std::string PATH_IMG;
    static std::string PATH_ICON;
    static std::string PATH_DICO;
    static std::string PATH_EXEC;
    static std::string PATH_CBDPARAM;
    static std::string PATH_BD_MDIAG;
    static std::string FILE_MENU_EMTREE_INTERNET;
    static std::string FILE_VERSION_HD;
    // Cuts menu-tree names into folders: its first character is the cut mark.
    static std::string SEPARATOR_CALC;

    // Reads the folders from the setup (done once, on the first Path_File or after ReloadSetup).
    static void LoadFolders();
};

// Rewrites a path on the data CD-ROM into the path at which its file can be opened: the
// PATH_CDROM prefix is replaced by the setup's "PathCDROMReel=" when it names one.
class PathBuilder {
public:
    void buildCDPath(std::string& path);
};
