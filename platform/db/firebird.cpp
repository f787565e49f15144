/*
 * Wraps the Firebird client library in connections and prepared statements that exchange their
 * values as text. Opening a connection prepares the embedded engine's folders once per process,
 * then attaches, or takes over an attachment left idle while an AttachmentsKept lives. A statement
 * registers with its connection, and preparing it starts a transaction if none runs. Bind, Execute
 * and Fetch then follow in that order, and the getters read the current row. Closing a connection
 * rolls back, releases its statements and detaches or parks the attachment. The engine state and
 * the idle attachments are shared by the whole process, without a lock.
 */
#include "db/firebird.h"

#include "db/icu_libraries.h"

#include "runtime/debug.h"
#include "runtime/paths.h"

#include <ibase.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::db {

namespace {

// Serves both as the connection's character set and as the default one of databases made here, so
// text passes between them in one encoding.
constexpr const char* kCharset = "WIN1252";
constexpr unsigned short kDialect = 3;
// Page size of the databases we make: small files, quick to copy.
constexpr int kPageSize = 4096;
// Room for a number, a date or a time read as text.
constexpr short kTextOfValue = 64;

// ---- The embedded engine's folders ------------------------------------------------------

struct EngineState {
    // Once true, the folder is settled for the life of the process: SetEngineFolder then refuses
    // and PrepareEngine returns at once.
    bool started = false;
    std::string chosen; // by SetEngineFolder
    std::string inUse;
};

EngineState& Engine() {
    static EngineState state;
    return state;
}

// Makes (or checks) a folder that only this user can reach.
bool MakePrivateFolder(const std::string& path) {
    // An existing entry is accepted at this point because the next checks decide whether it is
    // usable.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link to a folder is refused, as is a folder
    // owned by another user.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // The mask 077 picks the rights of group and others: mode 0755 leaves 055 and is narrowed to
    // 0700, mode 0700 leaves 0 and stays.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

bool MakeEngineFolders(const std::string& folder) {
    std::error_code ec;
    // The error is dropped because MakePrivateFolder then fails if the folder is still missing.
    std::filesystem::create_directories(folder, ec);
    return MakePrivateFolder(folder) && MakePrivateFolder(folder + "/lock") && MakePrivateFolder(folder + "/tmp");
}

std::string DefaultEngineFolder() {
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR"); runtimeDir && *runtimeDir)
        return std::string(runtimeDir) + "/rz2000-firebird";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    // The user's number in the name gives each user a folder of their own in the shared temporary
    // directory; one common name would fail the owner check for the second user.
    return base + "/rz2000-firebird-" + std::to_string(::geteuid());
}

// Sets the engine's environment once, before the client library starts its engine.
bool PrepareEngine(std::string& error) {
    EngineState& e = Engine();
    if (e.started) return true;
    // Reads the loader's folders for the ICU libraries before the engine looks for them, and
    // has the engine's loads of the missing ones answered at once.
    AnswerEngineIcuLoads();
    std::string folder = e.chosen;
    if (folder.empty()) {
        // A folder chosen by the program comes before FIREBIRD_LOCK, and that variable before the
        // default folder. When the variable serves, its folder is taken as it is, with nothing
        // made or checked, and inUse is the lock folder itself rather than its parent.
        if (const char* lock = std::getenv("FIREBIRD_LOCK"); lock && *lock) {
            e.inUse = lock;
            e.started = true;
            return true;
        }
        folder = DefaultEngineFolder();
    }
    if (!MakeEngineFolders(folder)) {
        // The started flag stays false here, so a later opening tries the folders again.
        error = "the engine folder " + folder + " cannot be made private to this user";
        return false;
    }
    ::setenv("FIREBIRD_LOCK", (folder + "/lock").c_str(), 1);
    ::setenv("FIREBIRD_TMP", (folder + "/tmp").c_str(), 1);
    e.inUse = folder;
    e.started = true;
    return true;
}

// The client library puts its own handlers on SIGINT and SIGTERM at its first attachment. Its
// handler shuts the engine down from a thread of its own and, when the program had no handler,
// ends nothing: a stop signal would be swallowed, and the program's own end would then race the
// library's shutdown. The stop signals are the program's: they are held while the library
// attaches (the threads it starts meanwhile never take them), the handlers in place before are
// put back, and a signal that arrived meanwhile is delivered to them when they are released.
class StopSignalsKept {
public:
    StopSignalsKept() {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        // The signals are blocked before the handlers are read and the library is called; threads
        // started from here inherit the mask.
        m_bHeld = ::pthread_sigmask(SIG_BLOCK, &stops, &m_Mask) == 0;
        // A null new action only reads the present one. The flags record which readings succeeded,
        // so the destructor restores no handler that was not saved.
        m_bInt = ::sigaction(SIGINT, nullptr, &m_Int) == 0;
        m_bTerm = ::sigaction(SIGTERM, nullptr, &m_Term) == 0;
    }
    // The handlers go back before the mask: a pending signal is delivered as soon as it is
    // unblocked, and in the other order it would reach the library's handler.
    ~StopSignalsKept() {
        if (m_bInt) ::sigaction(SIGINT, &m_Int, nullptr);
        if (m_bTerm) ::sigaction(SIGTERM, &m_Term, nullptr);
        if (m_bHeld) ::pthread_sigmask(SIG_SETMASK, &m_Mask, nullptr);
    }
    StopSignalsKept(const StopSignalsKept&) = delete;
    StopSignalsKept& operator=(const StopSignalsKept&) = delete;

private:
    sigset_t m_Mask{};
    struct sigaction m_Int {};
    struct sigaction m_Term {};
    bool m_bHeld = false, m_bInt = false, m_bTerm = false;
};

// ---- Firebird's status and parameter blocks ---------------------------------------------

std::string Message(const ISC_STATUS* status) {
    std::string text;
    char line[1024];
    const ISC_STATUS* p = status;
    // Each call of fb_interpret writes one message and moves the pointer on, until it returns 0.
    // Two messages "a" and "b" become "a - b".
    while (fb_interpret(line, sizeof line, &p) > 0) {
        if (!text.empty()) text += " - ";
        text += line;
    }
    return text.empty() ? "unknown error" : text;
}

// Builds the database parameter block of an attachment: a version byte, then for each entry a tag,
// a length byte and the value.
class ParameterBlock {
public:
    ParameterBlock() { m_Bytes.push_back(isc_dpb_version1); }
    bool Add(char tag, const std::string& value) {
        // The length has a single byte, so 255 is the longest value that fits; a longer one is
        // refused with the block unchanged.
        if (value.size() > 255) return false;
        m_Bytes.push_back(tag);
        m_Bytes.push_back(static_cast<char>(value.size()));
        m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
        return true;
    }
    void Add(char tag, int32_t value) {
        m_Bytes.push_back(tag);
        m_Bytes.push_back(4);
        // Least significant byte first, as the block requires: the page size 4096 (0x1000) is
        // written as 00 10 00 00.
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    }
    // Scrubs the block: it may hold the password.
    ~ParameterBlock() { std::fill(m_Bytes.begin(), m_Bytes.end(), '\0'); }
    const char* Data() const { return m_Bytes.data(); }
    short Size() const { return static_cast<short>(m_Bytes.size()); }

private:
    std::vector<char> m_Bytes;
};

struct FreeDeleter {
    // The descriptor comes from calloc, so it must go back through free and not delete.
    void operator()(XSQLDA* p) const { std::free(p); }
};
using Descriptor = std::unique_ptr<XSQLDA, FreeDeleter>;

// The size of an XSQLDA depends on its number of entries. sqln holds the room allotted here, while
// the library writes the number it needs into sqld.
Descriptor MakeDescriptor(int count) {
    count = std::max(count, 1);
    auto* p = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
    if (!p) std::abort();
    p->version = SQLDA_VERSION1;
    p->sqln = static_cast<ISC_SHORT>(count);
    return Descriptor(p);
}

bool IsText(short sqltype) {
    // The lowest bit of an SQL type tells that the value may be NULL; it is cleared before
    // comparing, so 453 matches SQL_TEXT (452).
    short t = sqltype & ~1;
    return t == SQL_TEXT || t == SQL_VARYING;
}

bool LooksLikeHost(std::string_view host) {
    // At least two characters, so that the drive letter of "C:/x.fdb" is not taken for a host. A
    // leading dot or slash marks a path.
    if (host.size() < 2 || host[0] == '.' || host[0] == '/') return false;
    for (char c : host) {
        unsigned char u = static_cast<unsigned char>(c);
        // The slash is allowed inside because a host may carry a port, as in "srv/3050".
        if (!std::isalnum(u) && c != '.' && c != '-' && c != '_' && c != '/') return false;
    }
    return true;
}

// The attachments that closed connections left open while an AttachmentsKept lives: the
// database, and the login and password they were made with, which the next connection must give.
struct KeptAttachment {
    std::string name;
    std::string credentials;
    isc_db_handle db = 0;
};
struct Keeping {
    // Counts the living AttachmentsKept objects; closed connections park their attachment while it
    // is above 0.
    int holders = 0;
    std::vector<KeptAttachment> idle;
};
Keeping& Kept() {
    static Keeping keeping;
    return keeping;
}

// The zero byte keeps the two parts apart: without it, "ab" with "c" would equal "a" with "bc".
std::string Credentials(const std::string& login, const std::string& password) { return login + '\0' + password; }

// Wipes a text that may hold a password.
void Scrub(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

} // namespace

AttachmentsKept::AttachmentsKept() { ++Kept().holders; }

AttachmentsKept::~AttachmentsKept() {
    Keeping& k = Kept();
    // With nested holders, the last one to go detaches the idle attachments. Attachments in use by
    // open connections are not in this list and stay.
    if (--k.holders > 0) return;
    for (KeptAttachment& a : k.idle) {
        ISC_STATUS_ARRAY status;
        if (isc_detach_database(status, &a.db))
            DebugStream::acqFlux("firebird") << "Firebird: " << a.name << ": close: " << Message(status) << "\n";
        Scrub(a.credentials);
    }
    k.idle.clear();
}

int KeptAttachmentCount() { return static_cast<int>(Kept().idle.size()); }

bool SetEngineFolder(const std::string& folder) {
    EngineState& e = Engine();
    // The choice must come before the first opening that prepares the engine; after that the
    // environment is set and a new folder would have no effect.
    if (e.started || folder.empty()) return false;
    if (!MakeEngineFolders(folder)) return false;
    e.chosen = folder;
    return true;
}

std::string EngineFolder() { return Engine().inUse; }

void ShutdownEngine() {
    // Does nothing in a process where the engine was not prepared, so a program that opened no
    // database can call it too.
    if (Engine().started) fb_shutdown(0, fb_shutrsn_app_stopped);
}

DatabaseLocation LocateDatabase(std::string_view setupName) {
    size_t colon = setupName.find(':');
    // In "srv:/data/x.fdb" the part before the colon reads as a host, so the whole name goes to
    // the server. "/data/x.fdb" has no colon and is resolved as a local file.
    if (colon != std::string_view::npos && LooksLikeHost(setupName.substr(0, colon)))
        return DatabaseLocation{true, std::string(setupName)};
    return DatabaseLocation{false, RealPath(setupName)};
}

DatabaseLocation LocalDatabase(const std::string& realPath) { return DatabaseLocation{false, realPath}; }

// ---- Connection ---------------------------------------------------------------------------

struct Connection::Impl {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    std::string name;
    std::string credentials; // those of the attachment, which an AttachmentsKept may keep
    std::string lastError;
    // Pointers that the connection does not own. A statement adds itself when built and leaves the
    // list when destroyed, so the connection can close cursors and release handles before they
    // lose their transaction or attachment.
    std::vector<Statement::Impl*> statements;

    ~Impl() { Scrub(credentials); }

    void Fail(const std::string& what, const std::string& message) {
        lastError = what + ": " + message;
        DebugStream::acqFlux("firebird") << "Firebird: " << (name.empty() ? "(no database)" : name) << ": " << lastError
                                         << "\n";
    }
    void Fail(const std::string& what, const ISC_STATUS* status) { Fail(what, Message(status)); }

    bool Attach(const DatabaseLocation& where, const std::string& login, const std::string& password, bool create);
    bool EnsureTransaction();
    void CloseCursors();
    bool EndTransaction(bool commit);
    void Detach();
};

struct Statement::Impl {
    // Null when the statement was built on a closed database or its connection has since closed;
    // Execute and Fetch then answer false.
    Connection::Impl* conn = nullptr;
    isc_stmt_handle stmt = 0;
    bool prepared = false;
    bool failed = false;
    bool isQuery = false;
    bool cursorOpen = false;
    bool pendingRow = false; // the one row of a statement that answers without a cursor
    Descriptor in;
    Descriptor out;

    // The text and indicator live here because the input descriptor points at them while the
    // statement runs.
    struct Param {
        bool null = true;
        bool bound = false;
        std::string text;
        short ind = -1;
        // The described type and subtype are saved at preparation, since Execute overwrites the
        // descriptor's own type fields.
        bool describedText = false;
        short describedSubtype = 0;
    };
    std::vector<Param> params;

    struct Column {
        std::vector<char> buffer;
        short ind = -1;
    };
    std::vector<Column> columns;

    void Prepare(const char* sql);
    void Fail(const std::string& what, const std::string& message) {
        failed = true;
        if (conn) conn->Fail(what, message);
    }
    void Fail(const std::string& what, const ISC_STATUS* status) { Fail(what, Message(status)); }
    void Release(); // frees the handle; the statement can no longer run
    // DSQL_close ends the cursor and keeps the prepared statement, so it can run again with new
    // values; Release uses DSQL_drop to free it altogether.
    void CloseCursor() {
        if (cursorOpen && stmt) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &stmt, DSQL_close);
        }
        cursorOpen = false;
        pendingRow = false;
    }
};

