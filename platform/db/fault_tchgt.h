#pragma once
// The download part of the fault database: the IEA code and the family of an ECU, and how an
// ECU is downloaded. Each object opens the database at its first query and keeps it open until
// it dies.
#include "db/firebird.h"

#include <string>

class FDB_IEA {
public:
    FDB_IEA();
    ~FDB_IEA();
    FDB_IEA(const FDB_IEA&) = delete;
    FDB_IEA& operator=(const FDB_IEA&) = delete;

    // Looks the IEA code of an ECU (name, family) up for a vehicle (its internal name); getIEA
    // then gives it, empty when the database has none. Non-zero when found.
    int CorrespondanceIEA(const std::string& nomCalculo, const std::string& famille, const std::string& nomInterne);
    const std::string& getIEA() const { return m_sIEA; }

    // Looks up the family that the communication library's family code stands for on a vehicle;
    // getFamille then gives it, empty when the database has none. Non-zero when found.
    int CorrespondanceNomFamille(const std::string& codeFamille, const std::string& nomInterne);
    const std::string& getFamille() const { return m_sFamille; }

private:
    bool Ouvrir();
    rt::db::Connection m_Connexion;
    bool m_bOuvert = false;
    bool m_bEchec = false;
    std::string m_sIEA;
    std::string m_sFamille;
};

class FDB_TCHGT {
public:
    FDB_TCHGT();
    ~FDB_TCHGT();
    FDB_TCHGT(const FDB_TCHGT&) = delete;
    FDB_TCHGT& operator=(const FDB_TCHGT&) = delete;

    // How an ECU (name, family) of a vehicle (its internal name) is downloaded: "ULP", "CAL",
    // "ULP_CAL", "FIAT" ... True when the database knows the ECU (type set), false otherwise
    // (type emptied).
    bool getTypeTelechargement(const std::string& nomInterne, const std::string& nomCalculo,
                               const std::string& famille, std::string& type);
    // True when the ECUs of the vehicle (its internal name) are identified by the three numbers
    // of their calibration (part number, complementary number, software unit).
    bool getCalibration(const std::string& nomInterne);

private:
    bool Ouvrir();
    rt::db::Connection m_Connexion;
    bool m_bOuvert = false;
    bool m_bEchec = false;
};

// The automatic-coding part of the fault database: how an ECU of a vehicle is coded.
class FDB_TLCDG {
public:
    FDB_TLCDG();
    ~FDB_TLCDG();
    FDB_TLCDG(const FDB_TLCDG&) = delete;
    FDB_TLCDG& operator=(const FDB_TLCDG&) = delete;

    // The coding kind of an ECU (accurate type, family) of a vehicle (its internal name): 1 the
    // PR-code entry at once, 3 the MMC coding, any other value the references read first; 0 when
    // the database does not know the ECU or cannot be reached.
    int getTypeTelecodage(const std::string& nomCalculo, const std::string& famille, const std::string& nomInterne);

private:
    bool Ouvrir();
    rt::db::Connection m_Connexion;
    bool m_bOuvert = false;
    bool m_bEchec = false;
};
