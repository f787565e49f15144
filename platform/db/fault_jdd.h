#pragma once
// The fault-journal part of the fault database: the family of an ECU code of the second journal
// layout, and the phrase of a journal fault. The object opens the database at its first query and
// keeps it open until it dies.
#include "db/firebird.h"

#include <string>

class FDB_JDD {
public:
    FDB_JDD();
    ~FDB_JDD();
    FDB_JDD(const FDB_JDD&) = delete;
    FDB_JDD& operator=(const FDB_JDD&) = delete;

    // The ECU family of a two-character ECU code ("01", "81"); empty when the code is unknown
    // or the database cannot be read.
    std::string getFamilleCodeDefaut(const std::string& codeUCE);
    // The journal families of a vehicle (its internal name), each code followed by ",", in the
    // database's order ("INJ,ABS,"); empty when the vehicle has none or the database cannot be
    // read.
    std::string getFamilleFromVehicule(const std::string& nomInterne);
    // The phrase markup of a journal fault (fault code, two-character ECU code) for a vehicle
    // (its internal name): the first of the phrases the database gives it, possibly empty.
    // `nombre` becomes the number of phrases the fault has (0 when none); it is left as it came
    // when the database cannot be read. `touteVersion` and `filtre` are taken and ignored: the
    // journal's caller always gives false and an empty text.
    std::string getPhraseCodeDefautEx(const std::string& codeDefaut, const std::string& codeUCE,
                                      const std::string& nomInterne, long& nombre, bool touteVersion,
                                      const std::string& filtre);

private:
    bool Ouvrir();
    rt::db::Connection m_Connexion;
    bool m_bOuvert = false;
    bool m_bEchec = false;
};
