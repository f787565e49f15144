/*
 * Reads measurement screens, their parameters and the discrete values of those parameters. Each
 * reading opens its own connection, so none depends on an earlier call. Parameter queries share
 * kColonnesParam and LireParam; once their rows are read, LireValeursDiscretes adds the intervals
 * in a second pass over the same connection. GetParamList ties the levels together: it lists the
 * screens of an ECU, then has a C_BdParam load each one.
 */
#include "db/bd_mpm.h"

#include "db/firebird.h"
#include "db/mesuro.h"
#include "db/settings.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <cfloat>
#include <cstdlib>

namespace {

bool Ouvrir(rt::db::Connection& connexion) {
    return connexion.Open(rt::db::LocateDatabase(NomBaseMpm()), ContexteMpm::LoginBase, ContexteMpm::MdpBase);
}

// A number of the database's text columns, in the C locale; `aucun` when it is none.
float Nombre(const std::string& texte, float aucun = 0) {
    // The whole trimmed text must be a number: "12.5" gives 12.5, while "12.5 V" stops strtof at
    // the space and gives `aucun`, as blank text does.
    const std::string t = rt::TrimAll(texte);
    if (t.empty()) return aucun;
    char* fin = nullptr;
    float v = std::strtof(t.c_str(), &fin);
    return fin && *fin == '\0' ? v : aucun;
}

} // namespace

std::string NomBaseMpm() {
    if (!ContexteMpm::NomBase.empty()) return rt::db::JoinFolder(ContexteMpm::PathBase, ContexteMpm::NomBase);
    std::string dossier, fichier;
    LoadSetupPath("PATH_CBDPARAM=", "", dossier);
    LoadSetupPath("FichierCBDParam=", "GPC2.FDB", fichier);
    return rt::db::JoinFolder(dossier, fichier);
}

// A non-null `nom` is bound as the key, otherwise `id`. The columns of `sql` must come in the
// order number, name, title, refresh setting, since they are read by position.
bool C_BdScreen::Lire(const char* sql, const std::string* nom, int id) {
    // Reset first, so GetId gives -1 when the opening or the query fails; the other fields then
    // keep their former values.
    m_iId = -1;
    rt::db::Connection connexion;
    if (!Ouvrir(connexion)) return false;
    rt::db::Statement query(connexion, sql);
    if (!query.IsPrepared()) return false;
    if (nom)
        query.Bind(0, *nom);
    else
        query.Bind(0, static_cast<int64_t>(id));
    if (!query.Execute() || !query.Fetch()) return false;
    m_iId = static_cast<int>(query.GetInt(0, -1));
    m_strNom = rt::TrimAll(query.GetString(1));
    m_strTitre = rt::TrimAll(query.GetString(2));
    const std::string r = rt::TrimAll(query.GetString(3));
    m_cRefresh = r.empty() ? '1' : r[0];
    return m_iId >= 0;
}

bool C_BdScreen::Init(int idEcran) {
    return Lire("SELECT ID_ECRAN, NOM, TITRE, RAFRAICHISSEMENT FROM MPM_ECRAN WHERE ID_ECRAN = ?", nullptr, idEcran);
}

bool C_BdScreen::InitNom(const std::string& nom) {
    return Lire("SELECT ID_ECRAN, NOM, TITRE, RAFRAICHISSEMENT FROM MPM_ECRAN WHERE NOM = ?", &nom, 0);
}

