#pragma once
// The database settings of the setup, read once, the first time they are needed:
//   PATH_CBDPARAM (Path_File)  folder of the parameter database (fault labels, parameters)
//   "FichierCBDParam="         its file, default "GPC2.FDB"
//   "LoginCBDParam="           login of the Firebird databases, default empty
//   "MdpCBDParam="             their password, default empty; never written to the debug stream
//   "PathBdDMoteur="           folder of the engine database "RUNKITDB.FDB" (engine tables and
//                              tool context), default "C:\APP\KASTORIN\EXE\BaseMotr"
// Trailing backslashes are removed from each value. A folder may also be "host:path" on a
// Firebird server.
#include <string>

namespace rt::db {

struct DatabaseSettings {
    std::string folder;
    std::string file;
    std::string login;
    std::string password;
    std::string engineFolder;
};

inline constexpr const char* kEngineDatabaseFile = "RUNKITDB.FDB";

const DatabaseSettings& Settings();
// Makes the next Settings() read the setup again (tests, a new installation root).
void ForgetSettings();

// A file name after a folder text, with the folder's own kind of separator.
std::string JoinFolder(const std::string& folder, const std::string& file);
// The parameter database (folder + file) and the engine database (engine folder + RUNKITDB.FDB).
std::string ParameterDatabaseName();
std::string EngineDatabaseName();

} // namespace rt::db
