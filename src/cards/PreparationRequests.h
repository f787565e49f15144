#pragma once
// Requests of the workflows around the diagnosis: new-vehicle preparation commands and the
// ignition-position test, the battery test, the assistance request, the quality sheet, the entry
// of the point-of-sale and customer identification, and the measurement-graph screens.
#include "base/SetOfKeyWithTools.h"
#include "base/VehicleTypes.h"
#include "cards/IdCard.h"
#include "tracelib/InfoClient.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>

class Contexte;

// Code 65: a new-vehicle-preparation command, to the screen ("get_km": to the communication
// manager).
class ParamPVN : public GivenParam {
public:
    ParamPVN() { code = IdCard::_LANCE_PVN; }

    ParamPVN* NewEmpty() const override { return new ParamPVN; }
    void Print(std::ostream& os) const override;

    std::string commande;         // "start", "stop", "list", "get_km" ...
    Contexte* contexte = nullptr; // the engine's; borrowed, copies share it
};

// Code 69: the battery-test screen.
class ParamTestBatterie : public GivenParam {
public:
    ParamTestBatterie() { code = IdCard::_TESTER_BATTERIE; }

    ParamTestBatterie* NewEmpty() const override { return new ParamTestBatterie; }
    void Print(std::ostream& os) const override;
};

// Code 109: test of the ignition-key position during the new-vehicle preparation.
class ParamPVNContact : public GivenParam {
public:
    ParamPVNContact() { code = IdCard::_PVN_CONTACT; }
    // A copy is always a code-109 request.
    ParamPVNContact(const ParamPVNContact& other) : GivenParam(other), position(other.position) {
        code = IdCard::_PVN_CONTACT;
    }
    ParamPVNContact& operator=(const ParamPVNContact&) = default;

    ParamPVNContact* NewEmpty() const override { return new ParamPVNContact; }
    void Print(std::ostream& os) const override;

    int position = 1; // the ignition position to test
};

// Code 58: an assistance request.
class ParamDemandeAssistance : public GivenParam {
public:
    ParamDemandeAssistance() { code = IdCard::_DEMANDE_ASSISTANCE; }
    ParamDemandeAssistance(const std::string& vin, const std::string& km, int serialNumber, int vehiculeConnu,
                           int typeDemande, const std::string& typeCommercial);

    ParamDemandeAssistance* NewEmpty() const override { return new ParamDemandeAssistance; }
    // Base line, "ParamDemandeAssistance".
    void Print(std::ostream& os) const override;

    SetOfKeyWithTools keys;
    std::array<std::string, 2> spare_texts;
    std::string vin;        // held by the diagnosis context
    std::string km;         // held by the diagnosis context
    int serial_number = 0;  // the vehicle's serial number (DAM)
    int vehicule_connu = 0; // the context holds a serial number and a commercial type
    int type_demande = 0;   // 5 "CRI", 3 "CDA", 1 otherwise
    std::string type_commercial;
};

// Code 59: the quality sheet.
class ParamFicheQualite : public GivenParam {
public:
    ParamFicheQualite() { code = IdCard::_FICHE_QUALITE; }
    ParamFicheQualite(const std::string& mode, const std::string& vin);

    ParamFicheQualite* NewEmpty() const override { return new ParamFicheQualite; }
    // Base line, "FicheQualite".
    void Print(std::ostream& os) const override;

    SetOfKeyWithTools keys;
    std::string mode; // "saisie" enters a sheet, "acces" opens the access to the sheets
    std::string vin;
};

// Code 54: entry of the point-of-sale identification.
class ParamInfoIdPdv : public GivenParam {
public:
    ParamInfoIdPdv() { code = IdCard::_SAISIEINFO_ID_PDV; }

    ParamInfoIdPdv* NewEmpty() const override { return new ParamInfoIdPdv; }
    // Base line, "SAISIEINFOIDPDV".
    void Print(std::ostream& os) const override;

    SetOfKeyWithTools keys;
};

// Code 55: entry of the customer identification.
class ParamInfoIdClient : public GivenParam {
public:
    ParamInfoIdClient() { code = IdCard::_SAISIEINFO_ID_CLIENT; }
    // A copy has a customer record of its own when the other has one.
    ParamInfoIdClient(const ParamInfoIdClient& other);
    ParamInfoIdClient& operator=(const ParamInfoIdClient& other);

    ParamInfoIdClient* NewEmpty() const override { return new ParamInfoIdClient; }
    // Base line, "SAISIEINFOIDCLIENT".
    void Print(std::ostream& os) const override;

    SetOfKeyWithTools keys;
    // The customer details of the dialog; when null the screen makes one in the request.
    std::unique_ptr<InfoClient> info_client;
    // 0 to 7: the complementary texts of the dialog; 8 to 10 travel with the request.
    std::array<std::string, 11> complements;
};

// Code 106: the measurement-graph screens, and the graph acquisition (to the communication
// manager).
class ParamMPMGraphiques : public GivenParam {
public:
    ParamMPMGraphiques() { code = IdCard::_LANCE_MPM_GRAPHIQUES; }

    ParamMPMGraphiques* NewEmpty() const override { return new ParamMPMGraphiques; }
    void Print(std::ostream& os) const override;

    std::string commande;            // "selection", "acquisition", "restitution" or "list_graph"
    TypeOfCar m_Car;                 // commercial type, internal name, serial number, 16-way flag
    TypeOfCalculo m_Calculo;         // the engine's current ECU type
    std::string page{"about:blank"}; // "restitution": the recording manager's current page
    std::string vin;
};
