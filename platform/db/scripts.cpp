/*
 * Builds database files from folders of SQL text. BuildDatabases sorts the sub-folders and their
 * scripts, BuildDatabase creates one file and feeds it each script, and RunScript executes the
 * statements that SplitScript cuts out. An error text travels back up through these calls, gaining
 * the script's path on the way, and the first failure stops the whole run.
 */
#include "db/scripts.h"

#include "db/firebird.h"
#include "runtime/text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace rt::db {

namespace {

// Expects a trimmed statement, as SplitScript delivers: "create table T" gives "CREATE", while a
// leading blank would give an empty word.
std::string FirstWord(const std::string& statement) {
    size_t end = 0;
    while (end < statement.size() && std::isalpha(static_cast<unsigned char>(statement[end])))
        ++end;
    return Upper(statement.substr(0, end));
}

bool ChangesSchema(const std::string& statement) {
    static const char* const kWords[] = {"CREATE", "ALTER", "DROP", "RECREATE", "GRANT", "REVOKE", "COMMENT"};
    std::string word = FirstWord(statement);
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return word == w; });
}

bool ReadText(const fs::path& file, std::string& text) {
    // Binary mode keeps the bytes and line ends as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    // An empty file counts as read: it gives an empty text and leaves this stream without error.
    return !in.bad();
}

} // namespace

std::vector<std::string> SplitScript(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    auto finish = [&] {
        // Blank pieces are dropped here, so ";;" yields no statement.
        std::string s = TrimAll(current);
        if (!s.empty()) statements.push_back(s);
        current.clear();
    };
    size_t i = 0;
    while (i < script.size()) {
        char c = script[i];
        if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            size_t end = script.find('\n', i);
            // Stops on the line end itself, which the next turn copies as an ordinary character.
            i = end == std::string_view::npos ? script.size() : end;
            current += ' ';
        } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
            size_t end = script.find("*/", i + 2);
            i = end == std::string_view::npos ? script.size() : end + 2;
            current += ' ';
        } else if (c == '\'' || c == '"') {
            // A quoted text or name runs to its closing quote; a doubled quote stays inside.
            size_t j = i + 1;
            // Semicolons and comment marks met in here are plain text. For 'a''b', j goes from 1
            // to 2, jumps the doubled quote to 4, and stops on the closing quote at 5, so end is
            // 6.
            while (j < script.size()) {
                if (script[j] == c) {
                    if (j + 1 < script.size() && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals the script's size, and the minimum keeps the end
            // inside the text.
            size_t end = std::min(j + 1, script.size());
            current.append(script.substr(i, end - i));
            i = end;
        } else if (c == ';') {
            finish();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack its semicolon.
    finish();
    return statements;
}

bool RunScript(Connection& connection, std::string_view script, std::string& error) {
    const std::vector<std::string> statements = SplitScript(Utf8ToCp1252(script));
    for (size_t n = 0; n < statements.size(); ++n) {
        const std::string& statement = statements[n];
        // A written COMMIT goes through the connection's own Commit. A schema change is committed
        // only if it succeeded, and that commit also covers the data statements before it, so a
        // later rollback cannot undo them.
        bool ok = FirstWord(statement) == "COMMIT" ? connection.Commit()
                                                   : connection.ExecuteScriptStatement(statement) &&
                                                         (!ChangesSchema(statement) || connection.Commit());
        if (!ok) {
            // Built before the rollback, so that LastError still speaks of the failed statement.
            // The statements are in Windows-1252, one byte a character, so the cut at 60 cannot
            // split one; numbering starts at 1.
            error = "statement " + std::to_string(n + 1) + " (" + Cp1252ToUtf8(statement.substr(0, 60)) +
                    "): " + connection.LastError();
            connection.Rollback();
            return false;
        }
    }
    if (!connection.Commit()) {
        error = connection.LastError();
        return false;
    }
    return true;
}

bool BuildDatabase(const std::string& file, const std::vector<std::string>& scriptFiles, std::string& error) {
    std::error_code ec;
    // With an error code given, this does not throw, and a missing file is no error.
    fs::remove(file, ec);
    Connection connection;
    if (!connection.Create(LocalDatabase(file), kDatabaseOwner, "")) {
        error = file + ": " + connection.LastError();
        return false;
    }
    for (const std::string& script : scriptFiles) {
        std::string text;
        std::string why;
        if (!ReadText(script, text)) {
            why = "cannot be read";
        } else if (RunScript(connection, text, why)) {
            continue;
        }
        error = script + ": " + why;
        // Closed before the removal, so that the connection no longer holds the half-built file.
        connection.Close();
        fs::remove(file, ec);
        return false;
    }
    connection.Close();
    return true;
}

bool BuildDatabases(const std::string& scriptsFolder, const std::string& outputFolder, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> databases;
    for (const fs::directory_entry& entry : fs::directory_iterator(scriptsFolder, ec))
        if (entry.is_directory()) databases.push_back(entry.path());
    // A folder that cannot be opened gives an empty loop and sets ec, so it ends here like a
    // folder without sub-folders.
    if (ec || databases.empty()) {
        error = scriptsFolder + ": no database scripts";
        return false;
    }
    std::sort(databases.begin(), databases.end());
    fs::create_directories(outputFolder, ec);
    for (const fs::path& folder : databases) {
        std::vector<std::string> scripts;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && EqualNoCase(entry.path().extension().string(), ".sql"))
                scripts.push_back(entry.path().string());
        // Directory order is unspecified, hence the sort. It compares text, not numbers: "10.sql"
        // runs before "2.sql".
        std::sort(scripts.begin(), scripts.end());
        const std::string file = (fs::path(outputFolder) / (folder.filename().string() + ".FDB")).string();
        // Databases finished before the failure stay in the output folder.
        if (!BuildDatabase(file, scripts, error)) return false;
    }
    return true;
}

} // namespace rt::db
