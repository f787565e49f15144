#include "db/engine_db_tchgt.h"

int BdD_CodeErreurApplicatif::getPhraseCodeErreur(const std::string& code, std::string& texte) {
    texte.clear();
    if (!connexion().IsOpen()) return 0;
    rt::db::Statement query(connexion(), "SELECT TEXTE FROM CODE_ERREUR_APPLICATIF WHERE CODE_ERREUR = ?");
    if (!query.IsPrepared()) return 0;
    query.Bind(0, code);
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    texte = query.GetString(0);
    return texte.empty() ? 0 : 1;
}
