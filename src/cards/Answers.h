#pragma once
// The answers that a card's server attaches to it. Every answer class sets its answer code in
// its default constructor, copies every field of its own and of its bases (owned objects deeply),
// and makes new objects of its own class with NewEmpty and Clone (CodedStatus does both and sets
// the code). This header holds CodedStatus, the base of the screen answers that report the
// pressed key, and the five generic answers that the communication manager builds from the raw
// result of a library function: their answer code is the answer type of the request
// (IdCard::_STATUS ... IdCard::_STRINGS).
//
// Read an answer with AnswerAs<Class> (cards/IdCard.h): a fault reading or an actuator test that
// failed answers with a StatusListe, not with its own class.
#include "base/Key.h"
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/CalculoFlaws.h"
#include "cards/IdCard.h"
#include "cards/OwnedCopy.h"

#include <ostream>
#include <string>

// The opening of the object print form: "Objet <class>", "Contenu Status de la fiche", each with a
// line end, then "OK Status\n".
void PrintObjectOpening(std::ostream& os, const Status& answer, const char* className);
// "derouler_descriptif_synoptique=<tree>\ntextes_fonction=<text>\n".
void PrintSynoptique(std::ostream& os, const std::string& arbre, const std::string& textes);

// Base of the screen answers that report the key that ended the screen. Never made on its own:
// each of its classes makes its own new objects.
class StatusWithHitKey : public Status {
public:
    StatusWithHitKey* NewEmpty() const override = 0;
    StatusWithHitKey* Clone() const override = 0;
    // "OK Status\n", then the key's print.
    void Print(std::ostream& os) const override;

    Key& GetHitKey() { return hit_key; }
    const Key& GetHitKey() const { return hit_key; }
    // Takes the key's code and label.
    void SetHitKey(const Key& key) { hit_key = key; }

    Key hit_key{0};

protected:
    StatusWithHitKey() = default;
    StatusWithHitKey(const StatusWithHitKey&) = default;
    StatusWithHitKey& operator=(const StatusWithHitKey&) = default;
};

// The VIN and mileage that an answer brings back from a dialog, with their accessors; a second
// base of the answers that carry them.
class WithVinAndKm {
public:
    std::string GetVIN() const { return vin; }
    void SetVIN(const std::string& text) { vin = text; }
    std::string GetKM() const { return km; }
    void SetKM(const std::string& text) { km = text; }

    std::string vin;
    std::string km;
};

// The base under an answer class (Derived) of another one (Base): the default constructor sets
// the answer code, NewEmpty makes a default Derived and Clone a copy of this Derived.
template <class Derived, class Base, int Code> class CodedStatus : public Base {
public:
    Base* NewEmpty() const override { return new Derived; }
    Base* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

protected:
    CodedStatus() { this->code = Code; }
    CodedStatus(const CodedStatus&) = default;
    CodedStatus& operator=(const CodedStatus&) = default;
};

// Answer type 101: the result of an operation. Also the answer of a fault clearing, of the closing
// of a vehicle or ECU session, and of the cards the dispatcher answers for the measuring tool.
class StatusStatus : public CodedStatus<StatusStatus, Status, IdCard::_STATUS> {
public:
    // The first byte of the function's result (signed); for a closing, 1 when it succeeded.
    int value = 0;
    // Fault clearing: 1 when it was not run because the ECU's fault journal must be read first.
    int refused = 0;
    // _VALID when the run identified the ECU first and hands over its ECU list.
    Key hit_key{0};
};

// Answer type 102: the ECU types read, each with its identification items as descriptors. Also the
// failure answer (both status fields _MISFUNCTION, no ECU) of a fault reading and of an actuator
// test.
class StatusListe : public CodedStatus<StatusListe, Status, IdCard::_LISTE> {
public:
    // "OK Status\n", then the ECU types.
    void Print(std::ostream& os) const override;

    SetOfCalculo calculos;
};

// Answer type 103: the faults read, one list per ECU. A fault reading that could not run answers
// with a StatusListe instead: read it with AnswerAs<StatusDoubleListe>.
class StatusDoubleListe : public CodedStatus<StatusDoubleListe, Status, IdCard::_DOUBLELISTE> {
public:
    // "OK Status\n", the faults, then "m_jdd_present = <0 or 1>" and a line end.
    void Print(std::ostream& os) const override;

    AllDef defauts;
    int m_jdd_present = 0; // 1 when the ECU keeps a fault journal that can be read
};

// Answer type 104: a value read, or the result word of a download or coding function.
class StatusFloat : public CodedStatus<StatusFloat, Status, IdCard::_FLOAT> {
public:
    Key& GetHitKey() { return hit_key; }
    const Key& GetHitKey() const { return hit_key; }
    void SetHitKey(const Key& key) { hit_key = key; }

    // The first four bytes of the result, as they are.
    float value = 0.0f;
    // The ECUs identified before a parameter reading, handed to the engine; null otherwise.
    OwnedCopy<SetOfCalculo> calculos;
    // The ECU the list belongs to.
    std::string calculo_name;
    // 1 when the reading ended on a measurement screen: the key decides, the value is not shown.
    int sans_afficher_valeur = 0;
    // The key that ended the measurement screen, or _VALID when calculos is handed over.
    Key hit_key{0};
};

// Answer type 105: the text lines of the result.
class StatusStrings : public CodedStatus<StatusStrings, Status, IdCard::_STRINGS> {
public:
    // "OK Status\n", then the lines.
    void Print(std::ostream& os) const override;

    ListString strings;
};
