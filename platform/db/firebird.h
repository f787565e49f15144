#pragma once
// A small layer over the Firebird client library. A database file opens in the embedded engine
// that the client library loads into the process (no server runs); a name "host:path" reaches a
// Firebird server instead. Texts travel as Windows-1252, the character set of every connection.
// Every statement is prepared, and values reach it only as bound parameters.
//
// Errors (the database name and Firebird's message, never the password) go to the debug stream
// and stay readable through LastError().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::db {

// Where the embedded engine keeps its lock files ("lock") and its temporary files ("tmp"):
// both are made under `folder`, private to the user. It must be chosen before the first
// connection of the process; later calls answer false. Without a choice the engine uses
// $FIREBIRD_LOCK when the environment sets it, else a private folder of the user under
// $XDG_RUNTIME_DIR or the temporary folder.
bool SetEngineFolder(const std::string& folder);
// The folder chosen or made for the engine; empty before the first connection.
std::string EngineFolder();
// Stops the embedded engine at the end of the process (after every connection is closed).
void ShutdownEngine();

// A database as Firebird names it: a real file path for the embedded engine, or "host:path"
// (also "host/port:path") for a server.
struct DatabaseLocation {
    bool onServer = false;
    std::string name;
};
// Where a database name of the setup lies: "host:path" goes to the server as written; any other
// text is a Windows path that the path layer turns into the file's real path. A drive letter
// ("C:\BASES\GPC2.FDB") is a path, not a host.
DatabaseLocation LocateDatabase(std::string_view setupName);
// A real file path, taken as it is (tools and tests that work outside the installation).
DatabaseLocation LocalDatabase(const std::string& realPath);

// While one lives, a connection that closes leaves its attachment open, and the next connection
// to the same database with the same login takes it instead of attaching anew: the embedded engine
// starts the database once, not once a query (an attachment made and closed costs a tenth of a
// second, far more on a busy machine). Work that asks the databases again and again holds one (the
// global test reads the fault bases for each ECU family). The attachments kept are closed when the
// last one ends; work not committed is rolled back at each close, as always.
class AttachmentsKept {
public:
    AttachmentsKept();
    ~AttachmentsKept();
    AttachmentsKept(const AttachmentsKept&) = delete;
    AttachmentsKept& operator=(const AttachmentsKept&) = delete;
};
// The attachments kept, unused, at this moment (tests).
int KeptAttachmentCount();

class Statement;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Attaches to an existing database (a missing file is not made). An empty login leaves the
    // engine's own user (the system user in embedded mode).
    bool Open(const DatabaseLocation& where, const std::string& login, const std::string& password);
    // Makes a new database file with Windows-1252 as its character set, and stays attached.
    bool Create(const DatabaseLocation& where, const std::string& login, const std::string& password);
    // Work not committed is rolled back; the statements of the connection are released.
    void Close();
    bool IsOpen() const;
    const std::string& Name() const;

    bool Commit();
    bool Rollback();
    // Runs one statement of a trusted script (schema and data of our own files, never text built
    // from data) without parameters.
    bool ExecuteScriptStatement(const std::string& sql);

    const std::string& LastError() const;

    struct Impl;

private:
    friend class Statement;
    std::unique_ptr<Impl> m_pImpl;
};

// One prepared statement. Parameters are the "?" marks of the text, numbered from 0; columns
// of a result are numbered from 0 and read as text (numbers in decimal).
class Statement {
public:
    Statement(Connection& connection, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsPrepared() const;

    void Bind(int index, std::string_view value);
    void Bind(int index, int64_t value);
    void BindNull(int index);

    // Runs the statement with the bound parameters; a query is then read with Fetch.
    bool Execute();
    // Moves to the next row: false at the end of the result or on an error.
    bool Fetch();
    // True when preparing, running or reading the statement failed (the connection's LastError()).
    bool Failed() const;

    int ColumnCount() const;
    bool IsNull(int column) const;
    // The column's text, trailing blanks of fixed-width columns included; empty when NULL.
    std::string GetString(int column) const;
    // The column read as a decimal integer; `fallback` when NULL or not a number.
    int64_t GetInt(int column, int64_t fallback = 0) const;

    struct Impl;

private:
    friend struct Connection::Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace rt::db
