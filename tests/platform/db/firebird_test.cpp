/*
 * Checks the layer over the Firebird client: sorting server names from file paths, cutting scripts
 * into statements, and the life of connections and statements. The usual path is to open a
 * Connection, prepare a Statement on it, bind values by position from 0, execute, and fetch row by
 * row. Changes reach other connections only after Commit, and closing a connection makes its
 * statements unusable. Several tests build an empty database of their own, the others use the
 * installed demo databases.
 */
#include "db/firebird.h"
#include "db/scripts.h"
#include "db/settings.h"
#include "runtime/paths.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

using namespace rt::db;

namespace {

// What stands before the first colon decides: a single letter, as in "C:\BASES\GPC2.FDB", is a
// drive and so a local path, while a longer name such as "dbserver" or "dbserver/3051" is a host.
TEST(LocateDatabase, HostNamesGoToTheServerAndPathsToTheEngine) {
    struct Case {
        const char* name;
        bool onServer;
    } cases[] = {
        {"dbserver:/data/GPC2.FDB", true},
        {"dbserver/3051:C:\\BASES\\GPC2.FDB", true},
        {"10.0.0.5:GPC2", true},
        {"C:\\BASES\\GPC2.FDB", false},
        {"BASES\\GPC2.FDB", false},
        {"\\APP\\BASES\\GPC2.FDB", false},
        {"GPC2.FDB", false},
    };
    for (const Case& c : cases) {
        DatabaseLocation where = LocateDatabase(c.name);
        EXPECT_EQ(where.onServer, c.onServer) << c.name;
        // A server name must stay exactly as given, because its path belongs to the other machine;
        // a local one is turned into the real path of this installation.
        if (c.onServer)
            EXPECT_EQ(where.name, c.name);
        else
            EXPECT_EQ(where.name, rt::RealPath(c.name)) << c.name;
    }
}

TEST(JoinFolder, PutsTheFolderSeparatorOnce) {
    EXPECT_EQ(JoinFolder("BASES", "GPC2.FDB"), "BASES\\GPC2.FDB");
    EXPECT_EQ(JoinFolder("BASES\\", "GPC2.FDB"), "BASES\\GPC2.FDB");
    EXPECT_EQ(JoinFolder("", "GPC2.FDB"), "GPC2.FDB");
    // A server folder written with slashes is joined with a slash, not with the backslash used for
    // local folders.
    EXPECT_EQ(JoinFolder("dbserver:/data", "GPC2.FDB"), "dbserver:/data/GPC2.FDB");
}

TEST(SplitScript, CutsAtSemicolonsOutsideTextsAndComments) {
    const std::string script = "-- a comment; not a statement\n"
                               "CREATE TABLE T (A VARCHAR(10));\n"
                               "INSERT INTO T VALUES ('a;b');  /* a ; comment */\n"
                               "INSERT INTO T VALUES ('it''s; here');\n"
                               "  ;  \n"
                               "SELECT \"Odd;Name\" FROM T";
    std::vector<std::string> statements = SplitScript(script);
    // The lone semicolon between blanks makes no statement, the comments are dropped, and the last
    // statement counts although no semicolon ends it. The doubled quote in 'it''s; here' does not
    // end the text, so the semicolon after it does not cut.
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0], "CREATE TABLE T (A VARCHAR(10))");
    EXPECT_EQ(statements[1], "INSERT INTO T VALUES ('a;b')");
    EXPECT_EQ(statements[2], "INSERT INTO T VALUES ('it''s; here')");
    EXPECT_EQ(statements[3], "SELECT \"Odd;Name\" FROM T");
}

class ConnectionTest : public InstallationTest {
protected:
    // Gives a real path for LocalDatabase; names in the installation's own form, with backslashes,
    // go through LocateDatabase instead.
    std::string FilePath(const char* name) const { return inst.Root() + "/" + name; }
};

