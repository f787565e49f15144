#pragma once
#include "com/COM_Manager.h"

// The manager that answers every vehicle request from the simulation files. Until those answers
// are built, it serves no card.
class COM_Manager_SIMU : public COM_Manager {
public:
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override;
    void Run(List_IdCard* p_pListe) override;
    int IsModeSimu() override { return 1; }
};
