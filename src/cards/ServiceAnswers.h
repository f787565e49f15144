#pragma once
// The answers of the service screens: web pages, the remote-access functions and their connection
// screen, the coding-code entry, the fault-journal display, the point-of-sale and customer
// identification, the assistance request, the quality sheet, the blank-ECU download, the
// new-vehicle preparation, the battery test and the measurement graphs.
#include "base/VehicleTypes.h"
#include "cards/Answers.h"
#include "remote/CCalcData.h"
#include "remote/TlcdAuto_MnemoInfo.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Code 44: a web page.
class StatusInet : public CodedStatus<StatusInet, Status, IdCard::_LANCE_INET> {
public:
    void Print(std::ostream& os) const override;

    // A descriptive tree the engine opens after the page, and the text of its first display.
    std::string derouler_descriptif_synoptique;
    std::string textes_fonction;
};

// Code 45: the coding-code entry.
class StatusSaisieCodesPR : public CodedStatus<StatusSaisieCodesPR, StatusWithHitKey, IdCard::_SAISIECODESPR> {
public:
    void Print(std::ostream& os) const override;

    // The VIN entered twice, the request's VIN when the vehicle is absent, "VF" after F1.
    std::string m_code_VIN;
    int m_bConnexionPresente = 1; // 0 when the user declared the vehicle absent
    // What the technician saw: the question whether the tool's Internet link is there, and the
    // VIN entry itself (not shown when the question was answered by F4, F1 or F7).
    int question_montree = 0;
    int saisie_montree = 0;
};

// Code 47: the configuration coding screen.
class StatusTelecodageConfig : public CodedStatus<StatusTelecodageConfig, StatusWithHitKey, IdCard::_TELECODAGECONFIG> {
public:
    void Print(std::ostream& os) const override { os << "StatusTelecodageConfig\n"; }
};

// Code 49: the fault-journal display. Its screens read the card's answer back and the phase-2
// display keeps updating the same answer.
class StatusAfficherJDD : public CodedStatus<StatusAfficherJDD, StatusWithHitKey, IdCard::_AFFICHER_JDD> {
public:
    // The dictionary reference that stands for no choice.
    static constexpr const char* LIBELLE_AUCUN = "@P126015-THESAU";

    void Print(std::ostream& os) const override { os << "StatusAfficherJDD\n"; }

    int item = 0;                        // the journal entry selected, from 0
    int retour = -1;                     // what the last display step returned; every display sets it
    std::string libelle1{LIBELLE_AUCUN}; // display mode chosen
    std::string libelle2{LIBELLE_AUCUN}; // filter chosen
};

// Code 50: the connection screen of the remote-access functions.
class StatusEcranBranchement
    : public CodedStatus<StatusEcranBranchement, StatusWithHitKey, IdCard::_ECRAN_BRANCHEMENT> {
public:
    std::string vin; // the request's VIN, handed back with _VALID
    // 0 when the screen passed without showing (on the workshop PC, nothing to plug in).
    int montre = 1;
};

// Code 51: the remote-access screen. The arrays grow one element at a time, in the order the
// remote service gives them; familles, chemins, libelles and telechargeables are parallel.
class StatusInternet : public CodedStatus<StatusInternet, StatusWithHitKey, IdCard::_ACCES_INTERNET> {
public:
    static constexpr int NB_INFOS = 7;

    int ok = 0;                             // 1 when the remote function succeeded
    std::string code_erreur;                // the remote service's error code, e.g. "S:MSD851"
    std::string trame;                      // the coding frame of automatic coding
    std::vector<TlcdAuto_MnemoInfo> mnemos; // the accepted mnemonics, then the refused ones
    std::string fichier_ulp;                // the teledistribution's download file
    int type_tchgt = 0;                     // the teledistribution's download type
    int nb_familles = 0;                    // the families of the download catalogue
    std::vector<std::string> familles;
    std::vector<std::string> chemins;
    std::vector<std::string> libelles;
    std::vector<int16_t> telechargeables;
    // [0] the local coding transaction's text; [4] to [6] the binary, index and parameter texts
    // of the remote FIAT download.
    std::array<std::string, NB_INFOS> infos;
};

// Code 54: the point-of-sale identification.
class StatusInfoIdPdv : public CodedStatus<StatusInfoIdPdv, StatusWithHitKey, IdCard::_SAISIEINFO_ID_PDV> {
public:
    void Print(std::ostream& os) const override { os << "StatusInfoIdPdv\n"; }
};

// Code 55: the customer identification.
class StatusInfoIdClient : public CodedStatus<StatusInfoIdClient, StatusWithHitKey, IdCard::_SAISIEINFO_ID_CLIENT> {
public:
    void Print(std::ostream& os) const override { os << "StatusInfoIdClient\n"; }
};

// Code 58: the assistance request.
class StatusDemandeAssistance
    : public CodedStatus<StatusDemandeAssistance, StatusWithHitKey, IdCard::_DEMANDE_ASSISTANCE>,
      public WithVinAndKm {
public:
    void Print(std::ostream& os) const override { os << "StatusDemandeAssistance\n"; }

    // vin and km: the request's VIN and mileage after the assistance dialog.
};

// Code 59: the quality sheet.
class StatusFicheQualite : public CodedStatus<StatusFicheQualite, StatusWithHitKey, IdCard::_FICHE_QUALITE> {
public:
    void Print(std::ostream& os) const override { os << "StatusFicheQualite\n"; }
};

// Code 61: the blank-ECU download screen.
class StatusTchgtFileDownload
    : public CodedStatus<StatusTchgtFileDownload, StatusWithHitKey, IdCard::_TCHGT_FILEDOWNLOAD> {
public:
    int ok = 0;           // 1 when the download process returned 2: the download goes on
    std::string resultat; // the process's return-code text
    std::string vin;      // as the process left it
    CCalcData calc_data;  // as the process left it
};

// Code 65: the new-vehicle-preparation screens, and the mileage the communication manager reads.
class StatusPVN : public CodedStatus<StatusPVN, StatusWithHitKey, IdCard::_LANCE_PVN> {
public:
    std::vector<std::string> valeurs; // the texts entered (the damage codes)
    std::string m_sTypeActionPVN;     // the request's command; "get_km" for the mileage
    std::string m_sSelection;         // the stored report selected
    std::string m_sTexte;
    std::string m_sKM;    // the mileage read, in decimal; empty when the vehicle did not give it
    std::string m_sTitre; // the title of the report's page shown, as the page gives it
    // The key that closed the report list: Key::_PREV for its F1; none when the list closed with
    // no key (the program's end, a stop). The list answers Valid whatever closed it.
    Key touche_fin{Key::_UNDEFINED};
};

// Code 69: the battery test.
class StatusTestBatterie : public CodedStatus<StatusTestBatterie, StatusWithHitKey, IdCard::_TESTER_BATTERIE> {
public:
    int etat_charge = 0;
    float tension = 0.0f;
    std::string code_mesure; // the tester's measurement code, when one was received or typed
};

// Code 106: the measurement-graph screens and the graph acquisition.
class StatusMPMGraphiques : public CodedStatus<StatusMPMGraphiques, StatusWithHitKey, IdCard::_LANCE_MPM_GRAPHIQUES> {
public:
    std::string commande; // the request's sub-command
    TypeOfCar car;
    TypeOfCalculo calculo;
    std::string texte;
};
