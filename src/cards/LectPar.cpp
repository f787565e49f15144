/*
 * Applies a documented comparison to a value and adapts equality tests to a band around zero.
 * Operators are plain words compared through rt::Equal, whose result follows the program-wide case
 * switch.
 */
#include "cards/LectPar.h"

#include "runtime/text.h"

#include <cmath>

namespace {
const char* const COMPARISONS[] = {TestParam::EGAL, TestParam::DIF,     TestParam::INF,
                                   TestParam::SUP,  TestParam::ENCADRE, TestParam::NONENCADRE};
}

TestParam::TestParam(const std::string& word) {
    rt::SetCaseSensitive(false);
    if (IsComparison(word)) operateur = word;
    rt::SetCaseSensitive(true);
}

void TestParam::SetOperateur(const std::string& word) { operateur = IsComparison(word) ? word : UNDEFINED; }

bool TestParam::IsComparison(const std::string& word) {
    for (const char* comparison : COMPARISONS)
        if (rt::Equal(word, comparison)) return true;
    return false;
}

bool TestParam::operator==(const TestParam& other) const { return rt::Equal(operateur, other.operateur); }

int TestParam::Test(const float& v, const float& a, const float& b) const {
    if (rt::Equal(operateur, EGAL)) {
        // A percentage of zero leaves no band, so an "egal" test against 0 fails for every value.
        if (a == 0.0f) return 0;
        // The band is taken from |a|, so that a negative reference has its band around it too.
        const float t = static_cast<float>(tolerance * 0.01);
        // With a = -200 and a tolerance of 5, half is 10 and the band runs from -210 to -190, ends
        // included.
        const float half = t * std::fabs(a);
        const float lo = a - half;
        const float hi = a + half;
        return lo <= v && v <= hi ? 1 : 0;
    }
    if (rt::Equal(operateur, DIF)) return v != a ? 1 : 0;
    if (rt::Equal(operateur, INF)) return v < a ? 1 : 0;
    if (rt::Equal(operateur, SUP)) return v > a ? 1 : 0;
    if (rt::Equal(operateur, ENCADRE)) return a < v && v < b ? 1 : 0;
    // Both range tests are strict: a value equal to a bound passes neither.
    if (rt::Equal(operateur, NONENCADRE)) return v < a || v > b ? 1 : 0;
    return 0;
}

void LectPar::SetToleranceEgal() {
    float half = 0.1f;
    if (!ecu_side) {
        if (rt::Equal(value.text, "VOLTAGE"))
            half = rt::Equal(value.unit, "mv") ? 100.0f : 0.1f;
        else
            half = rt::Equal(value.unit, "kohm") ? 0.0001f : 0.1f;
    }
    // Other operators leave here, before the bounds are touched. The operator is replaced along
    // with both bounds, since "encadre" reads them as lower and upper limits.
    if (!rt::Equal(test.test.operateur, TestParam::EGAL)) return;
    test.test.operateur = TestParam::ENCADRE;
    test.Ref1.value = -half;
    test.Ref2.value = half;
}
