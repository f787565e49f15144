#pragma once
// Requests to the vehicle communication manager for the remote services and the ECU downloads:
// ECU information (standard, FIAT, MMC), download into one ECU (standard, FIAT, MMC), download
// of a blank ECU, component compatibility, download of several ECUs, the communication
// library's internal name, coding from the mnemonics of automatic coding (standard, MMC) and the
// reading of an ECU's references. The vehicle (m_Car), the ECU (m_Calculo) and the 16-way socket
// flag (m_b16Voies) tell the manager which sessions to open.
//
// Besides NewEmpty (a plain request, code -1), the download classes make a new default request
// of their own class (NewDefault) and a copy of themselves (Clone). The coding and reference
// requests are plain requests that print nothing.
#include "base/VehicleTypes.h"
#include "cards/IdCard.h"
#include "remote/CCalcData.h"
#include "remote/TlcdAuto_MnemoInfo.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Code 53: read the identity and software data of the ECU to download.
class ParamCalcGetInfo : public GivenParam {
public:
    ParamCalcGetInfo() { code = IdCard::_CALCGETINFO; }

    virtual ParamCalcGetInfo* NewDefault() const { return new ParamCalcGetInfo; }
    virtual ParamCalcGetInfo* Clone() const { return new ParamCalcGetInfo(*this); }
    void Print(std::ostream& os) const override;

    int m_Balise = 0; // the kind of download, as a functionality code (GivenParam::TCHGT_CALC_VIERGE ...)
    TypeOfCar m_Car;
    int m_b16Voies = 0;
    TypeOfCalculo m_Calculo; // the engine's current ECU type
    CCalcData m_oCalcInfo;   // name, family and identification of the ECU for the remote service
    int mode_etendu = 0;     // 1 with the extended perimeter of the vehicle's internal name
};

// Code 68: ECU information of a FIAT ECU.
class ParamCalcGetInfoFIAT : public ParamCalcGetInfo {
public:
    ParamCalcGetInfoFIAT() { code = IdCard::_CALCGETINFO_FIAT; }
    ParamCalcGetInfoFIAT(const ParamCalcGetInfoFIAT&) = default;
    ParamCalcGetInfoFIAT& operator=(const ParamCalcGetInfoFIAT&) = default;
    // Every field of the other, with the code of this class.
    explicit ParamCalcGetInfoFIAT(const ParamCalcGetInfo& other) : ParamCalcGetInfo(other) {
        code = IdCard::_CALCGETINFO_FIAT;
    }

    ParamCalcGetInfoFIAT* NewDefault() const override { return new ParamCalcGetInfoFIAT; }
    ParamCalcGetInfoFIAT* Clone() const override { return new ParamCalcGetInfoFIAT(*this); }
    void Print(std::ostream& os) const override;
};

// Code 70: ECU information of an MMC ECU. Its constructors and destructor trace themselves on
// the debug stream.
class ParamCalcGetInfoMMC : public ParamCalcGetInfo {
public:
    ParamCalcGetInfoMMC();
    ParamCalcGetInfoMMC(const ParamCalcGetInfoMMC& other);
    ParamCalcGetInfoMMC& operator=(const ParamCalcGetInfoMMC&) = default;
    // Every field of the other, with the code of this class.
    explicit ParamCalcGetInfoMMC(const ParamCalcGetInfo& other);
    ~ParamCalcGetInfoMMC() override;

    ParamCalcGetInfoMMC* NewDefault() const override { return new ParamCalcGetInfoMMC; }
    ParamCalcGetInfoMMC* Clone() const override { return new ParamCalcGetInfoMMC(*this); }
    void Print(std::ostream& os) const override;
};

// Code 52: download software into one ECU.
class ParamTelechargementCalc : public GivenParam {
public:
    ParamTelechargementCalc() { code = IdCard::_LANCER_TCHGTCALC; }

    virtual ParamTelechargementCalc* NewDefault() const { return new ParamTelechargementCalc; }
    virtual ParamTelechargementCalc* Clone() const { return new ParamTelechargementCalc(*this); }
    void Print(std::ostream& os) const override;

