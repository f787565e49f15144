#pragma once
// The engine database's tables of the ECU downloads.
#include "db/engine_db.h"

#include <string>

// The texts of the application error codes that a failed download answers.
class BdD_CodeErreurApplicatif : public Requete_BdD {
public:
    // The text of an error code (its decimal text, "10", "255"); it may hold phrase markup.
    // Non-zero when the code has a text (text set), 0 when it has none or the query failed
    // (text emptied).
    int getPhraseCodeErreur(const std::string& code, std::string& texte);
};

// The ECU software suppliers: their names by supplier code.
class BdD_Fournisseur : public Requete_BdD {
public:
    // The name of a supplier code (its two hexadecimal digits, "0A"). Non-zero when the code is
    // known (name set), 0 when it is not or the query failed (name emptied).
    int getNomFournisseur(const std::string& code, std::string& nom);
};

// What a download file brings: the description of the corrections of one software (FSAV,
// edition and software reference) for a commercial type.
class BdD_DescripTchgt : public Requete_BdD {
public:
    // The description (it may hold phrase markup). Non-zero when one exists (text set), 0 when
    // none does or the query failed (text emptied).
    int getDescriptionTelechargement(const std::string& typeCommercial, const std::string& fsav,
                                     const std::string& edition, const std::string& refSoft, std::string& texte);
};

// The texts of the error codes that a FIAT ECU answers to a vehicle download.
class BdD_CodeErreurFIAT : public Requete_BdD {
public:
    // The phrase of an error code ("0", "2", or an ECU code written "%2x"). Non-zero when the code
    // is known (phrase set), 0 when it is not or the query failed (phrase emptied).
    int getPhraseCodeErreur(const std::string& code, std::string& phrase);
};

// The texts of the negative-response codes that an MMC ECU answers to a vehicle download.
class BdD_CodeErreurMMC : public Requete_BdD {
public:
    // The phrase of a code written "%02X". Non-zero when the code is known (phrase set), 0 when it
    // is not or the query failed (phrase emptied).
    int getPhraseCodeErreur(const std::string& code, std::string& phrase);
};
