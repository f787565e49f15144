#include "measure/PreparationMPM.h"

#include "db/MPMEcran.h"
#include "runtime/debug.h"

int PreparerMPM(const std::string& nomEcran, int, const std::string&, const std::string&, const std::string&,
                MPMEcran&) {
    DebugStream::acqFlux("PreparationMPM") << "PreparerMPM : " << nomEcran << " non prepare\n";
    return MPM_CR_ID_SCREEN_NOT_FOUND;
}

int OuvrirNewFenetreParam(const std::string&, int* p_piTouche, int, const std::string&, const std::string&,
                          const std::string&, MPMEcran&) {
    if (p_piTouche) *p_piTouche = 0;
    return 0;
}

int OuvrirFenetreMpmHtml(int* p_piTouche, int, const std::string&, MPMCalculateur&, ListeParametres&) {
    if (p_piTouche) *p_piTouche = 0;
    return 0;
}

void ResetMPM() {
    DebugStream::acqFlux("PreparationMPM") << "Début : ResetMPM\n";
    DebugStream::acqFlux("PreparationMPM") << "Fin : ResetMPM\n";
}