TEST_F(ConnectionTest, BoundTextsRoundTripInWindows1252) {
    const std::string file = FilePath("ROUNDTRIP.FDB");
    std::string error;
    ASSERT_TRUE(BuildDatabase(file, {}, error)) << error;

    Connection c;
    ASSERT_TRUE(c.Open(LocalDatabase(file), kDatabaseOwner, "")) << c.LastError();
    ASSERT_TRUE(RunScript(c, "CREATE TABLE T (K VARCHAR(40) NOT NULL PRIMARY KEY, V VARCHAR(60), N INTEGER);", error))
        << error;
    const std::string values[] = {"d'Artagnan", "tension trop élevée", "ÀÉÈ œ € ÿ", "x' OR '1'='1", ""};
    {
        Statement insert(c, "INSERT INTO T (K, V, N) VALUES (?, ?, ?)");
        ASSERT_TRUE(insert.IsPrepared());
        int n = 0;
        for (const std::string& v : values) {
            insert.Bind(0, "key " + std::to_string(n));
            insert.Bind(1, v);
            // The number is raised only in this last bind, after the key was built from it, so row
            // "key 3" holds values[3] and the number 3.
            insert.Bind(2, static_cast<int64_t>(n++));
            ASSERT_TRUE(insert.Execute()) << c.LastError();
        }
        // This row has real nulls, to be told apart from "key 4", whose value is an empty text.
        insert.Bind(0, "null");
        insert.BindNull(1);
        insert.BindNull(2);
        ASSERT_TRUE(insert.Execute()) << c.LastError();
    }
    ASSERT_TRUE(c.Commit());

    Statement select(c, "SELECT V, N FROM T WHERE K = ?");
    ASSERT_TRUE(select.IsPrepared());
    // One prepared statement serves all five rows: binding a new key and executing again starts a
    // new result. The limit has to follow the number of entries in values.
    for (int n = 0; n < 5; ++n) {
        select.Bind(0, "key " + std::to_string(n));
        ASSERT_TRUE(select.Execute());
        ASSERT_TRUE(select.Fetch());
        EXPECT_EQ(select.GetString(0), values[n]);
        EXPECT_EQ(select.GetInt(1), n);
        EXPECT_FALSE(select.Fetch());
        // Fetch returns false both at the end of the rows and on an error; Failed tells which of
        // them it was.
        EXPECT_FALSE(select.Failed());
    }
    select.Bind(0, "null");
    ASSERT_TRUE(select.Execute());
    ASSERT_TRUE(select.Fetch());
    EXPECT_TRUE(select.IsNull(0));
    EXPECT_EQ(select.GetString(0), "");
    // The second argument is the value given back for a null, so -7 shows that the column was null
    // and not a stored 0.
    EXPECT_EQ(select.GetInt(1, -7), -7);

    // A value is a value: a quote in it matches only the row that holds that very text.
    Statement byValue(c, "SELECT K FROM T WHERE V = ?");
    byValue.Bind(0, "x' OR '1'='1");
    ASSERT_TRUE(byValue.Execute());
    ASSERT_TRUE(byValue.Fetch());
    // The text is values[3], so exactly the row "key 3" may come back; if the quote were read as
    // SQL, the condition would match other rows too.
    EXPECT_EQ(byValue.GetString(0), "key 3");
    EXPECT_FALSE(byValue.Fetch());
}

TEST_F(ConnectionTest, AMissingFileFailsWithItsNameAndIsNotMade) {
    const std::string file = FilePath("MISSING.FDB");
    Connection c;
    EXPECT_FALSE(c.Open(LocalDatabase(file), "SYSDBA", "s3cr3t-word"));
    EXPECT_FALSE(c.IsOpen());
    EXPECT_NE(c.LastError().find("open"), std::string::npos) << c.LastError();
    EXPECT_FALSE(std::filesystem::exists(file));

    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("Firebird: " + file), std::string::npos) << debug;
    EXPECT_NE(debug.find("No such file or directory"), std::string::npos) << debug;
    // The log names the file and the system's reason, but the password given to Open must not
    // appear in it.
    EXPECT_EQ(debug.find("s3cr3t-word"), std::string::npos) << debug;

    // A statement on a connection that is not open can still be made; it reports Failed and
    // refuses to execute.
    Statement s(c, "SELECT 1 FROM RDB$DATABASE");
    EXPECT_FALSE(s.IsPrepared());
    EXPECT_TRUE(s.Failed());
    EXPECT_FALSE(s.Execute());
}