bool Connection::Impl::Attach(const DatabaseLocation& where, const std::string& login, const std::string& password,
                              bool create) {
    name = where.name;
    Scrub(credentials);
    if (!create) {
        // An idle attachment serves again if the database name and credentials both match, so a
        // connection cannot take over one made under another login. A creation skips this search,
        // as it needs a new file.
        Keeping& k = Kept();
        std::string wanted = Credentials(login, password);
        auto kept = std::find_if(k.idle.begin(), k.idle.end(),
                                 [&](const KeptAttachment& a) { return a.name == name && a.credentials == wanted; });
        Scrub(wanted);
        if (kept != k.idle.end()) {
            db = kept->db;
            credentials = kept->credentials;
            Scrub(kept->credentials);
            // The entry leaves the list as its handle moves to this connection: one handle must
            // not have two owners that could both detach it.
            k.idle.erase(kept);
            return true;
        }
    }
    std::string engineError;
    if (!PrepareEngine(engineError)) {
        Fail(create ? "create" : "open", engineError);
        return false;
    }
    ParameterBlock dpb;
    // A file opens in the embedded engine only, a "host:path" name on a server only.
    dpb.Add(isc_dpb_config, std::string(where.onServer ? "Providers=Remote" : "Providers=Engine12"));
    if (!login.empty() && !dpb.Add(isc_dpb_user_name, login)) {
        Fail(create ? "create" : "open", "the login is too long");
        return false;
    }
    if (!password.empty() && !dpb.Add(isc_dpb_password, password)) {
        Fail(create ? "create" : "open", "the password is too long");
        return false;
    }
    dpb.Add(isc_dpb_lc_ctype, std::string(kCharset));
    if (create) {
        dpb.Add(isc_dpb_set_db_charset, std::string(kCharset));
        dpb.Add(isc_dpb_sql_dialect, static_cast<int32_t>(kDialect));
        dpb.Add(isc_dpb_page_size, static_cast<int32_t>(kPageSize));
    }
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc;
    {
        // Lives for the library call alone; the stop signals work normally again before the result
        // is examined.
        StopSignalsKept kept;
        rc = create ? isc_create_database(status, 0, name.c_str(), &db, dpb.Size(), dpb.Data(), 0)
                    : isc_attach_database(status, 0, name.c_str(), &db, dpb.Size(), dpb.Data());
    }
    if (rc) {
        // A zero handle is what IsOpen tests, so a failed opening leaves the connection plainly
        // closed.
        db = 0;
        Fail(create ? "create" : "open", status);
        return false;
    }
    credentials = Credentials(login, password);
    return true;
}

