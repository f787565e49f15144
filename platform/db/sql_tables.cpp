/*
 * Runs a query on a database file and keeps its rows in memory for a cursor to walk.
 * CTable_48F::ExecQuery asks its CDatabase_48F for a fresh connection, copies all rows as text,
 * and drops the connection on return. Reading therefore needs no open database, but MoveFirst has
 * to come before the first value is read.
 */
#include "db/sql_tables.h"

#include "db/firebird.h"
#include "db/settings.h"
#include "runtime/debug.h"

CDatabase_48F::CDatabase_48F(const char* p_pName, const char* p_pLogin, const char* p_pPassword)
    : m_sName(p_pName && *p_pName ? p_pName : "MDIAG.FDB") {
    const rt::db::DatabaseSettings& settings = rt::db::Settings();
    // Only null falls back to the setup; an empty login is kept as given. The values are copied,
    // so a later ForgetSettings does not change this object.
    m_sLogin = p_pLogin ? p_pLogin : settings.login;
    m_sPassword = p_pPassword ? p_pPassword : settings.password;
}

CDatabase_48F::~CDatabase_48F() = default;

void CDatabase_48F::SetChemin(const std::string& p_sFolder) { m_sFolder = p_sFolder; }

std::string CDatabase_48F::GetNomComplet() const { return rt::db::JoinFolder(m_sFolder, m_sName); }

std::unique_ptr<rt::db::Connection> CDatabase_48F::Connect() {
    auto connection = std::make_unique<rt::db::Connection>();
    if (!connection->Open(rt::db::LocateDatabase(GetNomComplet()), m_sLogin, m_sPassword)) return nullptr;
    return connection;
}

// The database is not owned: it has to outlive the calls to ExecQuery.
CTable_48F::CTable_48F(CDatabase_48F* p_pDatabase, const char* p_pTableName)
    : m_pDatabase(p_pDatabase), m_sTableName(p_pTableName ? p_pTableName : "") {}

CTable_48F::~CTable_48F() = default;

bool CTable_48F::ExecQuery(const std::string& p_sSql, const std::vector<std::string>& p_Parameters) {
    m_Rows.clear();
    m_iCurrent = -1;
    // Declared before the statement, the connection is closed after it.
    const std::unique_ptr<rt::db::Connection> connection = m_pDatabase ? m_pDatabase->Connect() : nullptr;
    if (!connection) return false;
    rt::db::Statement query(*connection, p_sSql.c_str());
    if (!query.IsPrepared()) return false;
    for (size_t i = 0; i < p_Parameters.size(); ++i)
        query.Bind(static_cast<int>(i), p_Parameters[i]);
    if (!query.Execute()) return false;
    // Rows are gathered aside and kept only after a complete read, so a failure halfway leaves the
    // table empty.
    std::vector<std::vector<std::string>> rows;
    while (query.Fetch()) {
        std::vector<std::string> row;
        for (int c = 0; c < query.ColumnCount(); ++c)
            row.push_back(query.GetString(c));
        rows.push_back(std::move(row));
    }
    // Fetch also returns false at the normal end of the rows; this tells a failure from that end.
    if (query.Failed()) return false;
    connection->Commit();
    m_Rows = std::move(rows);
    return true;
}

bool CTable_48F::MoveFirst() {
    m_iCurrent = m_Rows.empty() ? -1 : 0;
    return m_iCurrent == 0;
}

bool CTable_48F::MoveNext() {
    // With three rows, the move from index 2 is refused and the cursor stays on the last row. At
    // -1 it does not start the walk.
    if (m_iCurrent < 0 || m_iCurrent + 1 >= GetRecordCount()) return false;
    ++m_iCurrent;
    return true;
}

std::string CTable_48F::GetStringValueAt(int p_iColumn) const {
    // Covers a table that has no current row yet, as after ExecQuery.
    if (m_iCurrent < 0 || m_iCurrent >= GetRecordCount()) return "";
    const std::vector<std::string>& row = m_Rows[static_cast<size_t>(m_iCurrent)];
    if (p_iColumn < 0 || p_iColumn >= static_cast<int>(row.size())) return "";
    return row[static_cast<size_t>(p_iColumn)];
}
