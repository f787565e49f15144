/*
 * Looks up one text per call in the engine database, by code or, for a download description, by
 * four values. The lookups share one course: empty the caller's string, check the inherited
 * connection, prepare, bind, then take the first row. Emptying first means that whichever step
 * stops the lookup, the caller holds an empty string along with the 0. The FIAT and MMC lookups
 * hand that course to one helper and differ in the table they query.
 */
#include "db/engine_db_tchgt.h"

int BdD_CodeErreurApplicatif::getPhraseCodeErreur(const std::string& code, std::string& texte) {
    texte.clear();
    if (!connexion().IsOpen()) return 0;
    rt::db::Statement query(connexion(), "SELECT TEXTE FROM CODE_ERREUR_APPLICATIF WHERE CODE_ERREUR = ?");
    if (!query.IsPrepared()) return 0;
    query.Bind(0, code);
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    texte = query.GetString(0);
    // A row whose text is empty counts as no text, so a non-zero result guarantees something to
    // show.
    return texte.empty() ? 0 : 1;
}

int BdD_Fournisseur::getNomFournisseur(const std::string& code, std::string& nom) {
    nom.clear();
    if (!connexion().IsOpen()) return 0;
    rt::db::Statement query(connexion(), "SELECT NOM FROM FOURNISSEUR_CALC WHERE CODE_FOURNISSEUR = ?");
    if (!query.IsPrepared()) return 0;
    query.Bind(0, code);
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    nom = query.GetString(0);
    return nom.empty() ? 0 : 1;
}

int BdD_DescripTchgt::getDescriptionTelechargement(const std::string& typeCommercial, const std::string& fsav,
                                                   const std::string& edition, const std::string& refSoft,
                                                   std::string& texte) {
    texte.clear();
    if (!connexion().IsOpen()) return 0;
    rt::db::Statement query(connexion(), "SELECT DESCRIPTION FROM DESCRIPTION_TCHGT WHERE TYPE_COMMERCIAL = ? AND "
                                         "FSAV = ? AND EDITION = ? AND REF_SOFT = ?");
    if (!query.IsPrepared()) return 0;
    // The indexes count the question marks from 0 in the order of the SQL text; reordering the
    // WHERE clause means reordering these calls.
    query.Bind(0, typeCommercial);
    query.Bind(1, fsav);
    query.Bind(2, edition);
    query.Bind(3, refSoft);
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    texte = query.GetString(0);
    return texte.empty() ? 0 : 1;
}

namespace {

// The SQL must have one parameter, the code, and give the phrase as its first column.
int PhraseDeCode(rt::db::Connection& connexion, const char* sql, const std::string& code, std::string& phrase) {
    phrase.clear();
    if (!connexion.IsOpen()) return 0;
    rt::db::Statement query(connexion, sql);
    if (!query.IsPrepared()) return 0;
    query.Bind(0, code);
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    phrase = query.GetString(0);
    return phrase.empty() ? 0 : 1;
}

} // namespace

int BdD_CodeErreurFIAT::getPhraseCodeErreur(const std::string& code, std::string& phrase) {
    return PhraseDeCode(connexion(), "SELECT TEXTE FROM CODE_ERREUR_FIAT WHERE CODE_ERREUR = ?", code, phrase);
}

int BdD_CodeErreurMMC::getPhraseCodeErreur(const std::string& code, std::string& phrase) {
    return PhraseDeCode(connexion(), "SELECT TEXTE FROM CODE_ERREUR_MMC WHERE CODE_ERREUR = ?", code, phrase);
}