bool Connection::Impl::EnsureTransaction() {
    // Transactions start on demand, at a preparation or an execution. After a commit, the next
    // execution opens a new one without any call by the user.
    if (tr) return true;
    if (!db) {
        Fail("transaction", "the database is not open");
        return false;
    }
    // Read committed with record versions reads the last committed state even while another
    // transaction changes the row. With nowait, a conflicting write fails at once instead of
    // waiting.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    if (isc_start_transaction(status, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb)) {
        tr = 0;
        Fail("transaction", status);
        return false;
    }
    return true;
}

void Connection::Impl::CloseCursors() {
    for (Statement::Impl* s : statements)
        s->CloseCursor();
}

bool Connection::Impl::EndTransaction(bool commit) {
    if (!tr) return true;
    // Cursors belong to the transaction and are closed first. The prepared statements survive and
    // can run again in the next transaction.
    CloseCursors();
    ISC_STATUS_ARRAY status;
    if (commit ? isc_commit_transaction(status, &tr) : isc_rollback_transaction(status, &tr)) {
        Fail(commit ? "commit" : "rollback", status);
        // A failed commit leaves the transaction alive, so it is rolled back; its work is then
        // lost. The second status block preserves the commit's error, which has already been
        // recorded.
        if (commit) {
            ISC_STATUS_ARRAY ignored;
            isc_rollback_transaction(ignored, &tr);
        }
        tr = 0;
        return false;
    }
    tr = 0;
    return true;
}