    int TypeReturned = IdCard::_FLOAT; // the generic answer expected
    std::string FamillyCalculo;        // family of the ECU
    std::string balise;                // the cell's download tag
    TypeOfCar m_Car;                   // commercial type and serial number
    std::string vin;
    int m_b16Voies = 0; // sent as 0
    TypeOfCalculo m_Calculo;
    std::string m_sRefHard; // from the cell's coding payload
    int type_tchgt = 0;     // the download type given by the teledistribution
    int fonctionnalite = 0; // GivenParam::TCHGT_CALC_DISTANCE ... _REFONTE_SS_NET
};

// Code 67: download software into a FIAT ECU.
class ParamTelechargementCalcFIAT : public ParamTelechargementCalc {
public:
    ParamTelechargementCalcFIAT() { code = IdCard::_LANCER_TCHGTCALC_FIAT; }

    ParamTelechargementCalcFIAT* NewDefault() const override { return new ParamTelechargementCalcFIAT; }
    ParamTelechargementCalcFIAT* Clone() const override { return new ParamTelechargementCalcFIAT(*this); }
};

// Code 71: download software into an MMC ECU.
class ParamTelechargementCalcMMC : public ParamTelechargementCalc {
public:
    ParamTelechargementCalcMMC() { code = IdCard::_LANCER_TCHGTCALC_MMC; }

    ParamTelechargementCalcMMC* NewDefault() const override { return new ParamTelechargementCalcMMC; }
    ParamTelechargementCalcMMC* Clone() const override { return new ParamTelechargementCalcMMC(*this); }
};

// Code 62: download a blank ECU. Prints the base line only.
class ParamTchgtCalc : public GivenParam {
public:
    ParamTchgtCalc() { code = IdCard::_TCHGT_CALC; }

    virtual ParamTchgtCalc* NewDefault() const { return new ParamTchgtCalc; }
    virtual ParamTchgtCalc* Clone() const { return new ParamTchgtCalc(*this); }

    std::string balise;  // the cell's download tag
    TypeOfCar m_Car;     // with its own 16-way flag
    CCalcData calc_data; // chosen on the file-download screen
};

// Code 56: component-compatibility management on the vehicle side.
class ParamGestionComp : public GivenParam {
public:
    ParamGestionComp() { code = IdCard::_LANCER_GEST_COMP; }

    virtual ParamGestionComp* NewDefault() const { return new ParamGestionComp; }
    virtual ParamGestionComp* Clone() const { return new ParamGestionComp(*this); }
    void Print(std::ostream& os) const override;

    int TypeReturned = IdCard::_FLOAT;
    int avec_internet = 0;             // 1 for GESTION_COMP, 0 for GESTION_COMP_SS_NET
    std::string m_bSTCErrorCode;       // the remote service's error code
    int m_iNbFamilles = 0;             // entries of familles
    std::string vin;                   // of the Internet-access request
    std::vector<std::string> familles; // of the download catalogue
    TypeOfCar m_Car;
    int m_b16Voies = 0; // sent as 0
    TypeOfCalculo m_Calculo;
};

// Code 57: download several ECUs in a row. The lists hold one entry per ECU, nb_familles
// entries each, in the same order.
class ParamTelechargementCalcMultiple : public GivenParam {
public:
    ParamTelechargementCalcMultiple() { code = IdCard::_LANCER_TCHGTCALC_MULTIPLE; }

    virtual ParamTelechargementCalcMultiple* NewDefault() const { return new ParamTelechargementCalcMultiple; }
    virtual ParamTelechargementCalcMultiple* Clone() const { return new ParamTelechargementCalcMultiple(*this); }
    void Print(std::ostream& os) const override;

