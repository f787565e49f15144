#pragma once
// Tables of the engine database that the fault reading asks: the fault-journal phase of a
// vehicle, the satellite ECUs of the centralised systems and the fault-reading menus.
#include "db/engine_db.h"

#include <string>

// The fault-journal layout of each vehicle.
class BdD_JDD : public Requete_BdD {
public:
    // The journal phase of the vehicle (its internal name): 0 for the second layout, another
    // value for the first. 0 when the vehicle is not listed or the query failed.
    int getJDDPhase(const std::string& nomInterne);
};

// The ECUs that a centralised system manages on a vehicle.
class BdD_SatelliteECU : public Requete_BdD {
public:
    // flag := 1 when the family is a satellite ECU of the vehicle, else 0. 1 when the query ran,
    // -1 when it failed (flag 0).
    int isSatelliteEcu(const std::string& nomInterne, const std::string& famille, int& flag);
};

// The fault-reading menu (a tree file) of a vehicle, an ECU and an engine type.
class BdD_MenuLectDef : public Requete_BdD {
public:
    // The logical menu name. A row without engine type serves every engine of that vehicle and
    // ECU; a row of the very engine type comes first. 1 found, 0 none (name emptied), -1 failed.
    int getNomMenu(const std::string& nomInterne, const std::string& nomCalculateur, const std::string& typeMoteur,
                   std::string& nomMenu);
};
