#pragma once
#include "com/COM_Manager.h"

#include <cstdint>

class CCOMBoardSession;

// The manager that talks to the vehicle through the communication library. It keeps the vehicle
// and ECU sessions open between requests and reopens them only for another vehicle or ECU.
class COM_Manager_REEL : public COM_Manager {
public:
    COM_Manager_REEL();
    // Closes the ECU and vehicle sessions, frees the VCI session object and resets the library.
    ~COM_Manager_REEL() override;

    // Opens the VCI session, initialises the library and tests the interface board: 1, -667 (no
    // VCI session), -666 (board test failed) or the library's non-positive result.
    int Init() override;
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override;
    // Serves the list until no card addressed to the manager waits, or a pass answers none of them.
    void Run(List_IdCard* p_pListe) override;
    int IsModeSimu() override { return 0; }

    // The vehicle session for that vehicle (reused when it is open and the closing flag is not 1);
    // a default vehicle closes everything. 1 true, 0 false.
    int EtablirSessionVehicule(const TypeOfCar& p_Vehicule, int p_b16Voies, int p_bFermeture);
    // The ECU session for that ECU inside the vehicle session; p_bChange := 1 when a new one was
    // asked for. An ECU without family opens none. 1 true, 0 false.
    int EtablirSessionCalculo(const TypeOfCalculo& p_Calculo, int& p_bChange, int p_bForce);
    // The ignition voltage (the battery only for the vehicles of "VehiculesBatterieSeule="), the
    // technician asked to switch it on while it is missing.
    bool TestPlusAPC();
    bool TestPlusBAT();

    int32_t handle_vehicule_ = 0;
    int32_t handle_calculo_ = 0;
    int32_t etat_jdd_ = 2; // 2 not asked yet, 0 the ECU keeps a fault journal, 1 it does not
    int32_t jdd_lu_ = 0;   // 1 once the fault journal of the current ECU session was read
    CCOMBoardSession* board_session_ = nullptr;

private:
    // Waits for the voltage, testing it every 250 ms, with the technician's dialog open.
    bool AttendreTension(bool (*test)());
};
