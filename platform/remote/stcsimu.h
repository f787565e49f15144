#pragma once
// The answers of the remote services when the tool runs in simulated mode. The maker's servers
// are out of reach: in real mode every operation that needs them fails (result 0, no key); in
// simulated mode the section "STC" of TCHGT.INI (folder of the setup key "PathFichSimu=")
// answers for them:
//   "<service>="         the result (default 1),
//   "<service>_ERREUR="  the error code (default empty),
//   "<service>_TOUCHE="  the key pressed in the service's screens (default 0),
// and the texts and lists the screens copy come from keys named after their getters
// ("ULP=", "TYPE_TCHGT=", "FAMILLES=" with ";" between names ...), empty by default.
#include <string>
#include <vector>

// One answer of a service.
struct StcReponse {
    int resultat = 0;
    std::string erreur;
    int touche = 0;
};

class StcSimu {
public:
    // The simulated-answer file.
    static std::string Fichier();
    // The value of a key of the section (the default when missing).
    static std::string Texte(const std::string& cle, const std::string& defaut = "");
    static int Entier(const std::string& cle, int defaut = 0);
    // A list of names separated by ";" (blanks around each trimmed; empty: no name).
    static std::vector<std::string> Liste(const std::string& cle);
    // The answer of a service: simulated, or the failure of real mode.
    static StcReponse Reponse(const std::string& service, bool simule);

    // The mode of the vehicle communication, for the objects that have no mode of their own.
    static void SetModeCommunication(bool simule);
    static bool ModeCommunication();

    // What the service objects were asked, one line a call ("Classe::methode(arg|arg)"), for
    // the debug stream and the tests; Effacer forgets it.
    static void Noter(const std::string& ligne);
    static const std::vector<std::string>& Journal();
    static void Effacer();
};
