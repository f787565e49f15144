/*
 * Gives fault records their labels from the fault database, whose location and login come from one
 * shared context. The context starts with the setup's values, which setAttributes can replace.
 * Each label query opens a connection of its own from the context, runs one prepared statement
 * once per record and closes the connection on return. New attributes therefore take effect at the
 * next query.
 */
#include "db/fault_db.h"

#include "db/firebird.h"
#include "db/settings.h"

#include <memory>
#include <optional>

namespace {

std::unique_ptr<ContexteFDB>& Instance() {
    // Built at the first call, so code that runs during static initialisation can already use it.
    static std::unique_ptr<ContexteFDB> instance;
    return instance;
}

enum class Key { CodeMethode, PCode };

// Completes the records with the first row of the query for each: its method code (column 0)
// and its label (column 1). The query's parameters are the ECU identifier, when there is one,
// then the record's key.
bool Complete(const char* sql, std::optional<int> idCalculateur, Key key, bool avecCodeMethode,
              std::vector<UnDefaut>& defauts) {
    const ContexteFDB* contexte = ContexteFDB::getInstance();
    rt::db::Connection connexion;
    if (!connexion.Open(rt::db::LocateDatabase(contexte->getNomBase()), contexte->getLogin(),
                        contexte->getMotDePasse()))
        return false;
    rt::db::Statement query(connexion, sql);
    if (!query.IsPrepared()) return false;
    // The work goes on in a copy that replaces the caller's list after the last record: a failure
    // at the third of five records leaves the first two unchanged as well.
    std::vector<UnDefaut> result = defauts;
    for (UnDefaut& d : result) {
        // With an ECU identifier, parameter 0 is the identifier and parameter 1 the key; without
        // one, the key is parameter 0.
        int index = 0;
        if (idCalculateur) query.Bind(index++, static_cast<int64_t>(*idCalculateur));
        query.Bind(index, key == Key::PCode ? d.getPCode() : d.getCodeMethode());
        if (!query.Execute()) return false;
        if (query.Fetch()) {
            if (avecCodeMethode) d.setCodeMethode(query.GetString(0));
            d.setLibelle(query.GetString(1));
        } else if (query.Failed()) {
            // Fetch answers false both at the end of the rows and on an error; Failed tells an
            // unknown fault from a broken read.
            return false;
        } else {
            // An unknown fault loses its label but keeps the method code it came with.
            d.setLibelle("");
        }
    }
    defauts = std::move(result);
    return true;
}

} // namespace

ContexteFDB::ContexteFDB() {
    const rt::db::DatabaseSettings& s = rt::db::Settings();
    m_sChemin = s.folder;
    m_sNomFichier = s.file;
    m_sLogin = s.login;
    m_sMotDePasse = s.password;
}

ContexteFDB* ContexteFDB::getInstance() {
    std::unique_ptr<ContexteFDB>& instance = Instance();
    if (!instance) instance.reset(new ContexteFDB());
    return instance.get();
}

// Pointers obtained earlier from getInstance dangle after this; the next getInstance builds a new
// context from the setup's values.
void ContexteFDB::releaseInstance() { Instance().reset(); }

void ContexteFDB::setAttributes(const std::string& chemin, const std::string& nomFichier, const std::string& login,
                                const std::string& motDePasse) {
    m_sChemin = chemin;
    m_sNomFichier = nomFichier;
    m_sLogin = login;
    m_sMotDePasse = motDePasse;
}

std::string ContexteFDB::getNomBase() const { return rt::db::JoinFolder(m_sChemin, m_sNomFichier); }

bool InfosDefauts::GetInfosDefautsAvecCodeMethode(int idCalculateur, std::vector<UnDefaut>& defauts,
                                                  bool avecCodeMethode) {
    return Complete("SELECT CODE_METHODE, LIBELLE FROM DEFAUT WHERE ID_CALCULATEUR = ? AND CODE_METHODE = ?",
                    idCalculateur, Key::CodeMethode, avecCodeMethode, defauts);
}

bool InfosDefauts::GetInfosDefautsAvecPCode(int idCalculateur, std::vector<UnDefaut>& defauts, bool avecCodeMethode) {
    // Several faults of an ECU may share a P-code; the order makes the lowest method code the one
    // that is taken.
    return Complete("SELECT FIRST 1 CODE_METHODE, LIBELLE FROM DEFAUT WHERE ID_CALCULATEUR = ? AND PCODE = ? "
                    "ORDER BY CODE_METHODE",
                    idCalculateur, Key::PCode, avecCodeMethode, defauts);
}

bool InfosDefauts::GetInfosDefautsHabitacle(std::vector<UnDefaut>& defauts) {
    return Complete("SELECT CODE_METHODE, LIBELLE FROM DEFAUT_HABITACLE WHERE PCODE = ?", std::nullopt, Key::PCode,
                    true, defauts);
}
