#pragma once
// The answers of the vehicle communication manager beyond the generic ones: actuator tests,
// application functions and configuration coding, the vehicle identification, the associated
// variables of a fault, the fault journal, the ECU information before a download, hardware and
// software references, the compatibility management, downloads and the ignition test of the
// new-vehicle preparation.
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/Answers.h"
#include "cards/JDD_Data.h"
#include "cards/OwnedCopy.h"
#include "remote/CCalcData.h"
#include "winlib/VariableAssociee.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Code 13: an actuator test, or the tele-assistance screen. A test that could not run answers with
// a StatusListe, and a replayed session's tele-assistance with a StatusStatus: read it with
// AnswerAs<StatusTestActionneurs>.
class StatusTestActionneurs : public StatusStatus {
public:
    StatusTestActionneurs() { code = IdCard::_TESTACT; }

    StatusTestActionneurs* NewEmpty() const override { return new StatusTestActionneurs; }
    StatusTestActionneurs* Clone() const override { return new StatusTestActionneurs(*this); }

    std::string GetVIN() const { return vin; }
    void SetVIN(const std::string& text) { vin = text; }
    std::string GetKM() const { return km; }
    void SetKM(const std::string& text) { km = text; }

    // The ECUs identified before the run, handed to the engine; null when none.
    OwnedCopy<SetOfCalculo> calculos;
    std::string calculo_name; // the ECU of the session
    // The VIN and mileage the tele-assistance entry left.
    std::string vin;
    std::string km;
};

// Code 107: an application function of an ECU.
class StatusExecFuncAppli : public StatusStatus {
public:
    StatusExecFuncAppli() { code = IdCard::_EXEC_FUNC_APPLI; }

    StatusExecFuncAppli* NewEmpty() const override { return new StatusExecFuncAppli; }
    StatusExecFuncAppli* Clone() const override { return new StatusExecFuncAppli(*this); }

    std::string GetVIN() const { return vin; }
    void SetVIN(const std::string& text) { vin = text; }
    std::string GetKM() const { return km; }
    void SetKM(const std::string& text) { km = text; }

    OwnedCopy<SetOfCalculo> calculos;
    std::string calculo_name;
    std::string vin;
    std::string km;
};

// Code 66: the configuration coding.
class StatusTelecodage : public StatusStatus {
public:
    StatusTelecodage() { code = IdCard::_LANCE_TELECODAGE; }

    StatusTelecodage* NewEmpty() const override { return new StatusTelecodage; }
    StatusTelecodage* Clone() const override { return new StatusTelecodage(*this); }

    OwnedCopy<SetOfCalculo> calculos;
    std::string calculo_name;
};

// Code 42: the vehicle identification.
class StatusIdentificationVehicule : public Status {
public:
    StatusIdentificationVehicule() { code = IdCard::_IDENTIFICATION; }

    StatusIdentificationVehicule* NewEmpty() const override { return new StatusIdentificationVehicule; }
    StatusIdentificationVehicule* Clone() const override { return new StatusIdentificationVehicule(*this); }
    void Print(std::ostream& os) const override;

    // Both lists and the five texts.
    bool operator==(const StatusIdentificationVehicule& other) const;
    bool operator!=(const StatusIdentificationVehicule& other) const { return !(*this == other); }

    ListString systemes; // the ECU families found, one a line
    ListString options;  // the vehicle options found
    std::string moteur;
    std::string NomInterne;
    std::string Silhouette;
    std::string vin;
    std::string km;
};

// Code 24: the associated variables of a fault.
class StatusVariableAssociee : public Status {
public:
    StatusVariableAssociee() { code = IdCard::_VARIABLE_ASSOCIEE; }

    StatusVariableAssociee* NewEmpty() const override { return new StatusVariableAssociee; }
    StatusVariableAssociee* Clone() const override { return new StatusVariableAssociee(*this); }
    void Print(std::ostream& os) const override;

    // The variables pairwise and the phrases.
    bool operator==(const StatusVariableAssociee& other) const;
    bool operator!=(const StatusVariableAssociee& other) const { return !(*this == other); }

    std::vector<VariableAssociee> variables; // in the library's order
    ListString phrases;
};

// Code 48: the reading of an ECU's fault journal.
class StatusLireJDD : public Status {
public:
    StatusLireJDD() { code = IdCard::_LIRE_JDD; }

    StatusLireJDD* NewEmpty() const override { return new StatusLireJDD; }
    StatusLireJDD* Clone() const override { return new StatusLireJDD(*this); }
    // "StatusLireJDD\nm_journal=\n", the journal, "\n".
    void Print(std::ostream& os) const override;

    JDD_Data m_journal;
    std::string fichier; // the journal file read; empty when the ECU forbade the reading
    int etat_jdd = 0;    // 1 when the ECU's journal status answered 2
};

