#include "base/Codification.h"

#include "runtime/paths.h"

#include "runtime/text.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class CodificationTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteFile("codific.ini", "VF3 PEU VF7\r\nCIT\n  vr1 dsa\tZFA FIA\n"); }
};

TEST_F(CodificationTest, RecognisesVehicleNames) {
    Codification c;
    struct Case {
        const char* name;
        int ok;
        const char* code;
    } cases[] = {
        {"VF3AB123", 1, "PEU"},   {"vf7ab123", 1, "CIT"},   // the name is upper-cased, not the keys
        {"VF3AB12", 0, ""},       // seven characters are never a VIN
        {"VF3OB123", 0, ""},      // 4th character O
        {"VF3Z1123", 0, ""},      // Z needs a letter next
        {"VF3ZO123", 0, ""},      // ... other than O
        {"VF3ZA123", 1, "PEU"},   {"VF31A123", 1, "PEU"},   // any other 4th character takes a digit
        {"VF3A-123", 0, ""},      {"VR1AB123", 0, ""},      // a key written in lower case never matches
        {"XXXAB123", 0, ""},      {"ZFAAB123", 1, "FIA"},
    };
    for (const Case& k : cases) {
        std::string code = "old";
        EXPECT_EQ(c.CodeFromVIN(k.name, code), k.ok) << k.name;
        EXPECT_EQ(code, k.code) << k.name;
    }
    EXPECT_TRUE(rt::IsCaseSensitive());
}

TEST_F(CodificationTest, BuildsFolderPaths) {
    Codification c;
    EXPECT_EQ(c.FolderPath("VF3abcdefg"), "PEU\\AB\\CD\\VF3abcdefg");
    EXPECT_EQ(c.FolderPath("menu0000"), "");
}

TEST_F(CodificationTest, KeepsAtMost150PairsAndLooksAgainForAMissingFile) {
    std::string text;
    for (int i = 0; i < 151; ++i) text += "K" + std::to_string(i) + " C" + std::to_string(i) + "\n";
    inst.WriteFile("codific.ini", text + "LAST");
    Codification c;
    EXPECT_EQ(c.Lookup("K149"), "C149");
    EXPECT_EQ(c.Count(), 150);
    EXPECT_EQ(c.Lookup("K150"), "");

    inst.WriteFile("codific.ini", "K1");
    Codification odd;
    EXPECT_EQ(odd.Lookup("K1"), ""); // a key without its code reads an empty code
    EXPECT_EQ(odd.Count(), 1);

    Codification missing;
    ASSERT_TRUE(rt::RemoveFile("codific.ini"));
    EXPECT_EQ(missing.Lookup("K1"), "");
    EXPECT_EQ(missing.Count(), 0);
    inst.WriteFile("codific.ini", "K1 C1");
    EXPECT_EQ(missing.Lookup("K1"), "C1");
}

} // namespace
