#pragma once
// The diagnostic desktop's codes in the engine database: the vehicle and its internal name of an
// architecture code, and the dictionary language of a desktop language code (and back).
#include "db/engine_db.h"

#include <string>

class BdD_Bureau : public Requete_BdD {
public:
    // Each look-up: 1 and the text when the code is known, 0 (text emptied) when it is not,
    // -1 when the query failed.
    // The vehicle ("DEMO BERLINE") of a desktop architecture code.
    int getVehicule(const std::string& codeArchi, std::string& vehicule);
    // The internal vehicle name ("ZK") of a desktop architecture code.
    int getNomInterneVehicule(const std::string& codeArchi, std::string& nomInterne);
    // The dictionary language ("FR", "GB") of a desktop language code.
    int getLangue(const std::string& codeLangueBureau, std::string& codeLangue);
    // The desktop language code of a dictionary language.
    int getCodeJava(std::string& codeLangueBureau, const std::string& codeLangue);
};