namespace {

// LireParam reads columns 0 to 9 by position, and callers that need the screen number read it at
// 10. The trailing space lets a WHERE clause be appended.
constexpr const char* kColonnesParam =
    "SELECT IDENTIFIANT, NUM_BD, LIBELLE, UNITE, AIDE, FORMAT, VAL_MIN, VAL_MAX, DISCRET, TEXTE, ID_ECRAN "
    "FROM MPM_PARAM ";

// The parameter of the current row of a query on kColonnesParam.
FDB_PARAM LireParam(rt::db::Statement& query) {
    FDB_PARAM p;
    p.m_strIdentifiant = rt::TrimAll(query.GetString(0));
    p.m_iNumBd = static_cast<int32_t>(query.GetInt(1, 0));
    p.m_strLibelle = rt::TrimAll(query.GetString(2));
    p.m_strUnite = rt::TrimAll(query.GetString(3));
    p.m_strAide = rt::TrimAll(query.GetString(4));
    p.m_strFormat = rt::TrimAll(query.GetString(5));
    // A parameter without limits shows its value as it is, never as out of its limits.
    p.m_fMin = Nombre(query.GetString(6), -FLT_MAX);
    p.m_fMax = Nombre(query.GetString(7), FLT_MAX);
    // Any non-zero number becomes 1, so a value such as 256 does not turn into 0 in the int8_t.
    p.m_cDiscret = static_cast<int8_t>(query.GetInt(8, 0) != 0);
    p.m_cTexte = static_cast<int8_t>(query.GetInt(9, 0) != 0);
    return p;
}

// The discrete values of the discrete parameters of a screen; false when they cannot be read.
bool LireValeursDiscretes(rt::db::Connection& connexion, int idEcran, std::vector<FDB_PARAM>& params) {
    rt::db::Statement discretes(connexion, "SELECT TEXTE, VAL_MIN, VAL_MAX FROM MPM_VALEUR_DISCRETE "
                                           "WHERE ID_ECRAN = ? AND IDENTIFIANT = ? ORDER BY ORDRE");
    if (!discretes.IsPrepared()) return false;
    for (FDB_PARAM& p : params) {
        if (!p.m_cDiscret) continue;
        discretes.Bind(0, static_cast<int64_t>(idEcran));
        discretes.Bind(1, p.m_strIdentifiant);
        if (!discretes.Execute()) return false;
        while (discretes.Fetch())
            p.m_tabValeursDiscretes.emplace_back(rt::TrimAll(discretes.GetString(0)), Nombre(discretes.GetString(1)),
                                                 Nombre(discretes.GetString(2)));
        // Fetch gives false at the end of the rows and on an error alike; without this check a
        // broken read would pass for a short list.
        if (discretes.Failed()) return false;
    }
    return true;
}

} // namespace

// `identifiants` is filled only after both reads succeed, so a failure leaves it as it was, though
// m_Params may hold part of the screen. Identifiers are appended, and the caller's earlier entries
// stay.
bool C_BdParam::InitEcran(int idEcran, std::vector<std::string>& identifiants) {
    m_Params.clear();
    rt::db::Connection connexion;
    if (!Ouvrir(connexion)) return false;
    {
        const std::string sql = std::string(kColonnesParam) + "WHERE ID_ECRAN = ? ORDER BY ORDRE";
        rt::db::Statement query(connexion, sql.c_str());
        if (!query.IsPrepared()) return false;
        query.Bind(0, static_cast<int64_t>(idEcran));
        if (!query.Execute()) return false;
        while (query.Fetch())
            m_Params.push_back(LireParam(query));
        if (query.Failed()) return false;
    }
    if (!LireValeursDiscretes(connexion, idEcran, m_Params)) return false;
    for (const FDB_PARAM& p : m_Params)
        identifiants.push_back(p.m_strIdentifiant);
    return !m_Params.empty();
}

// Ordering by screen number, then rank, makes the first row the one to keep. `definition` is
// written only at the very end, so a failed call leaves it alone.
bool FDB_PARAM::GetDefinition(const std::string& identifiant, FDB_PARAM& definition) {
    rt::db::Connection connexion;
    if (!Ouvrir(connexion)) return false;
    std::vector<FDB_PARAM> lu;
    int idEcran = -1;
    {
        const std::string sql = std::string(kColonnesParam) + "WHERE IDENTIFIANT = ? ORDER BY ID_ECRAN, ORDRE";
        rt::db::Statement query(connexion, sql.c_str());
        if (!query.IsPrepared()) return false;
        query.Bind(0, identifiant);
        if (!query.Execute() || !query.Fetch()) return false;
        lu.push_back(LireParam(query));
        // Discrete values are stored per screen and identifier, so the screen this row came from
        // is needed to find them.
        idEcran = static_cast<int>(query.GetInt(10, -1));
    }
    if (!LireValeursDiscretes(connexion, idEcran, lu)) return false;
    definition = std::move(lu.front());
    return true;
}

