/*
 * Copies, compares and prints vehicles and ECU types, and builds lists of ECU types and family
 * names. Copies are deep: a TypeOfCalculo duplicates its descriptor strings and a SetOfCalculo its
 * ECU types, so neither side frees what the other holds. Text comparisons go through rt::Equal, as
 * does the family search behind RemoveFamille.
 */
#include "base/VehicleTypes.h"

#include "base/ComLink.h"
#include "runtime/text.h"

bool TypeOfCar::operator==(const TypeOfCar& other) const {
    return SerialNumber == other.SerialNumber && rt::Equal(NameOf, other.NameOf);
}

void TypeOfCar::Print(std::ostream& os) const {
    os << "Serial " << std::to_string(SerialNumber) << "TypeCom " << NameOf << "\n";
}

TypeOfCalculo::TypeOfCalculo(const TypeOfCalculo& other)
    : Familly(other.Familly), AccurateType(other.AccurateType), TypeMoteur(other.TypeMoteur) {
    CopyDescrs(other);
}

TypeOfCalculo& TypeOfCalculo::operator=(const TypeOfCalculo& other) {
    if (this == &other) return *this;
    Familly = other.Familly;
    AccurateType = other.AccurateType;
    TypeMoteur = other.TypeMoteur;
    // The old strings go first because CopyDescrs appends; without the self check above, this
    // would delete the strings about to be copied.
    Other_Descrs.Flush(TShouldDelete::Delete);
    CopyDescrs(other);
    return *this;
}

TypeOfCalculo::~TypeOfCalculo() { Other_Descrs.Flush(TShouldDelete::Delete); }

void TypeOfCalculo::CopyDescrs(const TypeOfCalculo& other) {
    for (int i = 0; i < other.Other_Descrs.GetItemsInContainer(); ++i) {
        const std::string* descr = other.Other_Descrs[i];
        // A null slot is copied as null, so that the descriptors keep their indexes.
        Other_Descrs.Add(descr ? new std::string(*descr) : nullptr);
    }
}

bool TypeOfCalculo::operator==(const TypeOfCalculo& other) const {
    if (!rt::Equal(Familly, other.Familly)) return false;
    // Equality is therefore not transitive: within one family, "UNDEFINED" equals both "A" and "B"
    // while "A" differs from "B".
    if (rt::Equal(AccurateType, UNDEFINED) || rt::Equal(other.AccurateType, UNDEFINED)) return true;
    return rt::Equal(AccurateType, other.AccurateType);
}

void TypeOfCalculo::Print(std::ostream& os) const { os << "Familly" << Familly << "Accurate " << AccurateType << "\n"; }

SetOfCalculo::SetOfCalculo(const SetOfCalculo& other) : SetOfCalculo() { *this = other; }

SetOfCalculo& SetOfCalculo::operator=(const SetOfCalculo& other) {
    if (this == &other) return *this;
    Flush(DefDelete);
    // Null entries are left out, so positions may differ from those in the source list.
    for (int i = 0; i < other.GetItemsInContainer(); ++i)
        if (const TypeOfCalculo* calculo = other[i]) Add(new TypeOfCalculo(*calculo));
    return *this;
}

int SetOfCalculo::FindFamille(const std::string& famille, int& index) const {
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const TypeOfCalculo* calculo = (*this)[i];
        if (calculo && rt::Equal(calculo->Familly, famille)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

void SetOfCalculo::RemoveFamille(const std::string& famille) {
    int index = 0;
    if (FindFamille(famille, index)) Detach(index, DefDelete);
}

void SetOfCalculo::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const TypeOfCalculo* calculo = (*this)[i]) calculo->Print(os);
}

FamillesCalculateurs::FamillesCalculateurs(const std::string& commercialType, int serial, int socket16, int mode) {
    std::string familles;
    // Without a communication manager the text stays empty, and so do the list and InfosVehicule.
    if (ComLink* link = ComLink::Get())
        link->GetFamillesTestGlobal(commercialType, serial, socket16, familles, InfosVehicule, mode);
    Split(familles);
}

// For example "AB| C" gives "AB" and "C": the blank after '|' finds the name empty and adds
// nothing.
void FamillesCalculateurs::Split(const std::string& familles) {
    std::string name;
    for (char c : familles) {
        if (c != '|' && c != ' ') {
            name += c;
        } else if (!name.empty()) {
            StringArray::Add(new std::string(name));
            name.clear();
        }
    }
    // The last name may have no separator after it to trigger the add.
    if (!name.empty()) StringArray::Add(new std::string(name));
}
