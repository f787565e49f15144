#pragma once
// The SQL database and table classes of the system-diagnosis (MDiag) database: a database is a
// Firebird file in a folder, a table object runs one query on it and keeps its rows. Values
// reach a query only as bound parameters ("?" marks), never inside its text.
#include <memory>
#include <string>
#include <vector>

namespace rt::db {
class Connection;
}

class CDatabase_48F {
public:
    // The database file name (an empty name is "MDIAG.FDB"); login and password default to the
    // setup's database login ("LoginCBDParam=", "MdpCBDParam=") when null.
    CDatabase_48F(const char* p_pName, const char* p_pLogin, const char* p_pPassword);
    ~CDatabase_48F();
    CDatabase_48F(const CDatabase_48F&) = delete;
    CDatabase_48F& operator=(const CDatabase_48F&) = delete;

    // The folder of the file (a Windows path, or "host:path" on a server).
    void SetChemin(const std::string& p_sFolder);
    const std::string& GetChemin() const { return m_sFolder; }
    // Folder and file.
    std::string GetNomComplet() const;
    // A connection of its own for one piece of work, closed when the caller drops it; null when
    // the database cannot be opened. No attachment outlives the work: the database is left as
    // soon as its rows are read, so that the end of the program has none to close.
    std::unique_ptr<rt::db::Connection> Connect();

private:
    std::string m_sName;
    std::string m_sLogin;
    std::string m_sPassword;
    std::string m_sFolder;
};

class CTable_48F {
public:
    CTable_48F(CDatabase_48F* p_pDatabase, const char* p_pTableName);
    ~CTable_48F();
    CTable_48F(const CTable_48F&) = delete;
    CTable_48F& operator=(const CTable_48F&) = delete;

    // Runs the query with its parameters and keeps every row. False when the database cannot be
    // opened or the query fails (no rows are kept then).
    bool ExecQuery(const std::string& p_sSql, const std::vector<std::string>& p_Parameters = {});
    int GetRecordCount() const { return static_cast<int>(m_Rows.size()); }
    // Back to the first row; false when there is none.
    bool MoveFirst();
    bool MoveNext();
    // The column (from 0) of the current row as text; empty when there is no such value.
    std::string GetStringValueAt(int p_iColumn) const;

private:
    CDatabase_48F* m_pDatabase;
    std::string m_sTableName;
    std::vector<std::vector<std::string>> m_Rows;
    int m_iCurrent = -1;
};
