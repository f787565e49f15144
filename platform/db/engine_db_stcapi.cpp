#include "db/engine_db_stcapi.h"

#include <cstdint>

namespace {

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

int BdD_Stcapi::isPerimetreEtendu(const std::string& nomInterne) {
    if (!connexion().IsOpen()) return 0;
    rt::db::Statement query(connexion(), "SELECT COUNT(*) FROM STC_PERIMETRE_ETENDU WHERE NOM_INTERNE = ?");
    if (!query.IsPrepared()) return 0;
    query.Bind(0, std::string_view(nomInterne));
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    return query.GetInt(0) > 0 ? 1 : 0;
}
