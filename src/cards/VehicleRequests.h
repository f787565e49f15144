#pragma once
// Requests to the vehicle communication manager: identification zones, faults, parameters,
// actuator tests, application functions, coding, associated variables, vehicle and ECU sessions,
// vehicle identification, the fault journal and the VCI session; and the screen request that
// shows a fault journal. The vehicle (m_Car), the ECU (m_Calculo) and the 16-way socket flag
// (m_b16Voies) tell the manager which sessions to open.
#include "base/Harness.h"
#include "base/Value.h"
#include "base/VehicleTypes.h"
#include "cards/IdCard.h"
#include "cards/JDD_Data.h"
#include "cards/TestAct.h"

#include <ostream>
#include <string>

// "Prise 16 voies présente" when the flag is not 0, else "Prise 16 voies absente"; a line end.
void PrintPrise16Voies(std::ostream& os, int b16Voies);

// Code 7: read an ECU's identification zone.
class ParamLectureZi : public GivenParam, public TypeCom {
public:
    ParamLectureZi() {
        code = IdCard::_LECTUREZI;
        answer_type = IdCard::_LISTE;
    }

    virtual ParamLectureZi* NewDefault() const { return new ParamLectureZi; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car;
    TypeOfCalculo m_Calculo;
    int m_b16Voies = 0;
};

// Code 14: read an ECU's flash identification.
class ParamLectureZiFlash : public GivenParam, public TypeCom {
public:
    ParamLectureZiFlash() {
        code = IdCard::_LECTUREZIFLASH;
        answer_type = IdCard::_STRINGS;
    }

    virtual ParamLectureZiFlash* NewDefault() const { return new ParamLectureZiFlash; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car;
    TypeOfCalculo m_Calculo;
    int m_b16Voies = 0;
};

// Code 8: read an ECU's faults.
class ParamLectureDef : public GivenParam, public TypeCom {
public:
    ParamLectureDef() {
        code = IdCard::_LECTUREDEF;
        answer_type = IdCard::_DOUBLELISTE;
    }

    virtual ParamLectureDef* NewDefault() const { return new ParamLectureDef; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car; // with the internal name
    TypeOfCalculo m_Calculo;
    int m_b16Voies = 0;
    int reading_mode = 1;                 // 1 standard fault reading, 2 complete fault reading
    std::string label_source{"INDEFINI"}; // where the labels of the cell's faults come from
};

// Code 9: clear an ECU's faults.
class ParamEffDef : public GivenParam, public TypeCom {
public:
    ParamEffDef() {
        code = IdCard::_EFFDEF;
        answer_type = IdCard::_STATUS;
    }

    virtual ParamEffDef* NewDefault() const { return new ParamEffDef; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car;
    TypeOfCalculo m_Calculo;
    int m_b16Voies = 0;
};

// Code 12: read one parameter, from an ECU or on the harness.
class ParamLectureParam : public GivenParam, public TypeCom {
public:
    ParamLectureParam() {
        code = IdCard::_LECTPAR;
        answer_type = IdCard::_FLOAT;
    }

    virtual ParamLectureParam* NewDefault() const { return new ParamLectureParam; }
    void Print(std::ostream& os) const override;

    // The operation type of a reading that belongs to a local download of the ECU.
    static constexpr int eTypeLectParam_TlchLocal = 3;
    int operation_type = 0; // 3: a reading that belongs to a local download
    int spare_1 = 0;
    int spare_2 = 0;
    TypeOfCar m_Car;
    std::string moteur; // engine identification
    TypeOfCalculo m_Calculo;
    int m_b16Voies = 0;
    Param param;       // the parameter to read
    Faisceau faisceau; // the harness channels to measure on
};

// Code 13: test an actuator. The tele-assistance kind goes to the screen with answer type 0.
class ParamTestActionneurs : public GivenParam, public TypeCom {
public:
    ParamTestActionneurs() {
        code = IdCard::_TESTACT;
        answer_type = IdCard::_STATUS;
    }
    // Keep the code of the class; the answer type comes from the other.
    ParamTestActionneurs(const ParamTestActionneurs& other);
    ParamTestActionneurs& operator=(const ParamTestActionneurs& other);

