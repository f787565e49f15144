#pragma once
// Requests to the remote-service screens: the branch screen that starts a remote service, the
// Internet access that runs the exchange with the maker's remote services, the code entry of
// automatic coding, the coding configuration and the file download of a remote ECU download.
// The branch screen, the Internet access and the file download print the base line only.
#include "base/VehicleTypes.h"
#include "cards/IdCard.h"
#include "remote/CCalcData.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Code 50: the branch screen that starts a remote service.
class ParamEcranBranchement : public GivenParam {
public:
    ParamEcranBranchement() { code = IdCard::_ECRAN_BRANCHEMENT; }

    ParamEcranBranchement* NewEmpty() const override { return new ParamEcranBranchement; }

    int fonctionnalite = 0; // GivenParam::TELECODAGE_AUTO ...
    std::string message;    // shown in the screen's text window
    std::string vin;        // copied by the screen into its answer
};

// Code 51: the Internet access that runs the exchange with the remote service. The texts from
// vin to ident_18 go, in this order, to the remote-services library; which of them are set
// depends on the functionality. The ten lists hold one entry per ECU, NbFamilles entries each.
class ParamInternet : public GivenParam {
public:
    ParamInternet() { code = IdCard::_ACCES_INTERNET; }

    ParamInternet* NewEmpty() const override { return new ParamInternet; }

    int fonctionnalite = 0;
    std::string vin;                  // confirmed on the branch screen
    std::string famille_calculo;      // family of the current ECU
    std::string type_calculo;         // accurate type of the current ECU
    std::string designation_vehicule; // internal name (commercial type for GESTION_COMP)
    std::string nom_interne;          // the vehicle's internal name
    std::string m_sRefSoft;
    std::string m_sRefHard;
    std::string m_sFour; // ECU supplier
    std::string m_sSyst; // system
    std::string m_sApli; // application
    std::string m_sVers; // version
    std::string m_sEdit; // edition
    std::string m_sPartNumber;
    std::string ident_13, ident_14, ident_15, ident_16, ident_17, ident_18; // of the FIAT download
    std::vector<std::string> FourListe;
    std::vector<std::string> SystListe;
    std::vector<std::string> ApliListe;
    std::vector<std::string> VersListe;
    std::vector<std::string> EditListe;
    std::vector<std::string> RHListe;       // hardware references
    std::vector<std::string> RSListe;       // software references
    std::vector<std::string> CalcNameListe; // ECU names
    std::vector<int16_t> CalcStatusListe;   // ECU states
    std::vector<std::string> FamilleListe;  // ECU families
    int NbFamilles = 0;
    int gdc_flag = 1;       // for the compatibility handler; cleared on its error "S:MSD852"
    int gdc_keep_steps = 1; // 0: the handler's steps already done are reset before it runs
};

// Code 45: the code entry of automatic coding (the technician confirms the VIN and whether the
// vehicle is connected). Prints nothing.
class ParamSaisieCodesPR : public GivenParam {
public:
    ParamSaisieCodesPR() { code = IdCard::_SAISIECODESPR; }

    ParamSaisieCodesPR* NewEmpty() const override { return new ParamSaisieCodesPR; }
    void Print(std::ostream&) const override {}

    int fonctionnalite = 0;
    std::string vin{"VF"};  // "VF", the start of a VIN, when the context holds none
    std::string lcdv;       // over-equipment only: the cell's over-equipment lcdv
    std::string message;    // expanded by the sentence expander
    int ask_connection = 1; // 1: ask whether the Internet connection is present (4, 6, 12, 14, 16)
};

// Code 47: the coding-configuration screen.
class ParamTelecodageConfig : public GivenParam {
public:
    ParamTelecodageConfig() { code = IdCard::_TELECODAGECONFIG; }

    ParamTelecodageConfig* NewEmpty() const override { return new ParamTelecodageConfig; }
    void Print(std::ostream& os) const override;
};

// Code 61: the file-download screen of a remote ECU download.
class ParamTchgtFileDownload : public GivenParam {
public:
    ParamTchgtFileDownload() { code = IdCard::_TCHGT_FILEDOWNLOAD; }

    ParamTchgtFileDownload* NewEmpty() const override { return new ParamTchgtFileDownload; }

    CCalcData calc_data; // read by the ECU-information request
    TypeOfCar m_Car;     // commercial type, internal name, serial number
    std::string vin;     // "VF" when the context holds none
};
