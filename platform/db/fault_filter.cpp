/*
 * Decides which P-codes apply to one ECU family of a vehicle. Initialiser must come first: it
 * reads the family's rows and the host flag into memory and closes the database again. The filters
 * then work on those rows alone, and they answer 0 until a read has succeeded.
 */
#include "db/fault_filter.h"

#include "db/fault_db.h"
#include "db/firebird.h"
#include "db/settings.h"
#include "runtime/text.h"

namespace {

bool Ouvrir(rt::db::Connection& connexion) {
    const ContexteFDB* contexte = ContexteFDB::getInstance();
    return connexion.Open(rt::db::LocateDatabase(contexte->getNomBase()), contexte->getLogin(),
                          contexte->getMotDePasse());
}

} // namespace

int FiltrageDefauts::Initialiser(const std::string& famille, const std::string& nomInterne) {
    // The former state goes first, so a failed reading cannot leave the rows of another vehicle in
    // use.
    m_bLu = false;
    m_bHote = false;
    m_Lignes.clear();
    rt::db::Connection connexion;
    if (!Ouvrir(connexion)) return 0;
    {
        rt::db::Statement query(connexion, "SELECT PCODE, COALESCE(PCODE_REMPLACEMENT, '') FROM FILTRAGE_DEFAUT "
                                           "WHERE NOM_INTERNE = ? AND CODE_FAMILLE = ?");
        if (!query.IsPrepared()) return 0;
        query.Bind(0, nomInterne);
        query.Bind(1, famille);
        if (!query.Execute()) return 0;
        // The codes are later compared for exact equality, so surrounding blanks must go before
        // they are stored.
        while (query.Fetch())
            m_Lignes.push_back({rt::TrimAll(query.GetString(0)), rt::TrimAll(query.GetString(1))});
        if (query.Failed()) return 0;
    }
    rt::db::Statement hote(connexion,
                           "SELECT COUNT(*) FROM FILTRAGE_DEFAUT WHERE NOM_INTERNE = ? AND CODE_FAMILLE = 'BMF'");
    if (!hote.IsPrepared()) return 0;
    hote.Bind(0, nomInterne);
    if (!hote.Execute() || !hote.Fetch()) return 0;
    m_bHote = hote.GetInt(0, 0) > 0;
    // Set after both queries have succeeded; rows read before a failure stay unused because the
    // filters test this flag.
    m_bLu = true;
    return 1;
}

int FiltrageDefauts::EstSystemHote(const std::vector<std::string>&) { return m_bLu && m_bHote ? 1 : 0; }

int FiltrageDefauts::FiltrerDefautSystHote(const std::vector<std::string>&, const std::vector<std::string>& codes,
                                           std::vector<std::string>& applicables) {
    // The replacement codes are dropped here; the exclusion list plays no part in the result.
    std::vector<std::string> remplacements;
    return FiltrerDefautSystCentralise(codes, applicables, remplacements);
}

int FiltrageDefauts::FiltrerDefautSystCentralise(const std::vector<std::string>& codes,
                                                 std::vector<std::string>& applicables,
                                                 std::vector<std::string>& remplacements) {
    if (!m_bLu) return 0;
    // With rows for P0200 and P0300, the codes P0100, P0200 give P0200 alone. A code given twice
    // is appended twice. The result is 1 even when nothing applies.
    for (const std::string& code : codes) {
        for (const Ligne& ligne : m_Lignes) {
            if (ligne.pcode != code) continue;
            // Both lists grow together; positions match if the caller passes them in with equal
            // lengths.
            applicables.push_back(code);
            remplacements.push_back(ligne.remplacement);
            // The first row of a code wins, so duplicate rows do not repeat it.
            break;
        }
    }
    return 1;
}