    virtual ParamTestActionneurs* NewDefault() const { return new ParamTestActionneurs; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car;
    std::string moteur;
    TestAct test;
    int m_b16Voies = 0;
    std::string vin;     // tele-assistance kind
    std::string km;      // tele-assistance kind
    int dam_present = 0; // tele-assistance kind: the context holds a serial number
};

// Code 107: run an application function of an ECU.
class ParamExecFuncAppli : public GivenParam {
public:
    ParamExecFuncAppli() { code = IdCard::_EXEC_FUNC_APPLI; }

    virtual ParamExecFuncAppli* NewDefault() const { return new ParamExecFuncAppli; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car;
    std::string moteur;
    TestActCalculo test; // the ECU type and the parameter of the function
    int m_b16Voies = 0;
    std::string spare_1;
    std::string spare_2;
    int spare_3 = 0;
    int operation_kind = 0;
    std::string operation_name;
};

// Code 66: configuration coding of an ECU.
class ParamTelecodage : public GivenParam, public TypeCom {
public:
    ParamTelecodage() {
        code = IdCard::_LANCE_TELECODAGE;
        answer_type = IdCard::_STATUS;
    }
    // Keep the code of the class; the answer type comes from the other.
    ParamTelecodage(const ParamTelecodage& other);
    ParamTelecodage& operator=(const ParamTelecodage& other);

    virtual ParamTelecodage* NewDefault() const { return new ParamTelecodage; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car;
    std::string moteur;
    EnvTelecodage environnement; // the cell's two ECU types and its parameter
    int m_b16Voies = 0;
};

// Code 24: read the associated variables of one fault of the fault-result screen.
class ParamVariableAssociee : public GivenParam {
public:
    ParamVariableAssociee() { code = IdCard::_VARIABLE_ASSOCIEE; }

    ParamVariableAssociee* NewEmpty() const override { return new ParamVariableAssociee; }
    void Print(std::ostream& os) const override;

    int index_defaut = -1; // the selected fault; every sender sets it
};

// Code 37: change of vehicle: close the vehicle session.
class ParamFermerVehicule : public GivenParam {
public:
    ParamFermerVehicule() { code = IdCard::_CHGT_VEHICULE; }

    ParamFermerVehicule* NewEmpty() const override { return new ParamFermerVehicule; }
    void Print(std::ostream& os) const override;
};

// Code 38: close the ECU session.
class ParamFermerCalculo : public GivenParam {
public:
    ParamFermerCalculo() { code = IdCard::_FERMER_CALCULO; }

    ParamFermerCalculo* NewEmpty() const override { return new ParamFermerCalculo; }
    void Print(std::ostream& os) const override;
};

// Code 42: identify the vehicle.
class ParamIdentificationVehicule : public GivenParam {
public:
    ParamIdentificationVehicule() { code = IdCard::_IDENTIFICATION; }

    ParamIdentificationVehicule* NewEmpty() const override { return new ParamIdentificationVehicule; }
    void Print(std::ostream& os) const override;

    TypeOfCar m_Car; // serial number and commercial type
    int m_b16Voies = 0;
};

// Code 48: read the fault journal of the current ECU.
class ParamLireJDD : public GivenParam {
public:
    ParamLireJDD() { code = IdCard::_LIRE_JDD; }

    ParamLireJDD* NewEmpty() const override { return new ParamLireJDD; }
    void Print(std::ostream& os) const override;
};

// Code 49: show a fault journal that was read.
class ParamAfficherJDD : public GivenParam {
public:
    ParamAfficherJDD() { code = IdCard::_AFFICHER_JDD; }

    ParamAfficherJDD* NewEmpty() const override { return new ParamAfficherJDD; }
    void Print(std::ostream& os) const override;

    JDD_Data journal;     // copied from the journal reading's answer
    int com_problem = 0;  // 1 when the reading failed
    int journal_info = 0; // the reading answer's integer
};

// Code 64: open (0) or close (1) the VCI session around the global test's readings. Prints
// nothing.
class ParamSessionVCI : public GivenParam {
public:
    ParamSessionVCI() { code = IdCard::_SESSION_VCI; }

    ParamSessionVCI* NewEmpty() const override { return new ParamSessionVCI; }
    void Print(std::ostream&) const override {}

    int session_step = -1; // every sender sets it; any other step only gets a plain answer
};
