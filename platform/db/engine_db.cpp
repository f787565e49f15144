/*
 * Opens the engine database, or another one by name, and answers look-ups on its tables. Those
 * that want a single text go through QueryText, while those that bind integers or read several
 * columns run the same steps themselves. Results are 1 for a row, 0 for none and -1 for a failure,
 * except that isLock folds the last two into 0. A table object must be opened before it is asked,
 * or its look-ups count as failed.
 */
#include "db/engine_db.h"

#include "db/settings.h"
#include "runtime/text.h"

Requete_BdD::Requete_BdD() = default;

// A caller that returns early without calling close still releases the database here.
Requete_BdD::~Requete_BdD() { close(); }

// The login and password of the settings serve for a named database as well as for the default
// one.
int Requete_BdD::open(const std::string& nomBase) {
    const rt::db::DatabaseSettings& s = rt::db::Settings();
    const std::string name = nomBase.empty() ? rt::db::EngineDatabaseName() : nomBase;
    return m_Connexion.Open(rt::db::LocateDatabase(name), s.login, s.password) ? 1 : 0;
}

void Requete_BdD::close() { m_Connexion.Close(); }

namespace {

// One text column of the first row of a query with the given text parameters:
// 1 and the value when there is a row, 0 when there is none, -1 when the query failed.
int QueryText(rt::db::Connection& connexion, const char* sql, std::initializer_list<std::string> params,
              std::string& value) {
    // The output is emptied before any check, so no early return leaves an old value in it. The
    // keys are copies held by the list, so clearing cannot alter them.
    value.clear();
    if (!connexion.IsOpen()) return -1;
    rt::db::Statement query(connexion, sql);
    if (!query.IsPrepared()) return -1;
    int index = 0;
    for (const std::string& p : params)
        query.Bind(index++, p);
    if (!query.Execute()) return -1;
    // No row and a failed fetch both give false here; Failed tells 0 from -1.
    if (!query.Fetch()) return query.Failed() ? -1 : 0;
    value = query.GetString(0);
    return 1;
}

} // namespace

// The keys follow the order of the question marks, so the vehicle of the JOIN comes before the
// family of the WHERE. With a null vehicle label and the family label "A" the result is "A"; with
// both null it is an empty text and still 1. Moving the vehicle test into the WHERE would lose
// families without a row for that vehicle.
int BdD_Famille::getLibelleFamille(const std::string& famille, std::string& libelle, const std::string& nomInterne) {
    // The vehicle's own label comes first; COALESCE keeps a known family whose label is unset.
    return QueryText(connexion(),
                     "SELECT COALESCE(V.LIBELLE_FAMILLE, F.LIBELLE_FAMILLE, '') FROM FAMILLE F "
                     "LEFT JOIN FAMILLE_VEHICULE V ON V.CODE_FAMILLE = F.CODE_FAMILLE AND V.NOM_INTERNE = ? "
                     "WHERE F.CODE_FAMILLE = ?",
                     {nomInterne, famille}, libelle);
}

int BdD_Famille::getNomBmpTGFromFamille(const std::string& famille, std::string& nomBmp) {
    return QueryText(connexion(), "SELECT COALESCE(NOM_BMP_TG, '') FROM FAMILLE WHERE CODE_FAMILLE = ?", {famille},
                     nomBmp);
}

// The cast lets a flag column be read as text through QueryText. Tree names are compared without
// regard to case.
int BdD_Menu_Lock::isLock(const std::string& arbre) {
    std::string verrou;
    if (QueryText(connexion(), "SELECT CAST(VERROU AS VARCHAR(8)) FROM MENU_LOCK WHERE UPPER(NOM_ARBRE) = UPPER(?)",
                  {arbre}, verrou) != 1)
        return 0;
    return verrou == "1" ? 1 : 0;
}

// Both ends of a range belong to it. With ranges 100 to 500 and 300 to 900, number 400 lies in
// both, and the descending order picks the one that starts at 300.
int BdD_IntName::getNomInterneViaDAM(const std::string& typeCommercial, int numeroSerie, std::string& nomInterne) {
    nomInterne.clear();
    if (!connexion().IsOpen()) return -1;
    rt::db::Statement query(connexion(), "SELECT NOM_INTERNE FROM NOM_INTERNE_DAM "
                                         "WHERE TYPE_COMMERCIAL = ? AND DAM_DEBUT <= ? AND DAM_FIN >= ? "
                                         "ORDER BY DAM_DEBUT DESC");
    if (!query.IsPrepared()) return -1;
    query.Bind(0, typeCommercial);
    query.Bind(1, static_cast<int64_t>(numeroSerie));
    query.Bind(2, static_cast<int64_t>(numeroSerie));
    if (!query.Execute()) return -1;
    if (!query.Fetch()) return query.Failed() ? -1 : 0;
    nomInterne = rt::TrimAll(query.GetString(0));
    return 1;
}

