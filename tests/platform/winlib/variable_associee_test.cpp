/*
 * Checks the value type that carries a label, a value and a unit as three texts: what a default
 * one holds, that a copy can be changed without touching its source, and how two of them compare.
 */
#include "winlib/VariableAssociee.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VariableAssocieeTest, TextsSetAndCopies) {
    VariableAssociee empty;
    EXPECT_EQ(empty.GetLibelle(), "");
    EXPECT_EQ(empty.GetValeur(), "");
    EXPECT_EQ(empty.GetUnite(), "");

    // Label and unit arrive as phrase markup; the fault screen sets the expanded texts on a copy.
    std::vector<VariableAssociee> received{{"@P1101-THESAU", "12.5", "@TV"}, {"@TRégime", "850", "@Ttr/min"}};
    // Copying the vector copies its elements, so Set on shown[0] must leave received[0] with its
    // markup, and shown[1], which is not set, keeps the markup it was copied with.
    std::vector<VariableAssociee> shown = received;
    shown[0].Set("Tension batterie", shown[0].GetValeur(), "V");
    EXPECT_EQ(shown[0].GetLibelle(), "Tension batterie");
    EXPECT_EQ(shown[0].GetValeur(), "12.5");
    EXPECT_EQ(shown[0].GetUnite(), "V");
    EXPECT_EQ(received[0].GetLibelle(), "@P1101-THESAU");
    EXPECT_EQ(received[0].GetUnite(), "@TV");
    EXPECT_EQ(shown[1].GetLibelle(), "@TRégime");
}

TEST(VariableAssocieeTest, EqualWhenTheThreeTextsAre) {
    const VariableAssociee base("Vitesse", "50", "km/h");
    // The unequal cases each change one text of the base, by letter case, by content or by
    // emptying it; the last compares with a default object. Both operators are checked, since !=
    // must stay the exact opposite of ==.
    struct Case {
        VariableAssociee other;
        bool equal;
    } cases[] = {
        {{"Vitesse", "50", "km/h"}, true},  {{"vitesse", "50", "km/h"}, false}, {{"Vitesse", "51", "km/h"}, false},
        {{"Vitesse", "50", "KM/H"}, false}, {{"Vitesse", "50", ""}, false},     {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.other.GetLibelle() << c.other.GetValeur() << c.other.GetUnite();
        EXPECT_EQ(base != c.other, !c.equal);
    }
}

} // namespace