void Connection::Impl::Detach() {
    // Closing discards uncommitted work: a caller that wrote something must call Commit first.
    EndTransaction(false);
    // Statement handles go while the attachment still exists. Release also clears their link to
    // the connection, so a Statement object that outlives it does nothing more to the library when
    // destroyed.
    for (Statement::Impl* s : statements)
        s->Release();
    statements.clear();
    if (db && Kept().holders > 0) {
        // The parked entry takes the handle and a copy of the credentials; clearing db afterwards
        // makes this connection closed.
        Kept().idle.push_back(KeptAttachment{name, credentials, db});
        Scrub(credentials);
        db = 0;
        return;
    }
    Scrub(credentials);
    if (db) {
        ISC_STATUS_ARRAY status;
        if (isc_detach_database(status, &db)) Fail("close", status);
        db = 0;
    }
}

Connection::Connection() : m_pImpl(std::make_unique<Impl>()) {}

Connection::~Connection() { Close(); }

bool Connection::Open(const DatabaseLocation& where, const std::string& login, const std::string& password) {
    // The former database is closed even if the new one then fails to open.
    Close();
    return m_pImpl->Attach(where, login, password, false);
}

bool Connection::Create(const DatabaseLocation& where, const std::string& login, const std::string& password) {
    Close();
    if (where.onServer) {
        // The name is set by hand because Attach, which normally sets it, is not reached; the
        // error message uses it.
        m_pImpl->name = where.name;
        m_pImpl->Fail("create", "databases are made as local files only");
        return false;
    }
    return m_pImpl->Attach(where, login, password, true);
}

