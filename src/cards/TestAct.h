#pragma once
// What a cell asks of an actuator test, an ECU coding, a remote ECU download or an automatic
// coding, as the cell readers take it from the tree.
#include "base/Harness.h"
#include "base/ListString.h"
#include "base/Value.h"
#include "base/VehicleTypes.h"
#include "cards/LectPar.h"

#include <cstdint>
#include <ostream>
#include <string>

// The ECU side of an actuator test.
class TestActCalculo {
public:
    TestActCalculo() = default;
    TestActCalculo(const TestActCalculo&) = default;
    TestActCalculo& operator=(const TestActCalculo&) = default;
    virtual ~TestActCalculo() = default;

    // The ECU, then the parameter.
    virtual void Print(std::ostream& os) const;

    TypeOfCalculo calculo; // its family from the test's "<famille"
    Param param;           // from the test's "<type"
};

// The harness side of an actuator test.
class TestActFaisceau {
public:
    TestActFaisceau() = default;
    TestActFaisceau(const TestActFaisceau&) = default;
    TestActFaisceau& operator=(const TestActFaisceau&) = default;
    virtual ~TestActFaisceau() = default;

    virtual void Print(std::ostream& os) const;

    Faisceau faisceau;
};

// An actuator test, driven either on the harness or through the ECU.
class TestAct : public TestActCalculo, public TestActFaisceau {
public:
    TestAct() = default;
    TestAct(const TestAct&) = default;
    TestAct& operator=(const TestAct&) = default;

    // The texts, then the side the test is driven on (through either base).
    void Print(std::ostream& os) const override;

    ListString texts;         // "<par" lines
    int32_t harness_test = 0; // "<voie" blocks
    int32_t ecu_test = 0;     // "<type" then "<famille"
};

// The coding environment of a "<telecodage" or "<confpvn" block; the base is the coding value.
class EnvTelecodage : public FullParam {
public:
    EnvTelecodage() = default;
    EnvTelecodage(const EnvTelecodage&) = default;
    EnvTelecodage& operator=(const EnvTelecodage&) = default;

    // The texts, then the coding value's parameter.
    void Print(std::ostream& os) const override;

    TestFromDoc test; // the check of the coding result ("<testval")
    int32_t has_test = 0;
    ListString texts;              // "<par" lines
    TypeOfCalculo calculo_famille; // its family from "<famille"
    TypeOfCalculo calculo_systeme; // its accurate type from "<systeme"
    Param param;                   // "<type"
};

// A remote ECU download ("<tchgtcalcdistance"). The engine fills the texts from the ECU it
// reads and hands them to the remote service.
class TelechargementCalcDistance {
public:
    TelechargementCalcDistance() = default;
    TelechargementCalcDistance(const TelechargementCalcDistance&) = delete;
    TelechargementCalcDistance& operator=(const TelechargementCalcDistance&) = delete;

    // An "egal" test becomes an "encadre" test from -0.1 to 0.1; any other test stays.
    void AdjustTestLimits();

    // The ECU software: supplier, system, application, version, edition.
    std::string m_sFour, m_sSyst, m_sApli, m_sVers, m_sEdit;
    int32_t m_iNbTelechargements = 0;
    std::string m_sPartNumber; // for the MMC download
    // The identification of the FIAT download.
    std::string m_sCodeIso, m_sRefHardFiat, m_sVersionHard, m_sRefSoftFiat, m_sVersionSoft, m_sRefHomologation;
    std::string m_sReserve;
    std::string m_sFichier; // a file the download produced; the engine deletes it afterwards
    FullParam fonction;     // the quantity name is the download procedure ("fonction" attribute)
    TestFromDoc test;
    int32_t has_test = 0;
};

// An automatic coding ("<telecodageauto"): what the engine hands to the remote service.
class TelecodageAuto {
public:
    TelecodageAuto() = default;
    TelecodageAuto(const TelecodageAuto&) = delete;
    TelecodageAuto& operator=(const TelecodageAuto&) = delete;

    std::string m_sVIN;    // the text the connection screen gave back
    std::string m_sErreur; // the last error code of the remote service
    std::string m_sRefHard, m_sRefSoft, m_sPartNumber;
};
