/*
 * Accepts a name by exact length, fixed parts and two capitals; "THESAUfr.DBZ" fails.
 */
#include "base/DictionaryName.h"

bool IsDictionaryFileName(std::string_view name) {
    if (name.size() != 12 || name.substr(0, 6) != "THESAU" || name.substr(8) != ".DBZ") return false;
    for (char c : name.substr(6, 2))
        if (c < 'A' || c > 'Z') return false;
    return true;
}
