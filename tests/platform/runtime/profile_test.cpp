#include "runtime/profile.h"

#include "support/installation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Read(const char* section, const char* key, const char* def, const char* file, DWORD size = 256) {
    std::string buf(size, 'X');
    DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file);
    EXPECT_EQ(n, std::string(buf.c_str()).size());
    return std::string(buf.c_str());
}

class ProfileTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteFile("cfg/tele.ini", "; comment\r\n[Routeur]\r\n  Adresse =  10.0.0.1  \r\nPort=8080\r\n"
                                       "\r\n[Mail]\nServeur=\"smtp.garage.fr\"\nVide=\n[Nombres]\nNeg=-12\nHex=0x1F\nMot=abc\n");
    }
};

TEST_F(ProfileTest, ReadsWithWindowsSemantics) {
    struct Case {
        const char *section, *key, *def, *expected;
    } cases[] = {
        {"Routeur", "Adresse", "d", "10.0.0.1"},         // blanks trimmed around key and value
        {"ROUTEUR", "adresse", "d", "10.0.0.1"},         // sections and keys without case
        {"Mail", "Serveur", "d", "smtp.garage.fr"},      // one pair of quotes removed
        {"Mail", "Vide", "d", ""},                       // present but empty is not missing
        {"Mail", "Absent", "defaut", "defaut"},          // missing key
        {"Absente", "Port", "defaut  ", "defaut"},       // missing section, default's trailing blanks cut
        {"Routeur", "Port", nullptr, "8080"},
        {"Routeur", "Absent", nullptr, ""},              // null default reads as empty
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, c.def, "cfg\\TELE.INI"), c.expected) << c.key;
    EXPECT_EQ(Read("Routeur", "Port", "d", "cfg\\missing.ini"), "d");
}

TEST_F(ProfileTest, CutsValuesToTheBufferSizeMinusOne) {
    EXPECT_EQ(Read("Routeur", "Adresse", "", "cfg\\tele.ini", 5), "10.0");
    EXPECT_EQ(Read("Routeur", "Adresse", "", "cfg\\tele.ini", 1), "");
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    char buf[128];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, "cfg\\tele.ini");
    EXPECT_EQ(std::string(buf, n), std::string("Routeur\0Mail\0Nombres\0", 21));
    n = GetPrivateProfileStringA("mail", nullptr, "", buf, sizeof buf, "cfg\\tele.ini");
    EXPECT_EQ(std::string(buf, n), std::string("Serveur\0Vide\0", 13));
}

TEST_F(ProfileTest, ReadsIntegers) {
    EXPECT_EQ(GetPrivateProfileIntA("Routeur", "Port", 1, "cfg\\tele.ini"), 8080u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Nombres", "Neg", 1, "cfg\\tele.ini")), -12);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Hex", 1, "cfg\\tele.ini"), 31u);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Mot", 7, "cfg\\tele.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Absent", 7, "cfg\\tele.ini"), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Absent", 7, "cfg\\nothere.ini"), 7u);
}

TEST_F(ProfileTest, WriteKeepsTheRestOfTheFile) {
    ASSERT_TRUE(WritePrivateProfileStringA("routeur", "PORT", "9090", "cfg\\tele.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("Routeur", "Proxy", "oui", "cfg\\tele.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("Nouvelle", "Cle", "valeur", "cfg\\tele.ini"));
    EXPECT_EQ(inst.ReadFile("cfg/tele.ini"),
              "; comment\r\n[Routeur]\r\n  Adresse =  10.0.0.1  \r\nPORT=9090\r\nProxy=oui\r\n\r\n[Mail]\r\n"
              "Serveur=\"smtp.garage.fr\"\r\nVide=\r\n[Nombres]\r\nNeg=-12\r\nHex=0x1F\r\nMot=abc\r\n"
              "[Nouvelle]\r\nCle=valeur\r\n");
    EXPECT_EQ(Read("Routeur", "Port", "", "cfg\\tele.ini"), "9090");
}

TEST_F(ProfileTest, WriteCreatesTheFileAndRemovesKeysAndSections) {
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "X", "10", "SVGDATA.INI"));
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "Y", "20", "SVGDATA.INI"));
    EXPECT_EQ(inst.ReadFile("SVGDATA.INI"), "[Window]\r\nX=10\r\nY=20\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "X", nullptr, "SVGDATA.INI"));
    EXPECT_EQ(inst.ReadFile("SVGDATA.INI"), "[Window]\r\nY=20\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("Window", nullptr, nullptr, "SVGDATA.INI"));
    EXPECT_EQ(inst.ReadFile("SVGDATA.INI"), "");
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "V", "nofolder\\x.ini"));
}

} // namespace
