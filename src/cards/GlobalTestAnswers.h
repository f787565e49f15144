#pragma once
// The answers of the global tests, which the global-test screens fill family by family while the
// test runs: identification descriptors and ECU configurations read, the families whose reading
// failed, the faults found per family, and the family chosen at the end.
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/Answers.h"
#include "framework/containers.h"

#include <ostream>
#include <string>
#include <vector>

// The faults read from one family.
class DefautsTestGlobal {
public:
    // Counts one fault read: into global when its method code begins with "D" or "E", else into
    // local, and keeps its method code followed by its characterisation. The no-fault entry
    // ("00" with "Z") counts nothing.
    void AjouteDefaut(const std::string& codeMethode, const std::string& caracterisation);

    // The family, both counts and the faults in order.
    bool operator==(const DefautsTestGlobal& other) const;
    bool operator!=(const DefautsTestGlobal& other) const { return !(*this == other); }

    std::string famille;
    int local = 0;  // faults of the ECU itself
    int global = 0; // faults whose method code begins with "D" or "E"
    std::vector<std::string> defauts;
};

// The fault summaries of a global test, one per family whose faults were read, in reading order.
class ListeDefautsTestGlobal {
public:
    // Appends a copy; 1.
    int Add(const DefautsTestGlobal& defauts);
    int GetItemsInContainer() const { return static_cast<int>(elements_.size()); }
    // The summary at 0 <= i < GetItemsInContainer().
    const DefautsTestGlobal& operator[](int i) const;
    DefautsTestGlobal& operator[](int i);

    bool operator==(const ListeDefautsTestGlobal& other) const { return elements_ == other.elements_; }
    bool operator!=(const ListeDefautsTestGlobal& other) const { return !(*this == other); }

    // One line a family: "<famille> ; local:<n> ; global:<n>".
    void Print(std::ostream& os) const;

private:
    std::vector<DefautsTestGlobal> elements_;
};

// Base of the two global-test answers; never made on its own.
class StatusTestGlobalBase : public StatusWithHitKey {
public:
    ~StatusTestGlobalBase() override = default;

    // Appends the configuration, which the answer owns from then on; 0 when the array cannot grow
    // (the configuration then stays with the caller).
    int AddConfigZi(ConfigZi* config);

    // "<famille> : <descriptors read>", one line a family whose identification zones were read.
    ListString DescripteursZI;
    // One ECU configuration a family read, in reading order; owned.
    TIArrayAsVector<ConfigZi> configs_zi{2, 0, 32};
    int item_choisi = -1; // the family chosen on the result screen; -1 for none

protected:
    StatusTestGlobalBase() = default;
    // Copies of the other's configurations.
    StatusTestGlobalBase(const StatusTestGlobalBase& other);
    StatusTestGlobalBase& operator=(const StatusTestGlobalBase& other);

    // The print of every configuration.
    void PrintConfigsZi(std::ostream& os) const;
};

// Code 16: the global test of a diagnosis.
class StatusTestGlobal : public CodedStatus<StatusTestGlobal, StatusTestGlobalBase, IdCard::_TESTGLOBAL> {
public:
    void Print(std::ostream& os) const override;

    FamillesCalculateurs FamillesErreurZI;  // whose identification-zone reading failed
    ListeDefautsTestGlobal Defauts;         // one per family whose faults were read
    FamillesCalculateurs FamillesErreurDef; // whose fault reading failed
    // A descriptive tree the engine opens after the test, and the text of its first display.
    std::string derouler_descriptif_synoptique;
    std::string textes_fonction;
};

// Code 108: the global test of the new-vehicle preparation.
class StatusTestGlobalPVN : public CodedStatus<StatusTestGlobalPVN, StatusTestGlobalBase, IdCard::_TESTGLOBALPVN> {
public:
    void Print(std::ostream& os) const override;

    // Adds "PVN_<name>" to the context, after a "|" unless it is the first.
    void AjouteContexte(const std::string& name);
    std::string& GetContexte() { return contexte; }
    const std::string& GetContexte() const { return contexte; }

    std::string contexte; // "PVN_<family>|PVN_<family>...", one a family whose zones were read
};
