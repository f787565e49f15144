#pragma once
#include "com/COM_Manager.h"

#include <cstdint>

// The manager that talks to the vehicle through the communication library.
class COM_Manager_REEL : public COM_Manager {
public:
    int Init() override;
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override;
    void Run(List_IdCard* p_pListe) override;
    int IsModeSimu() override { return 0; }

    int32_t handle_vehicule_ = 0;
    int32_t handle_calculo_ = 0;
    int32_t etat_jdd_ = 2;
    int32_t jdd_lu_ = 0;
};
