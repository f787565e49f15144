/*
 * Checks Unit, Value and Mode and the types that join them, Param and FullParam. Set picks a
 * display factor from a unit text, SetType turns a quantity letter into a name, and Print gives
 * the lines of the whole object whichever part it is called through. Copies are checked field by
 * field.
 */
#include "base/Value.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

TEST(UnitTest, SetChoosesTheDisplayFactorFromTheText) {
    struct Case {
        const char* text;
        float factor;
    };
    const std::vector<Case> cases = {
        {"mv", 1000.0f},  {"ms", 1000.0f}, {"mkohm", 1000.0f}, // the first letter is tested first
        {"kohm", 0.001f}, {"Kohm", 1.0f},  {"ohm", 1.0f},      {"v", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Unit unit;
        // No row expects 42, so units with factor 1 show that Set writes the factor there too.
        unit.factor = 42.0f;
        unit.Set(c.text);
        EXPECT_EQ(unit.unit, c.text);
        EXPECT_EQ(unit.factor, c.factor);
    }

    Unit unit;
    unit.Set("kohm");
    unit.Set("");
    EXPECT_EQ(unit.unit, "");
    EXPECT_EQ(unit.factor, 0.001f) << "an empty text keeps the factor";
}

// A letter counts only as the whole text and in lower case: "rpm" starts with r but stays as it
// is.
TEST(ValueTest, SetTypeReadsTheQuantityLetters) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"u", "VOLTAGE"}, {"i", "CURRENT"}, {"r", "RESISTANCE"}, {"U", "U"}, {"VOLTAGE", "VOLTAGE"}, {"rpm", "rpm"},
    };
    for (const auto& [type, quantity] : cases) {
        Value value;
        value.SetType(type);
        EXPECT_EQ(value.text, quantity) << type;
    }
}

TEST(ParamTest, DefaultsPrintThreeLinesThroughEveryPart) {
    Param param;
    EXPECT_EQ(param.factor, 1.0f);
    const std::string expected = "UNDEFINED\nUNDEFINED\ndc\n";
    EXPECT_EQ(PrintOf(param), expected);
    // Called through a reference to one part, Print must still reach the version of Param and give
    // all three lines.
    EXPECT_EQ(PrintOf(static_cast<const Unit&>(param)), expected);
    EXPECT_EQ(PrintOf(static_cast<const Mode&>(param)), expected);
    EXPECT_EQ(PrintOf(static_cast<const Value&>(param)), expected);

    EXPECT_EQ(PrintOf(Value()), "UNDEFINED\n");
    EXPECT_EQ(PrintOf(Unit()), "UNDEFINED\n");
    EXPECT_EQ(PrintOf(Mode()), "dc\n");
}

TEST(ParamTest, CopiesAndAssignmentsCarryEveryPart) {
    FullParam source;
    source.SetType("i");
    source.Set("mA");
    source.mode = "ac";
    source.value = 12.5f;

    FullParam copy(source);
    FullParam assigned;
    assigned = source;
    // Copying a FullParam into a Param drops the number and keeps the rest.
    Param part(source);
    for (const Param* p :
         {static_cast<const Param*>(&copy), static_cast<const Param*>(&assigned), static_cast<const Param*>(&part)}) {
        EXPECT_EQ(p->text, "CURRENT");
        EXPECT_EQ(p->unit, "mA");
        EXPECT_EQ(p->factor, 1000.0f);
        EXPECT_EQ(p->mode, "ac");
        EXPECT_EQ(p->Unit::undefined, "UNDEFINED");
        EXPECT_EQ(PrintOf(*p), "CURRENT\nmA\nac\n") << "the number is not printed";
    }
    EXPECT_EQ(copy.value, 12.5f);
    EXPECT_EQ(assigned.value, 12.5f);

    // Changing the copy must leave the source as it was.
    copy.SetType("u");
    EXPECT_EQ(source.text, "CURRENT");
}

} // namespace