void Connection::Close() { m_pImpl->Detach(); }

bool Connection::IsOpen() const { return m_pImpl->db != 0; }

const std::string& Connection::Name() const { return m_pImpl->name; }

bool Connection::Commit() { return m_pImpl->EndTransaction(true); }

bool Connection::Rollback() { return m_pImpl->EndTransaction(false); }

bool Connection::ExecuteScriptStatement(const std::string& sql) {
    // The statement runs inside the current transaction and takes effect for good at Commit, not
    // here.
    if (!m_pImpl->EnsureTransaction()) return false;
    ISC_STATUS_ARRAY status;
    if (isc_dsql_execute_immediate(status, &m_pImpl->db, &m_pImpl->tr, 0, sql.c_str(), kDialect, nullptr)) {
        m_pImpl->Fail("statement", status);
        return false;
    }
    return true;
}

const std::string& Connection::LastError() const { return m_pImpl->lastError; }

// ---- Statement ----------------------------------------------------------------------------

void Statement::Impl::Prepare(const char* sql) {
    if (!conn->EnsureTransaction()) {
        failed = true;
        return;
    }
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, &conn->db, &stmt)) {
        stmt = 0;
        Fail("prepare", status);
        return;
    }
    // Room for eight columns covers short queries in one call. With twelve, sqld comes back as 12
    // against sqln 8, and a second description fills a descriptor of the right size.
    out = MakeDescriptor(8);
    if (isc_dsql_prepare(status, &conn->tr, &stmt, 0, sql, kDialect, out.get())) {
        Fail("prepare", status);
        return;
    }
    if (out->sqld > out->sqln) {
        out = MakeDescriptor(out->sqld);
        if (isc_dsql_describe(status, &stmt, 1, out.get())) {
            Fail("prepare", status);
            return;
        }
    }
    in = MakeDescriptor(8);
    // The parameters go through the same two steps as the columns.
    if (isc_dsql_describe_bind(status, &stmt, 1, in.get())) {
        Fail("prepare", status);
        return;
    }
    if (in->sqld > in->sqln) {
        in = MakeDescriptor(in->sqld);
        if (isc_dsql_describe_bind(status, &stmt, 1, in.get())) {
            Fail("prepare", status);
            return;
        }
    }
    static const char request[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    if (isc_dsql_sql_info(status, &stmt, sizeof request, request, sizeof answer, answer)) {
        Fail("prepare", status);
        return;
    }
    // The answer is a tag byte, a two-byte length and the value. With length bytes 04 00, the type
    // is the four-byte number that starts at answer + 3.
    if (answer[0] == isc_info_sql_stmt_type) {
        short len = static_cast<short>(isc_vax_integer(answer + 1, 2));
        long type = isc_vax_integer(answer + 3, len);
        // Tells statements that open a cursor from those that return at most one row directly;
        // Execute takes a different call for each.
        isQuery = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }

    params.resize(in->sqld);
    for (int i = 0; i < in->sqld; ++i) {
        params[i].describedText = IsText(in->sqlvar[i].sqltype);
        params[i].describedSubtype = in->sqlvar[i].sqlsubtype;
    }
    // Every column comes back as text of the connection's character set.
    columns.resize(out->sqld);
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        // The engine converts numbers and dates to text when asked for a text type. The scale is
        // cleared because it described the numeric form.
        if (!IsText(v.sqltype)) {
            v.sqllen = kTextOfValue;
            v.sqlsubtype = 0;
            v.sqlscale = 0;
        }
        v.sqltype = SQL_VARYING + 1;
        // Two bytes of length come before the characters: a 30-byte text column needs 32 bytes, a
        // converted number 66.
        columns[i].buffer.assign(sizeof(short) + static_cast<size_t>(v.sqllen), '\0');
        // The descriptor keeps the addresses of these buffers and indicators, so the columns must
        // not be resized after this loop.
        v.sqldata = columns[i].buffer.data();
        v.sqlind = &columns[i].ind;
    }
    prepared = true;
}

