#include "db/fault_jdd.h"

#include "db/fault_db.h"
#include "runtime/debug.h"

FDB_JDD::FDB_JDD() = default;

FDB_JDD::~FDB_JDD() = default;

std::string FDB_JDD::getFamilleCodeDefaut(const std::string& codeUCE) {
    DebugStream& trace = DebugStream::acqFlux("FDB_JDD");
    trace << "FDB_JDD::getFamilleCodeDefaut(" << codeUCE << ")\n";
    if (!m_bOuvert && !m_bEchec) {
        const ContexteFDB* contexte = ContexteFDB::getInstance();
        m_bOuvert = m_Connexion.Open(rt::db::LocateDatabase(contexte->getNomBase()), contexte->getLogin(),
                                     contexte->getMotDePasse());
        m_bEchec = !m_bOuvert;
        if (m_bEchec) trace << "FDB_JDD: base des defauts indisponible\n";
    }
    if (!m_bOuvert) return {};
    rt::db::Statement query(m_Connexion, "SELECT FAMILLE FROM JDD_FAMILLE_UCE WHERE CODE_UCE = ?");
    if (!query.IsPrepared()) return {};
    query.Bind(0, codeUCE);
    if (!query.Execute() || !query.Fetch()) return {};
    return query.GetString(0);
}
