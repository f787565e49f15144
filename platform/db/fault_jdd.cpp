/*
 * Answers journal questions from the fault database: ECU families and fault phrases. The queries
 * go through Ouvrir, which opens the object's own connection at the first need and keeps it for
 * the later ones. Each query traces its arguments before it touches the database, so the trace
 * shows calls that failed too.
 */
#include "db/fault_jdd.h"

#include "db/fault_db.h"
#include "runtime/debug.h"

FDB_JDD::FDB_JDD() = default;

FDB_JDD::~FDB_JDD() = default;

bool FDB_JDD::Ouvrir() {
    // Opening is tried once per object. After a failure m_bEchec stops further tries, so a missing
    // database costs one attempt and one trace line; a new object is needed to try again.
    if (!m_bOuvert && !m_bEchec) {
        const ContexteFDB* contexte = ContexteFDB::getInstance();
        m_bOuvert = m_Connexion.Open(rt::db::LocateDatabase(contexte->getNomBase()), contexte->getLogin(),
                                     contexte->getMotDePasse());
        m_bEchec = !m_bOuvert;
        if (m_bEchec) DebugStream::acqFlux("FDB_JDD") << "FDB_JDD: base des defauts indisponible\n";
    }
    return m_bOuvert;
}

std::string FDB_JDD::getFamilleCodeDefaut(const std::string& codeUCE) {
    DebugStream& trace = DebugStream::acqFlux("FDB_JDD");
    trace << "FDB_JDD::getFamilleCodeDefaut(" << codeUCE << ")\n";
    if (!Ouvrir()) return {};
    rt::db::Statement query(m_Connexion, "SELECT FAMILLE FROM JDD_FAMILLE_UCE WHERE CODE_UCE = ?");
    if (!query.IsPrepared()) return {};
    query.Bind(0, codeUCE);
    if (!query.Execute() || !query.Fetch()) return {};
    // A NULL family reads as an empty string, the same answer as for an unknown code.
    return query.GetString(0);
}

std::string FDB_JDD::getFamilleFromVehicule(const std::string& nomInterne) {
    DebugStream::acqFlux("FDB_JDD") << "FDB_JDD::getFamilleFromVehicule(" << nomInterne << ")\n";
    if (!Ouvrir()) return {};
    rt::db::Statement query(m_Connexion,
                            "SELECT FAMILLE FROM JDD_FAMILLE_VEHICULE WHERE NOM_INTERNE = ? ORDER BY RANG, FAMILLE");
    if (!query.IsPrepared()) return {};
    query.Bind(0, nomInterne);
    if (!query.Execute()) return {};
    std::string familles;
    while (query.Fetch())
        familles += query.GetString(0) + ",";
    return familles;
}

std::string FDB_JDD::getPhraseCodeDefautEx(const std::string& codeDefaut, const std::string& codeUCE,
                                           const std::string& nomInterne, long& nombre, bool, const std::string&) {
    DebugStream::acqFlux("FDB_JDD") << "FDB_JDD::getPhraseCodeDefautEx(" << codeDefaut << ", " << codeUCE << ", "
                                    << nomInterne << ")\n";
    if (!Ouvrir()) return {};
    // COALESCE turns a NULL phrase into an empty one; its row still counts in the number of
    // phrases.
    rt::db::Statement query(m_Connexion, "SELECT COALESCE(PHRASE, '') FROM JDD_PHRASE_DEFAUT "
                                         "WHERE CODE_DEFAUT = ? AND CODE_UCE = ? AND NOM_INTERNE = ? ORDER BY RANG");
    if (!query.IsPrepared()) return {};
    query.Bind(0, codeDefaut);
    query.Bind(1, codeUCE);
    query.Bind(2, nomInterne);
    if (!query.Execute()) return {};
    std::string phrase;
    long trouvees = 0;
    // The loop reads on after the first phrase just to count: rows "A", "B", "C" give the phrase
    // "A" and the number 3.
    while (query.Fetch()) {
        if (trouvees == 0) phrase = query.GetString(0);
        ++trouvees;
    }
    // A read broken off midway gives neither phrase nor number, since the count would be too low;
    // the caller's number is written after this test.
    if (query.Failed()) return {};
    nombre = trouvees;
    return phrase;
}
