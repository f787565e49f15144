/*
 * Looks up the answers of the simulated remote services in an INI section and keeps a journal of
 * what was asked. Reponse builds an answer from Entier and Texte, and Entier and Liste read
 * through Texte, so each lookup ends in the same section and file. The mode flag and the journal
 * are shared by the whole process; Reponse goes by its own argument, not by that flag.
 */
#include "remote/stcsimu.h"

#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <cstdlib>

namespace {
constexpr const char* kSection = "STC";
bool g_modeCommunication = false;
std::vector<std::string> g_journal;
} // namespace

std::string StcSimu::Fichier() {
    std::string dossier;
    LoadSetupPath("PathFichSimu=", "", dossier);
    return dossier + "TCHGT.INI";
}

std::string StcSimu::Texte(const std::string& cle, const std::string& defaut) {
    return rt::ProfileString(kSection, cle, defaut, Fichier());
}

int StcSimu::Entier(const std::string& cle, int defaut) {
    const std::string texte = rt::Trim(Texte(cle));
    if (texte.empty()) return defaut;
    char* fin = nullptr;
    const long valeur = std::strtol(texte.c_str(), &fin, 10);
    // Text after the digits is ignored: "12abc" gives 12, "abc" the default. The bounds are
    // symmetric, so -2147483648 also gives the default.
    if (fin == texte.c_str() || valeur < -2147483647L || valeur > 2147483647L) return defaut;
    return static_cast<int>(valeur);
}

std::vector<std::string> StcSimu::Liste(const std::string& cle) {
    std::vector<std::string> liste;
    const std::string texte = Texte(cle);
    if (rt::Trim(texte).empty()) return liste;
    size_t debut = 0;
    for (;;) {
        const size_t fin = texte.find(';', debut);
        // Empty names keep their place: "A;;B" gives "A", "" and "B".
        liste.push_back(rt::Trim(texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut)));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return liste;
}

StcReponse StcSimu::Reponse(const std::string& service, bool simule) {
    StcReponse reponse;
    if (!simule) {
        Noter(service + ": no server can be reached");
        return reponse;
    }
    reponse.resultat = Entier(service, 1);
    reponse.erreur = Texte(service + "_ERREUR");
    reponse.touche = Entier(service + "_TOUCHE", 0);
    return reponse;
}

void StcSimu::SetModeCommunication(bool simule) { g_modeCommunication = simule; }
bool StcSimu::ModeCommunication() { return g_modeCommunication; }

void StcSimu::Noter(const std::string& ligne) {
    DebugStream::acqFlux("Farlink") << ligne << "\n";
    // Only the latest calls are of use: the journal keeps a bounded number.
    if (g_journal.size() >= 1000) g_journal.erase(g_journal.begin(), g_journal.begin() + 500);
    // The call that finds 1000 lines drops the oldest 500 first and leaves 501, so indexes into
    // the journal shift.
    g_journal.push_back(ligne);
}
const std::vector<std::string>& StcSimu::Journal() { return g_journal; }
void StcSimu::Effacer() { g_journal.clear(); }
