#pragma once
// The measurement library's recording of an ECU's parameters: the measurement prepared on a
// channel list and the parameters it loads. The live measurement itself is not on this machine:
// a measurement is prepared when it has channels, and its parameters are the channels' names.
#include "db/ListeParametres.h"
#include "vehicle/veholink_ecu.h"

#include <string>
#include <vector>

class MPMCalculateur {
public:
    explicit MPMCalculateur(int idEcran = -1) : m_iIdEcran(idEcran) {}
    // Prepares the measurement of the channels; false when there is none.
    bool preparerMesures(const StringVectorVeholink& voies, int option);
    // Gives the parameters of the prepared measurement; false when none is prepared.
    bool chargerParametres(ListeParametres& liste) const;
    // Ends the measurement.
    void FermerMesure() { m_bPrepare = false; }
    bool EstPrepare() const { return m_bPrepare; }
    int getIdEcran() const { return m_iIdEcran; }

private:
    int m_iIdEcran;
    bool m_bPrepare = false;
    std::vector<std::string> m_Voies;
};
