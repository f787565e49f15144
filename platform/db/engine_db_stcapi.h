#pragma once
// The engine database's table of the remote services: the texts that explain the errors the
// server services answer.
#include "db/engine_db.h"

#include <string>

class BdD_Stcapi : public Requete_BdD {
public:
    // The text that explains a server error given by its code ("MSE001" ...) or by its number.
    // Non-zero when the error has a text (text set), 0 when it has none or the query failed
    // (text emptied).
    int getPhraseCodeErreur(const std::string& code, std::string& texte);
    int getPhraseCodeErreur(int numero, std::string& texte);
    // 1 when the remote services of the vehicle (its internal name) work on the extended
    // perimeter (the server knows its ECUs' software identity), 0 when on the degraded one, the
    // vehicle is not listed or the query failed.
    int isPerimetreEtendu(const std::string& nomInterne);
};
