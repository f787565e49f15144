/*
 * Answers the fault reading's questions about a vehicle, each with its own statement on the
 * connection the base class opened. The failure codes differ: the journal phase folds a failure
 * into 0, while the other look-ups report -1.
 */
#include "db/engine_db_faults.h"

#include "runtime/text.h"

// A result of 0 can mean a stored 0, an unlisted vehicle or a failure; callers cannot tell them
// apart.
int BdD_JDD::getJDDPhase(const std::string& nomInterne) {
    if (!connexion().IsOpen()) return 0;
    rt::db::Statement query(connexion(), "SELECT PHASE FROM JDD_PHASE WHERE NOM_INTERNE = ?");
    if (!query.IsPrepared()) return 0;
    query.Bind(0, nomInterne);
    if (!query.Execute() || !query.Fetch()) return 0;
    return static_cast<int>(query.GetInt(0, 0));
}

int BdD_SatelliteECU::isSatelliteEcu(const std::string& nomInterne, const std::string& famille, int& flag) {
    flag = 0;
    if (!connexion().IsOpen()) return -1;
    // Only the existence of a row matters, so a constant is selected. No row is a valid answer:
    // the result is 1 with the flag at 0.
    rt::db::Statement query(connexion(), "SELECT 1 FROM SATELLITE_ECU WHERE NOM_INTERNE = ? AND CODE_FAMILLE = ?");
    if (!query.IsPrepared()) return -1;
    query.Bind(0, nomInterne);
    query.Bind(1, famille);
    if (!query.Execute()) return -1;
    if (query.Fetch()) {
        flag = 1;
        return 1;
    }
    return query.Failed() ? -1 : 1;
}

// The filter keeps only rows of this engine type or of none, and NULLS LAST puts the general row
// second, so the first fetch gives the closest match.
int BdD_MenuLectDef::getNomMenu(const std::string& nomInterne, const std::string& nomCalculateur,
                                const std::string& typeMoteur, std::string& nomMenu) {
    nomMenu.clear();
    if (!connexion().IsOpen()) return -1;
    rt::db::Statement query(connexion(), "SELECT NOM_MENU FROM MENU_LECTDEF "
                                         "WHERE NOM_INTERNE = ? AND NOM_CALCULATEUR = ? "
                                         "AND (TYPE_MOTEUR = ? OR TYPE_MOTEUR IS NULL) "
                                         "ORDER BY TYPE_MOTEUR NULLS LAST");
    if (!query.IsPrepared()) return -1;
    query.Bind(0, nomInterne);
    query.Bind(1, nomCalculateur);
    query.Bind(2, typeMoteur);
    if (!query.Execute()) return -1;
    if (!query.Fetch()) return query.Failed() ? -1 : 0;
    nomMenu = rt::TrimAll(query.GetString(0));
    // A row with a blank name counts as no menu.
    return nomMenu.empty() ? 0 : 1;
}
