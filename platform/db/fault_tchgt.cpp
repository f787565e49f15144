/*
 * Finds how an ECU is identified, downloaded and coded, from the fault database. Three classes
 * serve these subjects, each object with its own connection and its own pair of state flags. Their
 * Ouvrir methods share one helper that opens at the first need, and the text lookups share another
 * that takes the first value of a query. The FDB_IEA lookups store their answer in the object for
 * the getters, so an answer lasts until the next lookup of the same kind.
 */
#include "db/fault_tchgt.h"

#include "db/fault_db.h"
#include "runtime/debug.h"

namespace {

// The two flags hold three states: both false before the first try, then one of them true for
// good. A failed opening is thus traced once and not tried again by the same object. The context
// is read at that one try, so attributes changed later do not move an object that is already open.
bool OuvrirBase(rt::db::Connection& connexion, bool& ouvert, bool& echec, const char* flux) {
    if (!ouvert && !echec) {
        const ContexteFDB* contexte = ContexteFDB::getInstance();
        ouvert = connexion.Open(rt::db::LocateDatabase(contexte->getNomBase()), contexte->getLogin(),
                                contexte->getMotDePasse());
        echec = !ouvert;
        if (echec) DebugStream::acqFlux(flux) << flux << ": base des defauts indisponible\n";
    }
    return ouvert;
}

// The first column of the first row of a query with text parameters; false when there is none.
bool PremiereValeur(rt::db::Connection& connexion, const char* sql, std::initializer_list<std::string> valeurs,
                    std::string& resultat) {
    // The values are bound in the order of the list, which must follow the question marks of the
    // SQL.
    rt::db::Statement query(connexion, sql);
    if (!query.IsPrepared()) return false;
    int i = 0;
    for (const std::string& v : valeurs)
        query.Bind(i++, v);
    // A NULL value counts as no value; the result string is left untouched on this path, so
    // callers empty it themselves.
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return false;
    resultat = query.GetString(0);
    return true;
}

} // namespace

FDB_IEA::FDB_IEA() = default;
FDB_IEA::~FDB_IEA() = default;

bool FDB_IEA::Ouvrir() { return OuvrirBase(m_Connexion, m_bOuvert, m_bEchec, "FDB_IEA"); }

int FDB_IEA::CorrespondanceIEA(const std::string& nomCalculo, const std::string& famille,
                               const std::string& nomInterne) {
    DebugStream::acqFlux("FDB_IEA") << "FDB_IEA::CorrespondanceIEA(" << nomCalculo << ", " << famille << ", "
                                    << nomInterne << ")\n";
    // Emptied before anything can fail, so the getter does not give the code of the previous ECU
    // after an unsuccessful lookup.
    m_sIEA.clear();
    if (!Ouvrir()) return 0;
    return PremiereValeur(m_Connexion,
                          "SELECT CODE_IEA FROM IEA_CALCULO WHERE NOM_CALCULO = ? AND FAMILLE = ? AND NOM_INTERNE = ?",
                          {nomCalculo, famille, nomInterne}, m_sIEA)
               ? 1
               : 0;
}

int FDB_IEA::CorrespondanceNomFamille(const std::string& codeFamille, const std::string& nomInterne) {
    DebugStream::acqFlux("FDB_IEA") << "FDB_IEA::CorrespondanceNomFamille(" << codeFamille << ", " << nomInterne
                                    << ")\n";
    // Independent of the IEA code: this lookup leaves m_sIEA as it was.
    m_sFamille.clear();
    if (!Ouvrir()) return 0;
    return PremiereValeur(m_Connexion, "SELECT FAMILLE FROM IEA_FAMILLE WHERE CODE_FAMILLE = ? AND NOM_INTERNE = ?",
                          {codeFamille, nomInterne}, m_sFamille)
               ? 1
               : 0;
}

FDB_TCHGT::FDB_TCHGT() = default;
FDB_TCHGT::~FDB_TCHGT() = default;

bool FDB_TCHGT::Ouvrir() { return OuvrirBase(m_Connexion, m_bOuvert, m_bEchec, "FDB_TCHGT"); }

bool FDB_TCHGT::getTypeTelechargement(const std::string& nomInterne, const std::string& nomCalculo,
                                      const std::string& famille, std::string& type) {
    DebugStream::acqFlux("FDB_TCHGT") << "FDB_TCHGT::getTypeTelechargement(" << nomInterne << ", " << nomCalculo
                                      << ", " << famille << ")\n";
    type.clear();
    if (!Ouvrir()) return false;
    if (PremiereValeur(m_Connexion,
                       "SELECT TYPE_TCHGT FROM TCHGT_CALCULO WHERE NOM_INTERNE = ? AND NOM_CALCULO = ? AND FAMILLE = ?",
                       {nomInterne, nomCalculo, famille}, type))
        return true;
    type.clear();
    return false;
}

bool FDB_TCHGT::getCalibration(const std::string& nomInterne) {
    DebugStream::acqFlux("FDB_TCHGT") << "FDB_TCHGT::getCalibration(" << nomInterne << ")\n";
    if (!Ouvrir()) return false;
    // The flag is compared as text, since columns are read as text: a stored 1 comes back as "1"
    // and gives true, a stored 0 gives false. A vehicle without a row, or with a NULL flag, gives
    // false too.
    std::string valeur;
    return PremiereValeur(m_Connexion, "SELECT CALIBRATION FROM TCHGT_VEHICULE WHERE NOM_INTERNE = ?", {nomInterne},
                          valeur) &&
           valeur != "0";
}

FDB_TLCDG::FDB_TLCDG() = default;
FDB_TLCDG::~FDB_TLCDG() = default;

bool FDB_TLCDG::Ouvrir() { return OuvrirBase(m_Connexion, m_bOuvert, m_bEchec, "FDB_TLCDG"); }

int FDB_TLCDG::getTypeTelecodage(const std::string& nomCalculo, const std::string& famille,
                                 const std::string& nomInterne) {
    DebugStream::acqFlux("FDB_TLCDG") << "FDB_TLCDG::getTypeTelecodage(" << nomCalculo << ", " << famille << ", "
                                      << nomInterne << ")\n";
    if (!Ouvrir()) return 0;
    rt::db::Statement query(m_Connexion, "SELECT TYPE_TELECODAGE FROM TELECODAGE_CALCULO WHERE NOM_CALCULO = ? AND "
                                         "FAMILLE = ? AND NOM_INTERNE = ?");
    if (!query.IsPrepared()) return 0;
    query.Bind(0, nomCalculo);
    query.Bind(1, famille);
    query.Bind(2, nomInterne);
    // The kind 0 stands for no answer, so a row that stores 0 cannot be told from a missing one.
    if (!query.Execute() || !query.Fetch() || query.IsNull(0)) return 0;
    return static_cast<int>(query.GetInt(0));
}
