/*
 * Checks the starting values of ExecFuncAppli and that copying carries its fields over. One source
 * is filled with values other than the defaults and copied by constructor and by assignment, and
 * both results go through the same checks.
 */
#include "base/UsualDisplay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ExecFuncAppliTest, StartsEmptyAndCopiesEveryField) {
    const ExecFuncAppli fresh(2);
    EXPECT_EQ(fresh.kind, 2);
    EXPECT_EQ(fresh.param.text, "") << "the function name is empty until read";
    EXPECT_EQ(fresh.param.unit, "UNDEFINED");
    EXPECT_EQ(fresh.calculo.Familly, "ALL");
    EXPECT_EQ(fresh.texts.GetItemsInContainer(), 0);
    EXPECT_EQ(fresh.operation_type, "");
    EXPECT_EQ(fresh.test.test.operateur, "Undefined");
    EXPECT_EQ(fresh.has_test, 0);

    ExecFuncAppli source(3);
    source.calculo.Familly = "BSI";
    source.calculo.Other_Descrs.Add(new std::string("$C$BSI2010"));
    source.param.text = "INIT_CAPTEUR";
    source.texts.Add("Initialisation");
    source.operation_type = "INIT";
    source.test.test.SetOperateur("sup");
    source.test.Ref1.value = 2.0f;
    source.has_test = 1;

    ExecFuncAppli copy(source);
    ExecFuncAppli assigned(1);
    // This text must be gone after the assignment: the count of 1 below fails if the old list is
    // merely added to.
    assigned.texts.Add("ancien");
    assigned = source;
    for (const ExecFuncAppli* e : {&copy, &assigned}) {
        EXPECT_EQ(e->kind, 3);
        EXPECT_EQ(e->calculo.Familly, "BSI");
        ASSERT_EQ(e->calculo.Other_Descrs.GetItemsInContainer(), 1);
        // The container holds pointers, so this compares addresses: each copy needs a string of
        // its own, not the source's.
        EXPECT_NE(e->calculo.Other_Descrs[0], source.calculo.Other_Descrs[0]);
        EXPECT_EQ(e->param.text, "INIT_CAPTEUR");
        EXPECT_TRUE(e->texts == source.texts);
        EXPECT_EQ(e->texts.GetItemsInContainer(), 1);
        EXPECT_EQ(e->operation_type, "INIT");
        EXPECT_EQ(e->test.test.operateur, "sup");
        EXPECT_EQ(e->test.Ref1.value, 2.0f);
        EXPECT_EQ(e->has_test, 1);
    }
}

} // namespace