    int TypeReturned = IdCard::_FLOAT;
    std::string balise;
    int nb_familles = 0;
    std::vector<std::string> chemins;     // download path
    std::vector<std::string> familles;    // family
    std::vector<int16_t> etats;           // state
    std::vector<std::string> noms;        // ECU name
    std::vector<std::string> refs_hard;   // hardware reference
    std::vector<int16_t> telechargeables; // whether the software can be downloaded
    std::vector<std::string> libelles;    // label
    TypeOfCar m_Car;
    std::string vin;
    int m_b16Voies = 0;
};

// Code 60: update the internal name held by the communication library.
class ParamMAJNomInterneCOM : public GivenParam {
public:
    ParamMAJNomInterneCOM() { code = IdCard::_LANCER_MAJNOMINTERNE_COM; }

    virtual ParamMAJNomInterneCOM* NewDefault() const { return new ParamMAJNomInterneCOM; }
    virtual ParamMAJNomInterneCOM* Clone() const { return new ParamMAJNomInterneCOM(*this); }
    void Print(std::ostream& os) const override;

    std::string nom_interne_;
};

// Code 46: code an ECU with the mnemonics found by automatic coding.
class ParamTelecodagePR : public GivenParam {
public:
    ParamTelecodagePR() { code = IdCard::_TELECODAGEPR; }

    ParamTelecodagePR* NewEmpty() const override { return new ParamTelecodagePR; }
    void Print(std::ostream&) const override {}

    TypeOfCar m_Car; // commercial type and serial number
    int m_b16Voies = 0;
    TypeOfCalculo m_Calculo;
    std::string trame;                      // the coding frame of the remote mnemonic search
    std::vector<TlcdAuto_MnemoInfo> mnemos; // the accepted mnemonics, then the refused ones
};

// Code 72: code an MMC ECU. The communication manager writes the results into the request.
class ParamTelecodagePR_MMC : public ParamTelecodagePR {
public:
    // Coding results; I0 not 0 means a coding error.
    struct Resultats {
        uint32_t I0 = 0;
        uint32_t I1 = 0;
        uint32_t I2 = 0;
        uint32_t I3 = 0;
        uint32_t I4 = 0;
    };

    ParamTelecodagePR_MMC() { code = IdCard::_TELECODAGEPR_MMC; }

    ParamTelecodagePR_MMC* NewEmpty() const override { return new ParamTelecodagePR_MMC; }

    std::string fichier_kon; // the ".kon" coding file of the remote service; empty when none
    std::string vin;         // of the Internet-access request
    Resultats resultats;
    std::string code_erreur; // the remote service's error code
};

// Code 63: read an ECU's hardware and software references. The communication manager writes
// them into the request.
class ParamGetRefHard_Soft : public GivenParam {
public:
    ParamGetRefHard_Soft() { code = IdCard::_GETREFHARD_SOFT; }

    ParamGetRefHard_Soft* NewEmpty() const override { return new ParamGetRefHard_Soft; }
    void Print(std::ostream&) const override {}

    TypeOfCar m_Car; // commercial type and serial number
    int m_b16Voies = 0;
    std::string m_sRefHard; // result
    std::string m_sRefSoft; // result
    std::string ref_3;
    int spare = 0;
    TypeOfCalculo m_Calculo; // the engine's current ECU type
    int mode_etendu = 0;     // 1: the manager also reads the ECU's software identity
};

// Code 73: the MMC variant of the reference reading (automatic coding of MMC ECUs).
class ParamGetRefHard_Soft_MMC : public ParamGetRefHard_Soft {
public:
    ParamGetRefHard_Soft_MMC() { code = IdCard::_GETREFHARD_SOFT_MMC; }

    ParamGetRefHard_Soft_MMC* NewEmpty() const override { return new ParamGetRefHard_Soft_MMC; }

    // Keeps the part number read from the ECU and derives the references from it: a part number
    // of ten characters gives its first eight as the hardware reference and its last two as the
    // software reference, and 1; any other length empties both references and gives -1. The
    // result is the value of both status fields of the answer.
    int SetPartNumber(const std::string& partNumber);

    std::string part_number; // result
    std::string vin_calculo; // result: the VIN read from the ECU
};
