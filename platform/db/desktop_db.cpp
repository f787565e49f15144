/*
 * Translates desktop codes to engine codes and back, each look-up handing one fixed query and one
 * key to QueryOneText. The base class holds the connection, which must be opened first; otherwise
 * the answer is -1.
 */
#include "db/desktop_db.h"

namespace {

// One text column of the first row of a query with one text parameter.
int QueryOneText(rt::db::Connection& connexion, const char* sql, const std::string& param, std::string& value) {
    // Emptied before `param` is bound, so the two must not be the same string.
    value.clear();
    if (!connexion.IsOpen()) return -1;
    rt::db::Statement query(connexion, sql);
    if (!query.IsPrepared()) return -1;
    query.Bind(0, param);
    if (!query.Execute()) return -1;
    if (!query.Fetch()) return query.Failed() ? -1 : 0;
    value = query.GetString(0);
    return 1;
}

} // namespace

// A listed code whose vehicle is null is filtered out by the query and gives 0, like an unknown
// code.
int BdD_Bureau::getVehicule(const std::string& codeArchi, std::string& vehicule) {
    return QueryOneText(connexion(), "SELECT VEHICULE FROM BUREAU_VEHICULE WHERE CODE_ARCHI = ? AND VEHICULE IS NOT NULL",
                        codeArchi, vehicule);
}

int BdD_Bureau::getNomInterneVehicule(const std::string& codeArchi, std::string& nomInterne) {
    return QueryOneText(connexion(),
                        "SELECT NOM_INTERNE FROM BUREAU_VEHICULE WHERE CODE_ARCHI = ? AND NOM_INTERNE IS NOT NULL",
                        codeArchi, nomInterne);
}

int BdD_Bureau::getLangue(const std::string& codeLangueBureau, std::string& codeLangue) {
    return QueryOneText(connexion(), "SELECT CODE_LANGUE FROM BUREAU_LANGUE WHERE CODE_BUREAU = ?", codeLangueBureau,
                        codeLangue);
}

// Several desktop codes may share a dictionary language; the order makes the lowest one the steady
// answer.
int BdD_Bureau::getCodeJava(std::string& codeLangueBureau, const std::string& codeLangue) {
    return QueryOneText(connexion(),
                        "SELECT FIRST 1 CODE_BUREAU FROM BUREAU_LANGUE WHERE CODE_LANGUE = ? ORDER BY CODE_BUREAU",
                        codeLangue, codeLangueBureau);
}
