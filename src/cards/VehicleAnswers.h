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
class StatusTestActionneurs : public CodedStatus<StatusTestActionneurs, StatusStatus, IdCard::_TESTACT>,
                              public WithVinAndKm {
public:
    // The ECUs identified before the run, handed to the engine; null when none.
    OwnedCopy<SetOfCalculo> calculos;
    std::string calculo_name; // the ECU of the session
    // vin and km: the VIN and mileage the tele-assistance entry left.
};

// Code 107: an application function of an ECU.
class StatusExecFuncAppli : public CodedStatus<StatusExecFuncAppli, StatusStatus, IdCard::_EXEC_FUNC_APPLI>,
                            public WithVinAndKm {
public:
    OwnedCopy<SetOfCalculo> calculos;
    std::string calculo_name;
};

// Code 66: the configuration coding.
class StatusTelecodage : public CodedStatus<StatusTelecodage, StatusStatus, IdCard::_LANCE_TELECODAGE> {
public:
    OwnedCopy<SetOfCalculo> calculos;
    std::string calculo_name;
};

// Code 42: the vehicle identification.
class StatusIdentificationVehicule : public CodedStatus<StatusIdentificationVehicule, Status, IdCard::_IDENTIFICATION> {
public:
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
class StatusVariableAssociee : public CodedStatus<StatusVariableAssociee, Status, IdCard::_VARIABLE_ASSOCIEE> {
public:
    void Print(std::ostream& os) const override;

    // The variables pairwise and the phrases.
    bool operator==(const StatusVariableAssociee& other) const;
    bool operator!=(const StatusVariableAssociee& other) const { return !(*this == other); }

    std::vector<VariableAssociee> variables; // in the library's order
    ListString phrases;
};

// Code 48: the reading of an ECU's fault journal.
class StatusLireJDD : public CodedStatus<StatusLireJDD, Status, IdCard::_LIRE_JDD> {
public:
    // "StatusLireJDD\nm_journal=\n", the journal, "\n".
    void Print(std::ostream& os) const override;

    JDD_Data m_journal;
    std::string fichier; // the journal file read; empty when the ECU forbade the reading
    int etat_jdd = 0;    // 1 when the ECU's journal status answered 2
};

// Code 53: the ECU information before a download.
class StatusCalcGetInfo : public CodedStatus<StatusCalcGetInfo, Status, IdCard::_CALCGETINFO> {
public:
    CCalcData calc_data;
    // 1 when the first phase of the reworked download failed: the engine steps back.
    int echec_phase1 = 0;
    // 1 when the request named no ECU (the road chose none): nothing was asked of the vehicle.
    int sans_calculateur = 0;
};

// Code 68: the same for a FIAT ECU.
class StatusCalcGetInfoFIAT : public CodedStatus<StatusCalcGetInfoFIAT, StatusCalcGetInfo, IdCard::_CALCGETINFO_FIAT> {
};

// Code 70: the same for an MMC ECU.
class StatusCalcGetInfoMMC : public CodedStatus<StatusCalcGetInfoMMC, StatusCalcGetInfo, IdCard::_CALCGETINFO_MMC> {};

// Code 63: the hardware and software references of an ECU.
class StatusGetRefHard_Soft : public CodedStatus<StatusGetRefHard_Soft, Status, IdCard::_GETREFHARD_SOFT> {
public:
    CCalcData calc_data;
};

// Code 73: the same for an MMC ECU.
class StatusGetRefHard_Soft_MMC
    : public CodedStatus<StatusGetRefHard_Soft_MMC, StatusGetRefHard_Soft, IdCard::_GETREFHARD_SOFT_MMC> {};

// Code 56: the compatibility management, one entry per family of the request in each column.
class StatusGestionComp : public CodedStatus<StatusGestionComp, Status, IdCard::_LANCER_GEST_COMP> {
public:
    // The columns: the five software texts, the hardware and software references, the ECU name.
    enum { FOURNISSEUR, SYSTEME, APPLICATION, VERSION, EDITION, REF_HARD, REF_SOFT, NOM_CALCULO, NB_COLONNES };
    // etat when the first phase of the reworked download failed.
    static constexpr int ECHEC_PHASE1 = 4;

    std::array<std::vector<std::string>, NB_COLONNES> colonnes;
    std::vector<int16_t> codes; // the state of each family's ECU
    int etat = 0;
    int multiple = 0; // 1 when a multiple download follows
};

// Code 57: the multiple ECU download.
class StatusTchgtCalcMultiple
    : public CodedStatus<StatusTchgtCalcMultiple, StatusWithHitKey, IdCard::_LANCER_TCHGTCALC_MULTIPLE> {
public:
    std::vector<int16_t> resultats; // one per ECU, in download order
};

// Code 62: a single ECU download (real mode).
class StatusTchgtCalc : public CodedStatus<StatusTchgtCalc, Status, IdCard::_TCHGT_CALC> {
public:
    int resultat = 0;        // 1 on success, else the download's failure result
    std::string mots_statut; // the five status words, four upper-case hexadecimal digits each
};

// Code 109: the ignition test of the new-vehicle preparation.
class StatusPVNContact : public CodedStatus<StatusPVNContact, Status, IdCard::_PVN_CONTACT> {
public:
    int contact = 1; // the library's ignition-voltage test (a signed byte)
};
