#pragma once
// The vehicle-level download automata of the FIAT and MMC ECUs. Until the download screens
// exist they download nothing: execute answers UNKNOW and no key was read.
#include "base/VehicleTypes.h"
#include "remote/CCalcData.h"

#include <string>

class CTelechargementVeh {
public:
    // Results of a run.
    enum eTchgtVehStatusError {
        UNKNOW = 0,
        GENERAL_OK = 1,
        ZI_FLASH = 2,
        CALC_GET_INFO = 3,
        FICHIER_ECU_OK = 4,
        FICHIER_TCHGT_KO = 5,
        COM_TCHGT_KO = 6,
        COM_EFF_DEFF_KO = 7,
        ZI_FLASH_KO = 8,
    };

    CTelechargementVeh(const std::string& p_sTitre, const std::string& p_sSousTitre);
    virtual ~CTelechargementVeh() = default;
    CTelechargementVeh(const CTelechargementVeh&) = delete;
    CTelechargementVeh& operator=(const CTelechargementVeh&) = delete;

    virtual eTchgtVehStatusError execute(int p_hHandleCalculo, const TypeOfCalculo& p_TypeCalculo,
                                         const CCalcData& p_Data, const std::string& p_sVehicule);
    // The last function key read on the automaton's screens (112 F1, 118 F7); 0 when none.
    virtual int getToucheSortie() const { return m_iTouche; }

protected:
    std::string m_strTitre;
    std::string m_strSousTitre;
    int m_iTouche = 0;
    eTchgtVehStatusError m_eStatusError = UNKNOW;
};

class CTelechargementVehFIAT : public CTelechargementVeh {
public:
    using CTelechargementVeh::CTelechargementVeh;
};

class CTelechargementVehMMC : public CTelechargementVeh {
public:
    using CTelechargementVeh::CTelechargementVeh;
};
