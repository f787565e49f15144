/*
 * Reads the database settings from the setup on first use, keeps them in one process-wide cache,
 * and joins folders and files into full database names. The name functions go through Settings(),
 * so they follow a re-read after ForgetSettings.
 */
#include "db/settings.h"

#include "runtime/setup.h"

#include <optional>

namespace rt::db {

namespace {

std::optional<DatabaseSettings>& Cache() {
    static std::optional<DatabaseSettings> settings;
    return settings;
}

std::string WithoutTrailingBackslashes(std::string text) {
    while (!text.empty() && text.back() == '\\')
        text.pop_back();
    return text;
}

} // namespace

const DatabaseSettings& Settings() {
    std::optional<DatabaseSettings>& cache = Cache();
    if (!cache) {
        Path_File folders;
        DatabaseSettings s;
        s.folder = WithoutTrailingBackslashes(Path_File::PATH_CBDPARAM);
        LoadSetupVar("LoginCBDParam=", "", s.login);
        s.login = WithoutTrailingBackslashes(s.login);
        LoadSetupVar("MdpCBDParam=", "", s.password);
        s.password = WithoutTrailingBackslashes(s.password);
        LoadSetupVar("FichierCBDParam=", "GPC2.FDB", s.file);
        s.file = WithoutTrailingBackslashes(s.file);
        LoadSetupVar("PathBdDMoteur=", "C:\\APP\\KASTORIN\\EXE\\BaseMotr", s.engineFolder);
        s.engineFolder = WithoutTrailingBackslashes(s.engineFolder);
        // The cache is filled only once all values are read.
        cache = std::move(s);
    }
    return *cache;
}

// References returned earlier by Settings() are no longer valid after this.
void ForgetSettings() { Cache().reset(); }

std::string JoinFolder(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    char last = folder.back();
    if (last == '\\' || last == '/') return folder + file;
    // A slash is used only when the folder has slashes and no backslash: "/data/base" takes "/",
    // while "C:\base", "C:/a\b" and a folder without separators take "\".
    bool slashes = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    return folder + (slashes ? '/' : '\\') + file;
}

std::string ParameterDatabaseName() { return JoinFolder(Settings().folder, Settings().file); }

std::string EngineDatabaseName() { return JoinFolder(Settings().engineFolder, kEngineDatabaseFile); }

} // namespace rt::db