void Statement::Impl::Release() {
    CloseCursor();
    if (stmt) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        stmt = 0;
    }
    prepared = false;
    conn = nullptr;
}

Statement::Statement(Connection& connection, const char* sql) : m_pImpl(std::make_unique<Impl>()) {
    Connection::Impl* conn = connection.m_pImpl.get();
    if (!conn->db) {
        m_pImpl->failed = true;
        conn->Fail("prepare", "the database is not open");
        return;
    }
    m_pImpl->conn = conn;
    // Registered before preparation, so even a statement that fails to prepare has its handle
    // dropped when the connection closes.
    conn->statements.push_back(m_pImpl.get());
    m_pImpl->Prepare(sql);
}

Statement::~Statement() {
    // Null when the connection closed first; the handle was dropped then and nothing is left to
    // do.
    if (Connection::Impl* conn = m_pImpl->conn) {
        auto& list = conn->statements;
        list.erase(std::remove(list.begin(), list.end(), m_pImpl.get()), list.end());
        m_pImpl->Release();
    }
}

bool Statement::IsPrepared() const { return m_pImpl->prepared; }

bool Statement::Failed() const { return m_pImpl->failed; }

void Statement::Bind(int index, std::string_view value) {
    if (!m_pImpl->prepared) return;
    assert(index >= 0 && index < static_cast<int>(m_pImpl->params.size()) && "parameter index out of range");
    Impl::Param& p = m_pImpl->params[index];
    // The value is copied, so the caller's text need not last until Execute. It stays bound for
    // later executions until it is replaced.
    p.text.assign(value);
    p.null = false;
    p.bound = true;
}

// A number travels as its decimal text, 12 as "12", and the engine converts it to the parameter's
// type.
void Statement::Bind(int index, int64_t value) { Bind(index, std::to_string(value)); }

void Statement::BindNull(int index) {
    if (!m_pImpl->prepared) return;
    assert(index >= 0 && index < static_cast<int>(m_pImpl->params.size()) && "parameter index out of range");
    Impl::Param& p = m_pImpl->params[index];
    p.text.clear();
    p.null = true;
    // A NULL given on purpose counts as bound; Execute refuses a parameter that was never given.
    p.bound = true;
}

