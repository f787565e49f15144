/*
 * Builds, copies and prints the requests of the global-test and fault-result screens. The fault
 * result owns its description and page, so copies duplicate both objects, while the global test
 * merely points to a family list owned elsewhere. The two global-test prints share the helpers for
 * the vehicle and the found families.
 */
#include "cards/GlobalTestRequests.h"

#include "cards/VehicleRequests.h"

namespace {
void PrintVehicle(std::ostream& os, const TypeOfCar& car, int b16Voies) {
    os << "Contenu Vehicule\n";
    os << "Numéro de série : " << car.SerialNumber << "\n";
    os << "Nom du véhicule : " << car.NameOf << "\n";
    PrintPrise16Voies(os, b16Voies);
}

void PrintFamillesTrouvees(std::ostream& os, const std::vector<int>& trouvees) {
    os << "m_famille_trouvee =";
    for (int trouvee : trouvees)
        os << " " << trouvee;
    os << "\n";
}
} // namespace

ParamAffLectureDef::ParamAffLectureDef()
    : lecture(std::make_unique<cLectureDefauts>()), page(std::make_unique<CHtmlFile>("about:blank")) {
    code = IdCard::_AFFLECTUREDEF;
}

// Both pointers are dereferenced untested, which relies on every constructor filling them.
ParamAffLectureDef::ParamAffLectureDef(const ParamAffLectureDef& other)
    : GivenParam(other), lecture(std::make_unique<cLectureDefauts>(*other.lecture)), keys(other.keys),
      page(std::make_unique<CHtmlFile>(*other.page)) {}

ParamAffLectureDef& ParamAffLectureDef::operator=(const ParamAffLectureDef& other) {
    if (this == &other) return *this;
    // Takes over the code only; this request keeps its own reference count and holders.
    GivenParam::operator=(other);
    *lecture = *other.lecture;
    keys = other.keys;
    *page = *other.page;
    return *this;
}

// The list is not copied, so it must outlive this request and any made from it by NewEmpty.
ParamTestGlobal::ParamTestGlobal(ListString* famillesTest) : familles_test(famillesTest) { code = IdCard::_TESTGLOBAL; }

void ParamTestGlobal::Print(std::ostream& os) const {
    os << "Objet ParamTestGlobal\n";
    PrintVehicle(os, m_Car, m_b16Voies);
    os << "m_load_elements = " << m_load_elements << "\n";
    PrintFamillesTrouvees(os, m_famille_trouvee);
}

void ParamTestGlobalPVN::Print(std::ostream& os) const {
    os << "Objet ParamTestGlobalPVN\n";
    PrintVehicle(os, m_Car, m_b16Voies);
    PrintFamillesTrouvees(os, m_famille_trouvee);
}