namespace {

// The return value tells whether the vehicle is listed, and `compatible` what the row says: a
// stored 2 gives 1 with the flag at 0. The flag is reset first, so it is also 0 when nothing is
// found.
int CompatibilityFlag(rt::db::Connection& connexion, const char* sql, const std::string& nomInterne, int& compatible) {
    compatible = 0;
    std::string flag;
    const int found = QueryText(connexion, sql, {nomInterne}, flag);
    if (found == 1) compatible = rt::TrimAll(flag) == "1" ? 1 : 0;
    return found;
}

} // namespace

int BdD_LectDefCompatibility::isNewLectDefEcuCompatible(const std::string& nomInterne, int& compatible) {
    return CompatibilityFlag(
        connexion(), "SELECT CAST(ECU_COMPATIBLE AS VARCHAR(8)) FROM LECTDEF_COMPATIBILITE WHERE NOM_INTERNE = ?",
        nomInterne, compatible);
}

int BdD_LectDefCompatibility::isNewLectDefVehCompatible(const std::string& nomInterne, int& compatible) {
    return CompatibilityFlag(
        connexion(), "SELECT CAST(VEH_COMPATIBLE AS VARCHAR(8)) FROM LECTDEF_COMPATIBILITE WHERE NOM_INTERNE = ?",
        nomInterne, compatible);
}

// The number is cast to text because QueryText reads text only; trimming leaves the result code
// untouched.
int BdD_PaysPlt::getPaysDico(const std::string& codePays, std::string& phrase) {
    const int found = QueryText(connexion(), "SELECT CAST(NUM_PHRASE AS VARCHAR(12)) FROM PAYS_PLT WHERE CODE_PAYS = ?",
                                {codePays}, phrase);
    phrase = rt::TrimAll(phrase);
    return found;
}

int BdD_PaysPlt::getNomPf(const std::string& codePays, const std::string& codeLangue, std::string& plateforme) {
    const int found = QueryText(connexion(),
                                "SELECT NOM_PF FROM PLATEFORME_PAYS WHERE CODE_PAYS = ? AND CODE_LANGUE = ?",
                                {codePays, codeLangue}, plateforme);
    plateforme = rt::TrimAll(plateforme);
    return found;
}

// All three outputs are emptied before the first check, so a failure cannot leave the addresses of
// an earlier platform behind.
int BdD_PlateFrm::getPfInfo(const std::string& plateforme, std::string& codeAppli, std::string& mail,
                            std::string& mailCompl) {
    codeAppli.clear();
    mail.clear();
    mailCompl.clear();
    if (!connexion().IsOpen()) return -1;
    rt::db::Statement query(connexion(), "SELECT CODE_APPLI, MAIL, MAIL_COMPL FROM PLATEFORME WHERE NOM_PF = ?");
    if (!query.IsPrepared()) return -1;
    query.Bind(0, plateforme);
    if (!query.Execute()) return -1;
    if (!query.Fetch()) return query.Failed() ? -1 : 0;
    codeAppli = rt::TrimAll(query.GetString(0));
    // Either address may be null in a known platform, which leaves that output empty and the
    // result at 1.
    if (!query.IsNull(1)) mail = rt::TrimAll(query.GetString(1));
    if (!query.IsNull(2)) mailCompl = rt::TrimAll(query.GetString(2));
    return 1;
}

int BdD_CodeIma::getCodeVehicule(const std::string& codeAppli, const std::string& typeVehicule,
                                 std::string& codeVehicule) {
    const int found =
        QueryText(connexion(), "SELECT CODE_VEHICULE FROM CODE_IMA WHERE CODE_APPLI = ? AND TYPE_VEHICULE = ?",
                  {codeAppli, typeVehicule}, codeVehicule);
    codeVehicule = rt::TrimAll(codeVehicule);
    return found;
}
