#pragma once
// The vehicle communication manager: the one object through which the system reaches the
// vehicle. A real and a simulated variant stand behind one interface; the factory chooses once,
// from the setup key "ModeSIMU=", and holds the only instance for the whole run.
#include "base/VehicleTypes.h"

#include <string>

class List_IdCard;

class COM_Manager {
public:
    COM_Manager() = default;
    COM_Manager(const COM_Manager&) = delete;
    COM_Manager& operator=(const COM_Manager&) = delete;
    virtual ~COM_Manager() { NomInterne.clear(); }

    // At start-up; a result below 1 is a failure for the dispatcher.
    virtual int Init() = 0;
    // The ECU families of a vehicle and its diagnosis code; "ERREUR" in both when they cannot be read.
    virtual void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                                       std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) = 0;
    virtual void Run(List_IdCard* p_pListe) = 0;
    // 0 real, 1 simulated: the program-wide test of simulated mode.
    virtual int IsModeSimu() = 0;

    std::string NomInterne;
    std::string opened_vehicule_;
    TypeOfCar vehicule_courant_;    // the vehicle of the open vehicle session, default when none
    TypeOfCalculo calculo_courant_; // the ECU of the open ECU session, default when none
    std::string familles_testglobal_;
    std::string code_diag_;
};

class COM_Manager_Factory {
public:
    virtual ~COM_Manager_Factory() = default;

    static COM_Manager* getInstance();
    static COM_Manager* createInstance();
    static void freeInstance();
    // False when "ModeSIMU=" reads exactly "1".
    static bool IsModeReel();
    // Tests only: makes `manager` the instance (the factory owns it from now on), in place of
    // the one it held.
    static void setInstance(COM_Manager* manager);

private:
    static COM_Manager* m_pComManager;
};
