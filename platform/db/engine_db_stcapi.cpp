/*
 * Looks up texts and flags through two helpers, Lookup for a text and Flag for an integer. Neither
 * reports failures apart: a closed database, a failed query, a missing row and a null column all
 * give 0.
 */
#include "db/engine_db_stcapi.h"

#include <cstdint>
#include <initializer_list>

namespace {

// `Key` lets one body bind either a text or a 64-bit integer. IsNull comes after Fetch because it
// needs a current row. An empty stored text also gives 0, so 1 always comes with a usable text.
template <class Key> int Lookup(rt::db::Connection& connection, const char* sql, const Key& key, std::string& texte) {
    texte.clear();
    if (!connection.IsOpen()) return 0;
    rt::db::Statement query(connection, sql);
    if (!query.IsPrepared()) return 0;
    query.Bind(0, key);
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    texte = query.GetString(0);
    return texte.empty() ? 0 : 1;
}

} // namespace

int BdD_Stcapi::getPhraseCodeErreur(const std::string& code, std::string& texte) {
    return Lookup(connexion(), "SELECT TEXTE FROM STC_CODE_ERREUR WHERE CODE_ERREUR = ?", std::string_view(code),
                  texte);
}

int BdD_Stcapi::getPhraseCodeErreur(int numero, std::string& texte) {
    return Lookup(connexion(), "SELECT TEXTE FROM STC_NUMERO_ERREUR WHERE NUMERO_ERREUR = ?", int64_t{numero}, texte);
}

namespace {

int Flag(rt::db::Connection& connection, const char* sql, std::initializer_list<std::string> keys) {
    if (!connection.IsOpen()) return 0;
    rt::db::Statement query(connection, sql);
    if (!query.IsPrepared()) return 0;
    int i = 0;
    // The views point into the list's strings, which live until the call ends and so outlast
    // Execute.
    for (const std::string& key : keys)
        query.Bind(i++, std::string_view(key));
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    return static_cast<int>(query.GetInt(0));
}

} // namespace

// The stored integer is passed on as it is, so a 2 comes back as 2.
int BdD_Stcapi::isPerimetreEtendu(const std::string& nomInterne) {
    return Flag(connexion(), "SELECT ETENDU FROM STC_PERIMETRE WHERE NOM_INTERNE = ?", {nomInterne});
}

// Unlike isPerimetreEtendu, anything but 1 becomes 0, so a stored 2 gives 0.
int BdD_Dependance::isSystemUsingGdC(const std::string& nomInterne, const std::string& codeIEA) {
    return Flag(connexion(), "SELECT GDC FROM DEPENDANCE_SYSTEME WHERE NOM_INTERNE = ? AND CODE_IEA = ?",
                {nomInterne, codeIEA}) == 1
               ? 1
               : 0;
}

int BdD_LibelleMnemo::getLibelleFromMnemo(const std::string& mnemo, std::string& libelle) {
    return Lookup(connexion(), "SELECT LIBELLE FROM LIBELLE_MNEMO WHERE MNEMO = ?", std::string_view(mnemo), libelle);
}
