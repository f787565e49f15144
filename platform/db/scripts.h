#pragma once
// Databases made from SQL scripts: the schema and the data of our own databases are kept as
// text (demo/db/), and made into database files by the embedded engine, without a server.
//
// A folder of scripts holds one sub-folder per database: "GPC2/" becomes "GPC2.FDB". The ".sql"
// files of a sub-folder run in the order of their names. Scripts are UTF-8 text; statements end
// with ";" (no SET TERM), "--" and "/* */" are comments, and a statement that changes the schema
// is committed at once so that the next ones see it.
#include <string>
#include <string_view>
#include <vector>

namespace rt::db {

class Connection;

// The statements of a script, in order (comments and blank statements dropped).
std::vector<std::string> SplitScript(std::string_view script);
// Runs the statements of a script (UTF-8, turned into Windows-1252) on an open connection,
// and commits. On failure, `error` names the statement and Firebird's message.
bool RunScript(Connection& connection, std::string_view script, std::string& error);

// Makes the database file `file` (replacing one that is there) from the scripts, in order.
bool BuildDatabase(const std::string& file, const std::vector<std::string>& scriptFiles, std::string& error);
// Makes one database file in `outputFolder` for each sub-folder of `scriptsFolder`.
bool BuildDatabases(const std::string& scriptsFolder, const std::string& outputFolder, std::string& error);

// The user that owns the databases we make.
inline constexpr const char* kDatabaseOwner = "SYSDBA";

} // namespace rt::db
