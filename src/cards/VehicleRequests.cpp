/*
 * Writes requests as readable text, and copies the two whose code must stay that of their class.
 * Requests that carry a vehicle finish with the 16-way socket line, and those that read or act on
 * an ECU print the common GivenParam part first. The requests that close a session, identify the
 * vehicle or handle the journal skip that common part and start with their own name.
 */
#include "cards/VehicleRequests.h"

void PrintPrise16Voies(std::ostream& os, int b16Voies) {
    // Any non-zero value counts as present: 1 and -1 print the same line.
    os << (b16Voies ? "Prise 16 voies présente" : "Prise 16 voies absente") << "\n";
}

namespace {
void PrintVehicleAndEcu(std::ostream& os, const TypeOfCar& car, const TypeOfCalculo& calculo, int b16Voies) {
    car.Print(os);
    calculo.Print(os);
    PrintPrise16Voies(os, b16Voies);
}
} // namespace

void ParamLectureZi::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "LECTUREZI\n";
    PrintVehicleAndEcu(os, m_Car, m_Calculo, m_b16Voies);
}

void ParamLectureZiFlash::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "LECTUREZIFLASH\n";
    PrintVehicleAndEcu(os, m_Car, m_Calculo, m_b16Voies);
}

void ParamLectureDef::Print(std::ostream& os) const {
    GivenParam::Print(os);
    PrintVehicleAndEcu(os, m_Car, m_Calculo, m_b16Voies);
}

void ParamEffDef::Print(std::ostream& os) const {
    GivenParam::Print(os);
    os << "EFF DEF \n";
    PrintVehicleAndEcu(os, m_Car, m_Calculo, m_b16Voies);
}

void ParamLectureParam::Print(std::ostream& os) const {
    GivenParam::Print(os);
    m_Car.Print(os);
    m_Calculo.Print(os);
    // The parameter and harness go between the ECU and the socket line, so PrintVehicleAndEcu,
    // which writes those two back to back, does not fit here.
    param.Print(os);
    faisceau.Print(os);
    PrintPrise16Voies(os, m_b16Voies);
}

ParamTestActionneurs::ParamTestActionneurs(const ParamTestActionneurs& other)
    : GivenParam(other), TypeCom(other), m_Car(other.m_Car), moteur(other.moteur), test(other.test),
      m_b16Voies(other.m_b16Voies), vin(other.vin), km(other.km), dam_present(other.dam_present) {
    // Set after the base copy, so the code is the class's own whatever the other object held.
    code = IdCard::_TESTACT;
}

ParamTestActionneurs& ParamTestActionneurs::operator=(const ParamTestActionneurs& other) {
    // Unlike the copy constructor, this does not assign the GivenParam part, of which only code is
    // set below. A new member must be added to both functions, since neither is defaulted.
    TypeCom::operator=(other);
    m_Car = other.m_Car;
    moteur = other.moteur;
    test = other.test;
    m_b16Voies = other.m_b16Voies;
    vin = other.vin;
    km = other.km;
    dam_present = other.dam_present;
    code = IdCard::_TESTACT;
    return *this;
}

void ParamTestActionneurs::Print(std::ostream& os) const {
    GivenParam::Print(os);
    m_Car.Print(os);
    test.Print(os);
    PrintPrise16Voies(os, m_b16Voies);
}

void ParamExecFuncAppli::Print(std::ostream& os) const {
    GivenParam::Print(os);
    m_Car.Print(os);
    test.Print(os);
    PrintPrise16Voies(os, m_b16Voies);
}

ParamTelecodage::ParamTelecodage(const ParamTelecodage& other)
    : GivenParam(other), TypeCom(other), m_Car(other.m_Car), moteur(other.moteur), environnement(other.environnement),
      m_b16Voies(other.m_b16Voies) {
    // Replaces whatever code the base copy brought, as in ParamTestActionneurs.
    code = IdCard::_LANCE_TELECODAGE;
}

ParamTelecodage& ParamTelecodage::operator=(const ParamTelecodage& other) {
    TypeCom::operator=(other);
    m_Car = other.m_Car;
    moteur = other.moteur;
    environnement = other.environnement;
    m_b16Voies = other.m_b16Voies;
    code = IdCard::_LANCE_TELECODAGE;
    return *this;
}

// The engine text and the coding environment are left out of the output.
void ParamTelecodage::Print(std::ostream& os) const {
    GivenParam::Print(os);
    m_Car.Print(os);
    PrintPrise16Voies(os, m_b16Voies);
}

void ParamVariableAssociee::Print(std::ostream& os) const {
    GivenParam::Print(os);
    // Prints -1 while no sender has set the fault.
    os << "Paramètre variable associée ; index_defaut=" << index_defaut << "\n";
}

void ParamFermerVehicule::Print(std::ostream& os) const { os << "ParamFermerVehicule\n"; }

void ParamFermerCalculo::Print(std::ostream& os) const { os << "ParamFermerCalculo\n"; }

void ParamIdentificationVehicule::Print(std::ostream& os) const {
    // No line end here: the vehicle's own output continues this line.
    os << "ParamIdentificationVehicule -- vehicule=";
    m_Car.Print(os);
    PrintPrise16Voies(os, m_b16Voies);
}

void ParamLireJDD::Print(std::ostream& os) const { os << "ParamLireJDD\n"; }

// Only the name is written; the journal, com_problem and journal_info are not.
void ParamAfficherJDD::Print(std::ostream& os) const { os << "ParamAfficherJDD\n"; }