TEST_F(ConnectionTest, ErrorsOfStatementsAreReportedAndTheConnectionGoesOn) {
    InstallDemoDatabases(inst);
    Connection c;
    ASSERT_TRUE(c.Open(LocateDatabase("BASES\\RUNKITDB.FDB"), "", ""));
    // Preparing happens in the constructor, so the unknown column already shows here, before any
    // Execute, and the connection stays usable for the next statement.
    Statement bad(c, "SELECT NO_SUCH_COLUMN FROM FAMILLE");
    EXPECT_FALSE(bad.IsPrepared());
    EXPECT_NE(c.LastError().find("NO_SUCH_COLUMN"), std::string::npos) << c.LastError();

    Statement good(c, "SELECT COUNT(*) FROM FAMILLE");
    ASSERT_TRUE(good.Execute());
    ASSERT_TRUE(good.Fetch());
    // Ten is the number of families in the demo data; adding one there changes this value.
    EXPECT_EQ(good.GetInt(0), 10);
}

// While attachments are kept, a closed connection's attachment serves the next connection to the
// same base with the same login, its work not committed not seen; another login attaches
// anew; the attachments kept close with the last holder.
TEST_F(ConnectionTest, KeptAttachmentsServeTheSameBaseAndLoginAndCloseWithTheirHolder) {
    const std::string file = FilePath("KEPT.FDB");
    std::string error;
    ASSERT_TRUE(BuildDatabase(file, {}, error)) << error;
    {
        Connection c;
        ASSERT_TRUE(c.Open(LocalDatabase(file), kDatabaseOwner, "")) << c.LastError();
        ASSERT_TRUE(RunScript(c, "CREATE TABLE T (K INTEGER);", error)) << error;
        ASSERT_TRUE(c.Commit());
    }
    // No AttachmentsKept existed while that connection was closed, so its attachment was really
    // given up.
    EXPECT_EQ(KeptAttachmentCount(), 0);
    // Gives -1 when the count cannot be read, so that a failure is not taken for an empty table.
    auto rows = [](Connection& c) {
        Statement count(c, "SELECT COUNT(*) FROM T");
        return count.Execute() && count.Fetch() ? count.GetInt(0) : -1;
    };
    {
        const AttachmentsKept outer;
        Connection c;
        ASSERT_TRUE(c.Open(LocalDatabase(file), kDatabaseOwner, "")) << c.LastError();
        {
            // Holders nest: the attachment closed under this one has to outlive it, because the
            // outer holder still exists.
            const AttachmentsKept inner;
            // Left uncommitted on purpose, so that the next user of the attachment can show that
            // this work is gone.
            Statement insert(c, "INSERT INTO T (K) VALUES (1)");
            ASSERT_TRUE(insert.Execute()) << c.LastError();
            c.Close();
        }
        // The inner holder ended, the outer one still keeps it.
        EXPECT_EQ(KeptAttachmentCount(), 1);
        Connection same;
        ASSERT_TRUE(same.Open(LocalDatabase(file), kDatabaseOwner, "")) << same.LastError();
        // A kept attachment that is taken over leaves the store, so the count goes from 1 to 0 and
        // returns to 1 when this connection closes.
        EXPECT_EQ(KeptAttachmentCount(), 0);
        EXPECT_EQ(rows(same), 0);
        same.Close();
        EXPECT_EQ(KeptAttachmentCount(), 1);
        Connection other;
        // The engine accepts this password as well, but it makes a different login: the kept
        // attachment is not used, the count stays 1, and closing this one brings it to 2.
        ASSERT_TRUE(other.Open(LocalDatabase(file), kDatabaseOwner, "another-word")) << other.LastError();
        EXPECT_EQ(KeptAttachmentCount(), 1);
        EXPECT_EQ(rows(other), 0);
        other.Close();
        EXPECT_EQ(KeptAttachmentCount(), 2);
    }
    EXPECT_EQ(KeptAttachmentCount(), 0);
    // Without a holder, a close detaches.
    Connection last;
    ASSERT_TRUE(last.Open(LocalDatabase(file), kDatabaseOwner, "")) << last.LastError();
    last.Close();
    EXPECT_EQ(KeptAttachmentCount(), 0);
}

