#pragma once
// What the diagnosis talks to: the vehicle (TypeOfCar), an ECU (TypeOfCalculo), lists of ECUs
// (SetOfCalculo, ConfigZi) and the ECU families of a vehicle's global test (FamillesCalculateurs).
#include "base/ListString.h"
#include "framework/containers.h"

#include <cstdint>
#include <ostream>
#include <string>

class TypeOfCar {
public:
    TypeOfCar() = default;
    TypeOfCar(int serial, std::string commercialType) : SerialNumber(serial), NameOf(std::move(commercialType)) {}
    TypeOfCar(const TypeOfCar&) = default;
    TypeOfCar& operator=(const TypeOfCar&) = default;
    virtual ~TypeOfCar() = default;

    // Serial number and commercial type decide; the internal name and the socket flag do not.
    bool operator==(const TypeOfCar& other) const;
    bool operator!=(const TypeOfCar& other) const { return !(*this == other); }

    // "Serial <n>TypeCom <commercial type>\n".
    virtual void Print(std::ostream& os) const;

    int32_t SerialNumber = 0;
    std::string NameOf;          // the commercial type, the vehicle name of the communication library
    std::string m_sInternalName; // the vehicle's internal name
    int32_t m_b16Voies = 0;      // non-zero with the 16-way diagnostic socket
};

class TypeOfCalculo {
public:
    // The accurate type that stands for any ECU of the family.
    static constexpr const char* UNDEFINED = "UNDEFINED";

    TypeOfCalculo() = default;
    TypeOfCalculo(const TypeOfCalculo& other);
    TypeOfCalculo& operator=(const TypeOfCalculo& other);
    virtual ~TypeOfCalculo();

    const std::string& Kind_Of_Familly() const { return Familly; }
    const std::string& GetFamilly() const { return Familly; }
    const std::string& Kind_Of_AccurateType() const { return AccurateType; }

    // Same family, and the same accurate type unless either is "UNDEFINED". Under the program's
    // case switch; the engine type and the descriptors never count.
    bool operator==(const TypeOfCalculo& other) const;
    bool operator!=(const TypeOfCalculo& other) const { return !(*this == other); }

    // "Familly<family>Accurate <accurate type>\n".
    virtual void Print(std::ostream& os) const;

    std::string Familly{"ALL"};
    std::string AccurateType{UNDEFINED}; // once the ECU is open, the name the library gave it
    std::string TypeMoteur{UNDEFINED};   // the engine type
    StringArray Other_Descrs{2, 0, 256}; // owned; slots may be null

private:
    void CopyDescrs(const TypeOfCalculo& other);
};

// An owning list of ECU types.
class SetOfCalculo : public TIArrayAsVector<TypeOfCalculo> {
public:
    SetOfCalculo() : TIArrayAsVector<TypeOfCalculo>(2, 0, 256) {}
    SetOfCalculo(const SetOfCalculo& other);
    SetOfCalculo& operator=(const SetOfCalculo& other);
    virtual ~SetOfCalculo() = default;

    // Appends; 0 when the storage cannot grow.
    int Add(TypeOfCalculo* calculo) { return TIArrayAsVector<TypeOfCalculo>::Add(calculo); }
    // 1 and the position of the first ECU type of that family; 0 (index untouched) when none.
    int FindFamille(const std::string& famille, int& index) const;
    // Removes the first ECU type of that family, deleting it when the list owns its types.
    void RemoveFamille(const std::string& famille);

    // Every ECU type in order.
    virtual void Print(std::ostream& os) const;
};

// The ECU types of an identification-zone configuration.
class ConfigZi : public SetOfCalculo {
public:
    ConfigZi() = default;
    explicit ConfigZi(const SetOfCalculo& other) : SetOfCalculo(other) {}
    ConfigZi(const ConfigZi&) = default;
    ConfigZi& operator=(const ConfigZi&) = default;
};

// The ECU families of a vehicle's global test, one line each (no raw twins), as the
// communication manager gives them.
class FamillesCalculateurs : public ListString {
public:
    FamillesCalculateurs() = default;
    // Asks the communication manager; `mode` 1 forgets what it kept from an earlier call.
    FamillesCalculateurs(const std::string& commercialType, int serial, int socket16, int mode);

    std::string InfosVehicule; // the second text the manager answers beside the families

private:
    // Appends the names of a text where '|' and blanks separate them; empty names are skipped.
    void Split(const std::string& familles);
};
