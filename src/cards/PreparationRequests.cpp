/*
 * Builds, copies and prints the requests of the workflows around the diagnosis. The Print methods
 * write a fixed label, with the base line before it in some requests, and never the field values,
 * so two requests of one class can print alike.
 */
#include "cards/PreparationRequests.h"

void ParamPVN::Print(std::ostream& os) const { os << "ParamPVN\n"; }

void ParamTestBatterie::Print(std::ostream& os) const { os << "ParamTestBatterie\n"; }

void ParamPVNContact::Print(std::ostream& os) const { os << "ParamPVNContact\n"; }

ParamDemandeAssistance::ParamDemandeAssistance(const std::string& vin, const std::string& km, int serialNumber,
                                               int vehiculeConnu, int typeDemande, const std::string& typeCommercial)
    : vin(vin), km(km), serial_number(serialNumber), vehicule_connu(vehiculeConnu), type_demande(typeDemande),
      type_commercial(typeCommercial) {
    // The code belongs to a base class, so the initializer list cannot set it.
    code = IdCard::_DEMANDE_ASSISTANCE;
}

void ParamDemandeAssistance::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "ParamDemandeAssistance\n";
}

ParamFicheQualite::ParamFicheQualite(const std::string& mode, const std::string& vin) : mode(mode), vin(vin) {
    code = IdCard::_FICHE_QUALITE;
}

void ParamFicheQualite::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "FicheQualite\n";
}

void ParamInfoIdPdv::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "SAISIEINFOIDPDV\n";
}

// Written out because a unique_ptr cannot be copied. A field added to the class must be added here
// and in the assignment too.
ParamInfoIdClient::ParamInfoIdClient(const ParamInfoIdClient& other)
    : GivenParam(other), keys(other.keys),
      info_client(other.info_client ? std::make_unique<InfoClient>(*other.info_client) : nullptr),
      complements(other.complements) {}

ParamInfoIdClient& ParamInfoIdClient::operator=(const ParamInfoIdClient& other) {
    if (this == &other) return *this;
    GivenParam::operator=(other);
    keys = other.keys;
    // The new record is complete before the old one is deleted; a null source leaves this request
    // without a record.
    info_client = other.info_client ? std::make_unique<InfoClient>(*other.info_client) : nullptr;
    complements = other.complements;
    return *this;
}

void ParamInfoIdClient::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "SAISIEINFOIDCLIENT\n";
}

void ParamMPMGraphiques::Print(std::ostream& os) const { os << "ParamMPMGraphiques\n"; }
