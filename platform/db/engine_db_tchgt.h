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