// A list in which no identifier is known still gives true, with no parameters. A failure midway
// can leave m_Params partly filled.
bool C_BdParam::InitIdentifiants(const std::vector<std::string>& identifiants) {
    m_Params.clear();
    rt::db::Connection connexion;
    if (!Ouvrir(connexion)) return false;
    // Runs parallel to m_Params: ecrans[i] is the screen m_Params[i] was read from, so both must
    // be pushed together. For "A", "B", "A" with B unknown, each ends with one entry, as the
    // second A is skipped.
    std::vector<int> ecrans;
    {
        const std::string sql = std::string(kColonnesParam) + "WHERE IDENTIFIANT = ? ORDER BY ID_ECRAN, ORDRE";
        rt::db::Statement query(connexion, sql.c_str());
        if (!query.IsPrepared()) return false;
        for (const std::string& identifiant : identifiants) {
            if (GetInfoParam(identifiant) != nullptr) continue;
            query.Bind(0, identifiant);
            if (!query.Execute()) return false;
            if (query.Fetch()) {
                m_Params.push_back(LireParam(query));
                ecrans.push_back(static_cast<int>(query.GetInt(10, -1)));
            }
            if (query.Failed()) return false;
        }
    }
    for (size_t i = 0; i < m_Params.size(); ++i) {
        std::vector<FDB_PARAM> un{m_Params[i]};
        if (!LireValeursDiscretes(connexion, ecrans[i], un)) return false;
        m_Params[i] = std::move(un.front());
    }
    return true;
}

const FDB_PARAM* C_BdParam::GetInfoParam(const std::string& identifiant) const {
    for (const FDB_PARAM& p : m_Params)
        if (p.m_strIdentifiant == identifiant) return &p;
    return nullptr;
}

// With one identifier listed under databases 1 and 2, this finds the one asked for, where the
// overload without a number gives the first in list order.
const FDB_PARAM* C_BdParam::GetInfoParam(const std::string& identifiant, int numBd) const {
    for (const FDB_PARAM& p : m_Params)
        if (p.m_strIdentifiant == identifiant && p.m_iNumBd == numBd) return &p;
    return nullptr;
}

// Descending order puts a named row before an empty name, and NULLS LAST puts null behind both, so
// one fetch is enough.
bool FDB_PARAM::GetEcuId(const std::string& typeCalc, const std::string& famille, const std::string& nomVehicule,
                         long& id) {
    rt::db::Connection connexion;
    if (!Ouvrir(connexion)) return false;
    // The row of the vehicle itself comes before a row for every vehicle (empty name).
    rt::db::Statement query(connexion, "SELECT ID_CALC FROM MPM_CALCULATEUR WHERE TYPE_CALC = ? AND FAMILLE = ? "
                                       "AND (VEHICULE = ? OR VEHICULE IS NULL OR VEHICULE = '') "
                                       "ORDER BY VEHICULE DESC NULLS LAST");
    if (!query.IsPrepared()) return false;
    query.Bind(0, typeCalc);
    query.Bind(1, famille);
    query.Bind(2, nomVehicule);
    if (!query.Execute() || !query.Fetch()) return false;
    id = static_cast<long>(query.GetInt(0, -1));
    return id >= 0;
}

bool FDB_PARAM::GetParamList(const std::string& idCalc, std::vector<CEcranMPM>& ecrans) {
    const std::string texte = rt::TrimAll(idCalc);
    char* fin = nullptr;
    // The number must fill the whole text: "12" is accepted, while "12a", "-3" and blank text are
    // refused before a connection is opened. `fin` stays null for blank text because strtol is not
    // called.
    const long id = texte.empty() ? -1 : std::strtol(texte.c_str(), &fin, 10);
    if (id < 0 || !fin || *fin != '\0') return false;
    std::vector<CEcranMPM> lus;
    {
        rt::db::Connection connexion;
        if (!Ouvrir(connexion)) return false;
        rt::db::Statement query(connexion, "SELECT E.ID_ECRAN, E.NOM, E.TITRE FROM MPM_CALC_ECRAN C "
                                           "JOIN MPM_ECRAN E ON E.ID_ECRAN = C.ID_ECRAN WHERE C.ID_CALC = ? "
                                           "ORDER BY C.ORDRE");
        if (!query.IsPrepared()) return false;
        query.Bind(0, static_cast<int64_t>(id));
        if (!query.Execute()) return false;
        while (query.Fetch())
            lus.emplace_back(static_cast<int>(query.GetInt(0, -1)), rt::TrimAll(query.GetString(1)),
                             rt::TrimAll(query.GetString(2)));
        if (query.Failed()) return false;
    }
    for (CEcranMPM& ecran : lus) {
        C_BdParam params;
        std::vector<std::string> identifiants;
        // InitEcran also gives false for a screen without parameters; such a screen stays in the
        // list, empty.
        if (!params.InitEcran(ecran.getId(), identifiants)) continue;
        for (const FDB_PARAM& p : params.Params())
            ecran.addParam(p);
    }
    // Appended only now, so a false result leaves the caller's list unchanged.
    for (CEcranMPM& ecran : lus)
        ecrans.push_back(std::move(ecran));
    return true;
}
