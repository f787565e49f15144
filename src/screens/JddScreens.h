#pragma once
// The rows of a first-layout fault journal as its list shows them.
#include "cards/JDD_Data.h"

#include <string>
#include <vector>

// One list line per row: an appearance followed by the disappearance of its code (letter case
// ignored) is one row, any other entry a row of its own. Indexes are those of the journal's
// entries, -1 for none; mileages are "---" or the value joined with the unit; the state is
// phrase 10069 for a row with a known disappearance mileage, else phrase 8921.
struct LignesJDD {
    std::vector<int> apparitions;
    std::vector<int> disparitions;
    std::vector<std::string> codes;
    std::vector<std::string> libelles;
    std::vector<std::string> kmApparition;
    std::vector<std::string> kmDisparition;
    std::vector<std::string> etats;

    int Nombre() const { return static_cast<int>(codes.size()); }
};

// The rows of the first `nb` entries of the journal (at most its array's length).
LignesJDD LignesJournalJDD(const JDD_Data& journal, size_t nb, const std::string& unite);
