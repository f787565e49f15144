/*
 * Checks when UpdateTeleIni writes tele.ini in the preserved-files folder and when it leaves it
 * alone, comparing whole files byte for byte, line ends included. SetUp supplies the router
 * settings that feed the defaults, then each test seeds the file or leaves it absent before the
 * call. An absent file or one in the obsolete layout gets the full defaults, a version below 2
 * gets a few keys, and a current file stays as it is.
 */
#include "shell/UpdateTeleIni.h"

#include "runtime/profile.h"
#include "support/installation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class TeleIniTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathPreservedFiles=SAVE\\\n"
                        "TeleRouteurNumero=0800123456\n"
                        "TeleRouteurPassword=s3cret-routeur\n"
                        "TeleRouteurDNS1=10.0.0.1\n"
                        "TeleRouteurDNS2=10.0.0.2\n"
                        "TeleRouteurDomaine=atelier.example\n");
        std::filesystem::create_directories(inst.Root() + "/SAVE");
    }
    // The fallback text tells an absent key from an empty one, so a comparison with "" passes only
    // if the key was really written.
    std::string Value(const char* section, const char* key) const {
        return rt::ProfileString(section, key, "<missing>", inst.Root() + "/SAVE/tele.ini");
    }
    const std::string kFile = "SAVE/tele.ini";
};

// The whole file as written from nothing.
const char* const kDefaults = "[VERSION]\r\nVERSION=2\r\n"
                              "[TELE_ASSISTANCE]\r\nINTERFACE=RNIS\r\nCHEMIN_CONFIG=C:\\TESK2000\\CONFTELE\\\r\n"
                              "CHEMIN_PCAW=C:\\WINAW1\\\r\nCHEMIN_CONFMAT=C:\\TESK2000\\Material.txt\r\n"
                              "[TELEC_AUTO]\r\nCHOIX=FOURNISSEUR\r\nPREFIX_EXTERIEUR=\r\nPREFIX_INTERNATIONAL=\r\n"
                              "[TELEC_AUTO_ROUTEUR]\r\nNUMERO=0800123456\r\nCOMMENT=Routeur QLM\r\nLOGIN=diag\r\n"
                              "PASSWORD=s3cret-routeur\r\nDNS1=10.0.0.1\r\nDNS2=10.0.0.2\r\nDOMAIN=atelier.example\r\n"
                              "[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=\r\nCOMMENT=\r\nLOGIN=\r\nPASSWORD=\r\nDNS1=\r\n"
                              "DNS2=\r\nDOMAIN=\r\nSERVEUR_POP3=\r\nSERVEUR_SMTP=\r\nCOMPTE_MAIL=\r\n"
                              "COMPTE_MAIL_PASSWORD=\r\n";

} // namespace

TEST_F(TeleIniTest, AMissingFileGetsTheDefaultsAndTheRouterSettings) {
    EXPECT_EQ(UpdateTeleIni(nullptr), 1);
    EXPECT_EQ(inst.ReadFile(kFile), kDefaults);
    EXPECT_EQ(inst.Debug().find("s3cret"), std::string::npos) << "the password never reaches the debug stream";
}

TEST_F(TeleIniTest, TheRouterSettingsAreEmptyByDefault) {
    // This setup replaces the one from SetUp and names no router setting. LOGIN still comes out as
    // "diag" because that default does not depend on the setup.
    inst.WriteSetup("PathPreservedFiles=SAVE\\\n");
    std::filesystem::create_directories(inst.Root() + "/SAVE");
    UpdateTeleIni(nullptr);
    for (const char* key : {"NUMERO", "PASSWORD", "DNS1", "DNS2", "DOMAIN"})
        EXPECT_EQ(Value("TELEC_AUTO_ROUTEUR", key), "") << key;
    EXPECT_EQ(Value("TELEC_AUTO_ROUTEUR", "LOGIN"), "diag");
}

TEST_F(TeleIniTest, AnOlderVersionGetsOnlyTheVersionTwoKeys) {
    // A version without leading digits counts as older than 2, just like 0 and 1.
    for (const char* version : {"1", "abc", "", "0"}) {
        inst.WriteFile(kFile, std::string("[VERSION]\r\nVERSION=") + version +
                                  "\r\n[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=0123\r\nLOGIN=garage\r\n"
                                  "COMPTE_MAIL=atelier@example\r\n[TELEC_AUTO_ROUTEUR]\r\nNUMERO=999\r\n");
        EXPECT_EQ(UpdateTeleIni(nullptr), 1);
        // COMPTE_MAIL is emptied in place and the three other mail keys are appended to their
        // section. NUMERO and LOGIN survive, and the router's 999 is not replaced by the
        // 0800123456 of the setup.
        EXPECT_EQ(inst.ReadFile(kFile), "[VERSION]\r\nVERSION=2\r\n"
                                        "[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=0123\r\nLOGIN=garage\r\n"
                                        "COMPTE_MAIL=\r\nSERVEUR_POP3=\r\nSERVEUR_SMTP=\r\nCOMPTE_MAIL_PASSWORD=\r\n"
                                        "[TELEC_AUTO_ROUTEUR]\r\nNUMERO=999\r\n")
            << "VERSION=" << version;
    }
}

TEST_F(TeleIniTest, ACurrentFileIsLeftAlone) {
    // "12abc" is read by its leading digits as 12, so that file is current. In the third file the
    // old section is there but its COMMENT is empty, which is not enough to make the layout
    // obsolete.
    for (const char* content : {"[VERSION]\r\nVERSION=2\r\n", "[VERSION]\nVERSION=12abc\n[TELEC_AUTO]\nCHOIX=ROUTEUR\n",
                                "[VERSION]\r\nVERSION=3\r\n[TELEC_AUTO_ROUTEURSECOURS]\r\nCOMMENT=\r\n"}) {
        inst.WriteFile(kFile, content);
        EXPECT_EQ(UpdateTeleIni(nullptr), 1);
        EXPECT_EQ(inst.ReadFile(kFile), content);
    }
}

TEST_F(TeleIniTest, TheObsoleteLayoutIsReplacedWhole) {
    // Version 7 alone would leave the file untouched; the filled COMMENT in the old section is
    // what forces the rewrite, and CHOIX=ROUTEUR and AUTRE are lost with it.
    inst.WriteFile(kFile, "[VERSION]\r\nVERSION=7\r\n[TELEC_AUTO_ROUTEURSECOURS]\r\nCOMMENT=Secours\r\n"
                          "[TELEC_AUTO]\r\nCHOIX=ROUTEUR\r\nAUTRE=1\r\n");
    EXPECT_EQ(UpdateTeleIni(nullptr), 1);
    EXPECT_EQ(inst.ReadFile(kFile), kDefaults);
}
