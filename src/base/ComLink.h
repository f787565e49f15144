#pragma once
// What the basic types and the trees ask of the vehicle communication, which stands above them:
// whether the run is simulated, the ECU families of a vehicle, and the state of the VCI session. The manager's factory sets the link
// (com/COM_Manager.cpp); each call through it reaches the manager of the run, made at its first
// use as for every other caller.
#include <string>

class ComLink {
public:
    virtual ~ComLink() = default;

    // 0 real, 1 simulated.
    virtual int IsModeSimu() = 0;
    // The ECU families of a vehicle and its diagnosis code; "ERREUR" in both when they cannot be read.
    virtual void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                                       std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) = 0;
    // The VCI session's state follows the session flag of the trees' history.
    virtual int ChangerEtatSessionVCI(int p_iEtat) = 0;

    // Null until the factory sets it (a program without a communication manager).
    static ComLink* Get();
    static void Set(ComLink* link);
};
