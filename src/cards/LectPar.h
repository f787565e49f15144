#pragma once
// Parameter readings and their documented tests: where a value comes from (an ECU or the
// tester's harness channels), the value itself, and the comparison that decides whether it is
// good.
#include "base/Harness.h"
#include "base/Value.h"
#include "base/VehicleTypes.h"

#include <cstdint>
#include <string>

// The comparison a documented test applies to a value v, with the bounds a and b.
class TestParam {
public:
    static constexpr const char* EGAL = "egal";             // within tolerance % of a (a not 0)
    static constexpr const char* DIF = "dif";               // v != a
    static constexpr const char* INF = "inf";               // v < a
    static constexpr const char* SUP = "sup";               // v > a
    static constexpr const char* ENCADRE = "encadre";       // a < v < b
    static constexpr const char* NONENCADRE = "nonencadre"; // v < a or v > b
    static constexpr const char* UNDEFINED = "Undefined";   // never passes

    TestParam() = default;
    // Takes the word when it is one of the six comparison words in any letter case (and keeps
    // the caller's letters), else "Undefined". Leaves the program's case switch case-sensitive.
    explicit TestParam(const std::string& word);

    // The same choice under the program's case switch as it stands.
    void SetOperateur(const std::string& word);

    // Same comparison word; the tolerance does not count.
    bool operator==(const TestParam& other) const;
    bool operator!=(const TestParam& other) const { return !(*this == other); }

    // 1 when the value v passes the comparison against a and b, else 0. Single precision
    // throughout. An "egal" band is tolerance % of |a| on either side of a.
    int Test(const float& v, const float& a, const float& b) const;

    std::string operateur{UNDEFINED};
    int32_t tolerance = 0; // percent, for "egal"

private:
    // Whether `word` is one of the six comparison words, under the switch as it stands.
    static bool IsComparison(const std::string& word);
};

// A test documented in the tree: its two bounds and the comparison.
class TestFromDoc {
public:
    FullParam Ref1; // its value is a, the reference or lower bound
    FullParam Ref2; // its value is b, the upper bound
    TestParam test;
};

// A value read from an ECU.
class LectParamCalculo {
public:
    LectParamCalculo() = default;
    explicit LectParamCalculo(const TypeOfCalculo& calculo) : calculo(calculo) {}

    TypeOfCalculo calculo;
};

// A value measured by the tester on the harness.
class LectParamTesteur {
public:
    LectParamTesteur() = default;
    explicit LectParamTesteur(const Faisceau& faisceau) : faisceau(faisceau) {}

    Faisceau faisceau;
};

// One parameter reading of a cell.
class LectPar : public LectParamCalculo, public LectParamTesteur {
public:
    // Turns an "egal" test into an "encadre" test around 0, half-width by where the value comes
    // from and its unit: 0.1 from an ECU; measured, 100 for a voltage in "mv", 0.0001 for any
    // other quantity in "kohm", else 0.1. Any other test stays as it is.
    void SetToleranceEgal();

    int32_t m_eTypeOperation = 0; // 1 "<lectureparam", 2 "<mpm", 3 "<tchgtcalclocal"
    FullParam value;              // the parameter to read
    TestFromDoc test;
    int32_t harness_side = 0; // measured by the tester
    int32_t ecu_side = 0;     // read from the ECU
    int32_t has_test = 0;     // the cell documents a test
};
