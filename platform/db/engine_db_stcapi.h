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
    // The extended-perimeter flag of a vehicle (its internal name): the remote services are
    // acknowledged for its operations. 0 when the vehicle is not listed or the query failed.
    int isPerimetreEtendu(const std::string& nomInterne);
};

// The dependencies between the ECUs of a vehicle's systems.
class BdD_Dependance : public Requete_BdD {
public:
    // 1 when the system of the ECU (its IEA code) of a vehicle (its internal name) is downloaded
    // under compatibility management, else 0 (also when the query failed).
    int isSystemUsingGdC(const std::string& nomInterne, const std::string& codeIEA);
};

// The labels of the server's coding mnemonics.
class BdD_LibelleMnemo : public Requete_BdD {
public:
    // 1 and the label of the mnemonic, 0 when it has none or the query failed (label emptied).
    int getLibelleFromMnemo(const std::string& mnemo, std::string& libelle);
};
