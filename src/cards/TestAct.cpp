/*
 * Prints what a cell asks of a test or coding, and turns a download's equality test into a range
 * test.
 */
#include "cards/TestAct.h"

#include "runtime/text.h"

void TestActCalculo::Print(std::ostream& os) const {
    calculo.Print(os);
    param.Print(os);
}

void TestActFaisceau::Print(std::ostream& os) const { faisceau.Print(os); }

void TestAct::Print(std::ostream& os) const {
    texts.Print(os);
    if (harness_test) TestActFaisceau::Print(os);
    if (ecu_test) TestActCalculo::Print(os);
}

void EnvTelecodage::Print(std::ostream& os) const {
    texts.Print(os);
    FullParam::Print(os);
}

// Ref1 and Ref2 are overwritten whatever they held; a second call finds ENCADRE and changes
// nothing.
void TelechargementCalcDistance::AdjustTestLimits() {
    if (!rt::Equal(test.test.operateur, TestParam::EGAL)) return;
    test.test.operateur = TestParam::ENCADRE;
    test.Ref1.value = -0.1f;
    test.Ref2.value = 0.1f;
}
