#pragma once
// The engine database: the query object and its table classes. A table class is a query
// object: build it, open it, ask, close it.
//
//     BdD_Famille l_oBdD;
//     if (l_oBdD.open("")) { l_oBdD.getLibelleFamille(famille, libelle, nomInterne); l_oBdD.close(); }
#include "db/firebird.h"

#include <string>

class Requete_BdD {
public:
    Requete_BdD();
    virtual ~Requete_BdD();
    Requete_BdD(const Requete_BdD&) = delete;
    Requete_BdD& operator=(const Requete_BdD&) = delete;

    // Opens a database: the engine database of the setup ("PathBdDMoteur=" + "RUNKITDB.FDB")
    // when the name is empty, else the database of that name (a file path, or "host:path").
    // 1 when it is open, 0 otherwise (the reason is in the debug stream).
    int open(const std::string& nomBase);
    // Closes the database; nothing happens when it is not open.
    void close();

protected:
    rt::db::Connection& connexion() { return m_Connexion; }

private:
    rt::db::Connection m_Connexion;
};

// ECU families: their labels and their pictures in the global test.
class BdD_Famille : public Requete_BdD {
public:
    // The label of an ECU family for a vehicle (its internal name): the vehicle's own label of
    // the family when it has one, else the family's. The label is stored coded for the sentence
    // expander ("@P<n>-THESAU" ...) and may be empty. 1 when the family is known (label set),
    // 0 when it is not (label emptied), -1 when the query failed.
    int getLibelleFamille(const std::string& famille, std::string& libelle, const std::string& nomInterne);
    // The picture file name of a family in the global test; 1, 0 (name emptied) or -1 as above.
    int getNomBmpTGFromFamille(const std::string& famille, std::string& nomBmp);
};

// The menu trees whose entry locks the VCI session state of the client history.
class BdD_Menu_Lock : public Requete_BdD {
public:
    // 1 when the tree is locked, 0 when it is not or is unknown (or the query failed).
    int isLock(const std::string& arbre);
};

// Internal vehicle names: the internal name of a commercial type for a serial number (the
// vehicle's "DAM"), from the ranges of serial numbers the engine database gives each name.
class BdD_IntName : public Requete_BdD {
public:
    // 1 and the name of the range that holds the serial number (the latest range when several
    // do), 0 when none does (name emptied), -1 when the query failed.
    int getNomInterneViaDAM(const std::string& typeCommercial, int numeroSerie, std::string& nomInterne);
};

// The vehicles (by internal name) that accept the complete fault reading: the ECU side (the
// engine's reading request) and the vehicle side (the fault screens' own reading key).
class BdD_LectDefCompatibility : public Requete_BdD {
public:
    // Sets `compatible` to 1 when the ECUs of the vehicle accept the complete fault reading, to 0
    // otherwise. 1 when the vehicle is listed, 0 when it is not, -1 when the query failed (the
    // flag is 0 in both cases).
    int isNewLectDefEcuCompatible(const std::string& nomInterne, int& compatible);
    // The same for the vehicle itself.
    int isNewLectDefVehCompatible(const std::string& nomInterne, int& compatible);
};

// Countries of the new-vehicle report: the dictionary phrase that names a country code.
class BdD_PaysPlt : public Requete_BdD {
public:
    // The phrase number (decimal text) of the country code; 1 when the code is known, 0 when it
    // is not (phrase emptied), -1 when the query failed.
    int getPaysDico(const std::string& codePays, std::string& phrase);
    // The assistance platform that serves a country and a language (codes as stored, e.g. "FR");
    // 1 when one does (name set), 0 when none does (name emptied), -1 when the query failed.
    int getNomPf(const std::string& codePays, const std::string& codeLangue, std::string& plateforme);
};

// Assistance platforms: the application code of a platform and the two addresses its requests
// are sent to (the second one copied).
class BdD_PlateFrm : public Requete_BdD {
public:
    // 1 when the platform is known (outputs set; an address not given stays empty), 0 when it is
    // not, -1 when the query failed (outputs emptied in both cases).
    int getPfInfo(const std::string& plateforme, std::string& codeAppli, std::string& mail, std::string& mailCompl);
};

// The code an application gives a vehicle type.
class BdD_CodeIma : public Requete_BdD {
public:
    // 1 when the application knows the type (code set), 0 when it does not (code emptied), -1
    // when the query failed.
    int getCodeVehicule(const std::string& codeAppli, const std::string& typeVehicule, std::string& codeVehicule);
};