bool Statement::Execute() {
    Impl& s = *m_pImpl;
    if (!s.prepared || !s.conn) return false;
    // Running again drops the unread rows of the previous run, so a caller may take the first row
    // and execute at once with another key.
    s.CloseCursor();
    s.failed = false;
    if (!s.conn->EnsureTransaction()) {
        s.failed = true;
        return false;
    }
    for (size_t i = 0; i < s.params.size(); ++i) {
        Impl::Param& p = s.params[i];
        if (!p.bound) {
            s.Fail("execute", "parameter " + std::to_string(i) + " is not bound");
            return false;
        }
        // The descriptor's length field is a signed 16-bit number, so 32767 bytes is the most it
        // can state.
        if (p.text.size() > 32767) {
            s.Fail("execute", "parameter " + std::to_string(i) + " is too long");
            return false;
        }
        XSQLVAR& v = s.in->sqlvar[i];
        // The added 1 marks the value as nullable, which makes the engine look at the indicator:
        // -1 for NULL, 0 for a value.
        v.sqltype = SQL_TEXT + 1;
        v.sqlsubtype = p.describedText ? p.describedSubtype : 0;
        v.sqlscale = 0;
        v.sqllen = static_cast<ISC_SHORT>(p.text.size());
        v.sqldata = p.text.data();
        p.ind = p.null ? -1 : 0;
        v.sqlind = &p.ind;
    }
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc;
    // Three cases: a select opens a cursor to fetch from; another statement with output columns
    // has its one row written at once and flagged as pending; the rest give no row.
    if (s.isQuery) {
        rc = isc_dsql_execute(status, &s.conn->tr, &s.stmt, 1, s.in.get());
        if (!rc) s.cursorOpen = true;
    } else if (s.out->sqld > 0) {
        rc = isc_dsql_execute2(status, &s.conn->tr, &s.stmt, 1, s.in.get(), s.out.get());
        if (!rc) s.pendingRow = true;
    } else {
        rc = isc_dsql_execute(status, &s.conn->tr, &s.stmt, 1, s.in.get());
    }
    if (rc) {
        s.Fail("execute", status);
        return false;
    }
    return true;
}

bool Statement::Fetch() {
    Impl& s = *m_pImpl;
    // The pending row is already in the buffers, so the first Fetch just announces it and the
    // second answers false.
    if (s.pendingRow) {
        s.pendingRow = false;
        return true;
    }
    if (!s.cursorOpen || !s.conn) return false;
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc = isc_dsql_fetch(status, &s.stmt, 1, s.out.get());
    if (rc == 0) return true;
    // The library returns 100 at the end of the rows, which is no error. Both cases answer false,
    // so a caller that must know the list is complete asks Failed afterwards.
    if (rc != 100) s.Fail("fetch", status);
    s.CloseCursor();
    return false;
}

int Statement::ColumnCount() const { return static_cast<int>(m_pImpl->columns.size()); }

bool Statement::IsNull(int column) const {
    // A column outside the result reads as NULL, so GetString gives an empty text and GetInt the
    // fallback.
    if (column < 0 || column >= ColumnCount()) return true;
    return m_pImpl->columns[column].ind < 0;
}

std::string Statement::GetString(int column) const {
    if (IsNull(column)) return {};
    const std::vector<char>& buffer = m_pImpl->columns[column].buffer;
    short length = 0;
    std::memcpy(&length, buffer.data(), sizeof length);
    // The stored length is held between 0 and the room in the buffer, so the copy cannot run past
    // its end.
    size_t n = std::min(static_cast<size_t>(std::max<short>(length, 0)), buffer.size() - sizeof length);
    return std::string(buffer.data() + sizeof length, n);
}

int64_t Statement::GetInt(int column, int64_t fallback) const {
    std::string text = GetString(column);
    if (text.empty()) return fallback;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    while (end && (*end == ' '))
        ++end;
    // Trailing blanks are accepted, other leftovers are not: "12 " gives 12, while "12.5", a text
    // without digits or a number too large for the type gives the fallback.
    if (end == text.c_str() || (end && *end) || errno == ERANGE) return fallback;
    return v;
}

} // namespace rt::db