// Code 53: the ECU information before a download.
class StatusCalcGetInfo : public Status {
public:
    StatusCalcGetInfo() { code = IdCard::_CALCGETINFO; }

    StatusCalcGetInfo* NewEmpty() const override { return new StatusCalcGetInfo; }
    StatusCalcGetInfo* Clone() const override { return new StatusCalcGetInfo(*this); }

    CCalcData calc_data;
    // 1 when the first phase of the reworked download failed: the engine steps back.
    int echec_phase1 = 0;
};

// Code 68: the same for a FIAT ECU.
class StatusCalcGetInfoFIAT : public StatusCalcGetInfo {
public:
    StatusCalcGetInfoFIAT() { code = IdCard::_CALCGETINFO_FIAT; }

    StatusCalcGetInfoFIAT* NewEmpty() const override { return new StatusCalcGetInfoFIAT; }
    StatusCalcGetInfoFIAT* Clone() const override { return new StatusCalcGetInfoFIAT(*this); }
};

// Code 70: the same for an MMC ECU.
class StatusCalcGetInfoMMC : public StatusCalcGetInfo {
public:
    StatusCalcGetInfoMMC() { code = IdCard::_CALCGETINFO_MMC; }

    StatusCalcGetInfoMMC* NewEmpty() const override { return new StatusCalcGetInfoMMC; }
    StatusCalcGetInfoMMC* Clone() const override { return new StatusCalcGetInfoMMC(*this); }
};

// Code 63: the hardware and software references of an ECU.
class StatusGetRefHard_Soft : public Status {
public:
    StatusGetRefHard_Soft() { code = IdCard::_GETREFHARD_SOFT; }

    StatusGetRefHard_Soft* NewEmpty() const override { return new StatusGetRefHard_Soft; }
    StatusGetRefHard_Soft* Clone() const override { return new StatusGetRefHard_Soft(*this); }

    CCalcData calc_data;
};

// Code 73: the same for an MMC ECU.
class StatusGetRefHard_Soft_MMC : public StatusGetRefHard_Soft {
public:
    StatusGetRefHard_Soft_MMC() { code = IdCard::_GETREFHARD_SOFT_MMC; }

    StatusGetRefHard_Soft_MMC* NewEmpty() const override { return new StatusGetRefHard_Soft_MMC; }
    StatusGetRefHard_Soft_MMC* Clone() const override { return new StatusGetRefHard_Soft_MMC(*this); }
};

// Code 56: the compatibility management, one entry per family of the request in each column.
class StatusGestionComp : public Status {
public:
    // The columns: the five software texts, the hardware and software references, the ECU name.
    enum { FOURNISSEUR, SYSTEME, APPLICATION, VERSION, EDITION, REF_HARD, REF_SOFT, NOM_CALCULO, NB_COLONNES };
    // etat when the first phase of the reworked download failed.
    static constexpr int ECHEC_PHASE1 = 4;

    StatusGestionComp() { code = IdCard::_LANCER_GEST_COMP; }

    StatusGestionComp* NewEmpty() const override { return new StatusGestionComp; }
    StatusGestionComp* Clone() const override { return new StatusGestionComp(*this); }

    std::array<std::vector<std::string>, NB_COLONNES> colonnes;
    std::vector<int16_t> codes; // the state of each family's ECU
    int etat = 0;
    int multiple = 0; // 1 when a multiple download follows
};

// Code 57: the multiple ECU download.
class StatusTchgtCalcMultiple : public StatusWithHitKey {
public:
    StatusTchgtCalcMultiple() { code = IdCard::_LANCER_TCHGTCALC_MULTIPLE; }

    StatusTchgtCalcMultiple* NewEmpty() const override { return new StatusTchgtCalcMultiple; }
    StatusTchgtCalcMultiple* Clone() const override { return new StatusTchgtCalcMultiple(*this); }

    std::vector<int16_t> resultats; // one per ECU, in download order
};

// Code 62: a single ECU download (real mode).
class StatusTchgtCalc : public Status {
public:
    StatusTchgtCalc() { code = IdCard::_TCHGT_CALC; }

    StatusTchgtCalc* NewEmpty() const override { return new StatusTchgtCalc; }
    StatusTchgtCalc* Clone() const override { return new StatusTchgtCalc(*this); }

    int resultat = 0;        // 1 on success, else the download's failure result
    std::string mots_statut; // the five status words, four upper-case hexadecimal digits each
};

// Code 109: the ignition test of the new-vehicle preparation.
class StatusPVNContact : public Status {
public:
    StatusPVNContact() { code = IdCard::_PVN_CONTACT; }

    StatusPVNContact* NewEmpty() const override { return new StatusPVNContact; }
    StatusPVNContact* Clone() const override { return new StatusPVNContact(*this); }

    int contact = 1; // the library's ignition-voltage test (a signed byte)
};