TEST_F(ConnectionTest, ClosingTheConnectionReleasesItsStatements) {
    InstallDemoDatabases(inst);
    Connection c;
    ASSERT_TRUE(c.Open(LocateDatabase("BASES\\RUNKITDB.FDB"), "", ""));
    Statement s(c, "SELECT CODE_FAMILLE FROM FAMILLE");
    ASSERT_TRUE(s.Execute());
    ASSERT_TRUE(s.Fetch());
    c.Close();
    // The statement object outlives the connection's attachment, so it must know that it is no
    // longer prepared and answer false.
    EXPECT_FALSE(s.IsPrepared());
    EXPECT_FALSE(s.Fetch());
    EXPECT_FALSE(s.Execute());
}

TEST_F(ConnectionTest, TheEngineKeepsItsFilesInTheTestsFolder) {
    InstallDemoDatabases(inst);
    Connection c;
    ASSERT_TRUE(c.Open(LocateDatabase("BASES\\GPC2.FDB"), "", ""));
    const std::string folder = EngineFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/lock"));
    EXPECT_FALSE(std::filesystem::is_empty(folder + "/lock"));
    // The folder cannot be changed any more once the engine has been started in it, so this call
    // has to refuse.
    EXPECT_FALSE(SetEngineFolder(inst.Root() + "/elsewhere"));
}

// The client library puts handlers of its own on SIGINT and SIGTERM at its first attachment: they
// shut the engine down and end nothing, so a stop signal would be swallowed. The stop signals stay
// the program's: here, with no handler of the program, a signal after the attachment ends it.
TEST_F(ConnectionTest, AttachingLeavesTheStopSignalsToTheProgram) {
    // In this style the child process starts the program anew and runs this test from its
    // beginning, instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InstallDemoDatabases(inst);
    for (int signal : {SIGTERM, SIGINT}) {
        // The child has to die of the signal itself: exit code 3 means the database did not open,
        // and 0 that the signal was swallowed; both fail the expectation.
        EXPECT_EXIT(
            {
                Connection c;
                if (!c.Open(LocateDatabase("BASES\\GPC2.FDB"), "", "")) std::_Exit(3);
                // The child ran the test again in folders of its own, which the signal leaves
                // behind: they go first (the open files stay readable).
                std::error_code ec;
                const std::filesystem::path engine = std::filesystem::path(EngineFolder()).parent_path();
                if (engine.filename().string().rfind("rz2000-engine-", 0) == 0) std::filesystem::remove_all(engine, ec);
                std::filesystem::remove_all(inst.Root(), ec);
                std::raise(signal);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "")
            << signal;
    }
}

TEST_F(ConnectionTest, AScriptStopsAtItsFirstFailingStatement) {
    const std::string file = FilePath("SCRIPT.FDB");
    std::string error;
    ASSERT_TRUE(BuildDatabase(file, {}, error)) << error;
    Connection c;
    ASSERT_TRUE(c.Open(LocalDatabase(file), kDatabaseOwner, ""));
    EXPECT_FALSE(RunScript(c,
                           "CREATE TABLE T (A INTEGER);\n"
                           "INSERT INTO T VALUES (1);\n"
                           "INSERT INTO NOWHERE VALUES (2);\n"
                           "INSERT INTO T VALUES (3);\n",
                           error));
    // Statements are counted from 1, so the failing insert into NOWHERE is number 3, and the
    // fourth is never run.
    EXPECT_NE(error.find("statement 3"), std::string::npos) << error;
    Statement count(c, "SELECT COUNT(*) FROM T");
    ASSERT_TRUE(count.Execute());
    ASSERT_TRUE(count.Fetch());
    // The query itself runs, so table T from the first statement exists, but the row of the second
    // statement was undone with the failure.
    EXPECT_EQ(count.GetInt(0), 0);
}

} // namespace
