/*
 * Notes each call in the journal and answers the sending in the shared communication mode, so real
 * mode gives 0 with an empty error text.
 */
#include "remote/surequipement_ihm.h"

#include "remote/stcsimu.h"

// The calls are noted as the other services' are: "name(text|text)".
void Surequipement_IHM::setEntetes(TWindow*, const std::string& title, const std::string& subtitle) {
    StcSimu::Noter("Surequipement_IHM::setEntetes(" + title + "|" + subtitle + ")");
}

int Surequipement_IHM::Envoi_Enreg(std::string& error) {
    StcSimu::Noter("Surequipement_IHM::Envoi_Enreg()");
    const StcReponse reponse = StcSimu::Reponse("SUREQUIPEMENT", StcSimu::ModeCommunication());
    // Success clears the caller's text, even when the answer carries an error code.
    error = reponse.resultat == 1 ? std::string() : reponse.erreur;
    return reponse.resultat == 1 ? 1 : 0;
}
