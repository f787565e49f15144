#pragma once
// The measurement library's recording measurement of an ECU: prepared on the channels chosen for
// recording, it loads their parameters from the parameter database and refreshes their values
// every cycle: from the ECU in real mode (the reading that the caller set), from the simulated
// values of "MPMSIMU.INI" in simulated mode, one cycle every simulated period.
#include "db/MPMEcran.h"
#include "db/bd_mpm.h"
#include "vehicle/veholink_ecu.h"

#include <cstdint>
#include <string>
#include <vector>

class MPMCalculateur : public MpEcu {
public:
    explicit MPMCalculateur(int idEcran = -1) : m_iIdEcran(idEcran) {}
    // Prepares the measurement of the channels that the parameter database describes (each once,
    // in order); false when none is described.
    bool preparerMesures(const StringVectorVeholink& voies, int option);
    // Puts the prepared parameters in the list, without values yet; false when none is prepared.
    bool chargerParametres(ListeParametres& liste) const;
    int rafraichirValeurs(ListeParametres& liste) override;
    // Ends the measurement.
    void FermerMesure() { m_bPrepare = false; }
    bool EstPrepare() const { return m_bPrepare; }
    int getIdEcran() const { return m_iIdEcran; }

private:
    int m_iIdEcran;
    bool m_bPrepare = false;
    bool m_bSimule = false;
    uint32_t m_uPeriode = 500;
    uint32_t m_uCycle = 0;
    std::vector<FDB_PARAM> m_Definitions;
    std::vector<std::vector<std::string>> m_ValeursSimulees;
};
