/*
 * Checks phrase lookup by number and the small CellPosition type. A dictionary file with two
 * phrases is written before each lookup test, and the results are compared with the file and with
 * the global GetDicoPhrase. CellPosition is checked for its unset state, its comparisons and its
 * printed form.
 */
#include "base/Dictionnaire.h"

#include "phrases/phrases.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

class DictionnaireTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteFile("DICO/THESAUFR.DBZ", "473\tOui\n14053\tNon\n"); }
};

TEST_F(DictionnaireTest, GivesThePhrasesOfTheLibrary) {
    TDictionnaire dictionnaire;
    EXPECT_EQ(dictionnaire.IsOpen(), 1);
    EXPECT_EQ(dictionnaire.GetPhrase(473), "Oui");
    // A call through the base reference must still reach the library; a plain TDico gives an empty
    // text.
    TDico& front = dictionnaire;
    EXPECT_EQ(front.GetPhrase(14053), "Non");
    EXPECT_EQ(dictionnaire.GetPhrase(999), GetDicoPhrase(999));
    TDico base;
    EXPECT_EQ(base.GetPhrase(473), "");
}

TEST(CellPositionTest, ComparesAndPrints) {
    const CellPosition unset;
    EXPECT_EQ(unset.column, -1);
    EXPECT_EQ(unset.line, -1);
    EXPECT_EQ(unset == CellPosition(), 1);
    CellPosition column0;
    column0.column = 0;
    EXPECT_EQ(column0 != unset, 1);
    EXPECT_EQ(column0 == unset, 0);
    const CellPosition p(3, 12); // line, then column
    EXPECT_EQ(p.line, 3);
    EXPECT_EQ(p.column, 12);

    std::ostringstream os;
    EXPECT_EQ(p.Print(&os), 0);
    // The column is printed before the line, the reverse of the constructor's order.
    EXPECT_EQ(os.str(), "\nFROM class CELL POSITION \nColumn 12\nligne 3\nEND from class Position CELL\n\n");
    EXPECT_EQ(p.Print(nullptr), -1);
}

TEST(CellPositionTest, EveryTreeFunctionIsSupported) {
    for (const char* name : {"", "ZAVUZEV", "TELECODAGE"})
        EXPECT_EQ(IsFonctionnaliteSupportee(name), 1) << name;
    EXPECT_EQ(IsZavuzevSupporte(), 1);
}

} // namespace
