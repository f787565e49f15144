#include "vehicle/veholink_ecu.h"

namespace {
InfosCalculateur& Contexte() {
    static InfosCalculateur courant;
    return courant;
}
} // namespace

const InfosCalculateur& InfosCalculateur::Courant() { return Contexte(); }

void ContexteCom::setInfosCalc(const InfosCalculateur& infos) { Contexte() = infos; }

int ExFncJDDStatus::execute() {
    const InfosCalculateur& ecu = InfosCalculateur::Courant();
    int resultat = 0;
    if (DllComDynamique::JDDStatus(ecu.getHandleCalculateur(), ecu.getFamille().c_str(), &resultat) == 0) return 0;
    m_iResultat = resultat;
    return 1;
}

int ExFncIdentificationMMC::execute() {
    const InfosCalculateur& ecu = InfosCalculateur::Courant();
    std::string partNumber, vin;
    if (DllComDynamique::IdentificationMMC(ecu.getHandleCalculateur(), ecu.getFamille().c_str(), partNumber, vin) == 0)
        return 0;
    m_sPartNumber = partNumber;
    m_sVIN = vin;
    return 1;
}
