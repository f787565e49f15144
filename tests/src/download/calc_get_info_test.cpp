/*
 * Checks how CCalcGetInfoFIAT and CCalcGetInfoMMC fill a CCalcData and which code execute returns.
 * With ModeSIMU=1 the values come from a section of SIMU\TCHGT.INI or from defaults; with
 * ModeSIMU=0 they come from CalcExecFunc calls that the fake driver answers by rules. A test on
 * the vehicle path needs its setup written and reloaded, then a driver started with its rules,
 * before a reader runs. The communication manager and the VIN in the global context are shared by
 * the whole process, so they are cleared after the tests that use them.
 */
#include "download/CCalcGetInfo.h"

#include "cards/IdCard.h"
#include "com/COM_Manager.h"
#include "forms/globaldata.h"
#include "runtime/setup.h"
#include "src/com/fake_driver.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

class CalcGetInfoTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteSetup("ModeSIMU=1\nPathFichSimu=SIMU\\\n"); }
    void TearDown() override { COM_Manager_Factory::freeInstance(); }
};

TEST_F(CalcGetInfoTest, SimulatedIdentityComesFromItsSection) {
    inst.WriteFile("SIMU/TCHGT.INI", "[CALCGETINFO_FIAT]\r\nRETOUR=ERR_CALCGETINFO\r\nNUM_HOMOLOG=1234\r\n"
                                     "REF_FIAT=12345678901\r\n[CALCGETINFO_MMC]\r\nRETOUR=UNKNOWN\r\n"
                                     "NB_TLCH=12x\r\nNB_MAX_TLCH=abc\r\nSOFTACTIF=1 \r\nVINCOURANT=VF9\r\n");
    CCalcData fiat;
    CCalcGetInfoFIAT lecteurFiat(0, "ZK", "INJ", "UNDEFINED");
    // The section is read whatever RETOUR says.
    EXPECT_EQ(lecteurFiat.execute(fiat), 2);
    // Padded with spaces to 11 characters. REF_FIAT already has 11, and the default LOGICIEL is
    // ten zeros and one space.
    EXPECT_EQ(fiat.NUM_HOMOLOG, "1234       ");
    EXPECT_EQ(fiat.REF_FIAT, "12345678901");
    EXPECT_EQ(fiat.LOGICIEL, "0000000000 ");
    EXPECT_EQ(fiat.DATE_PROG, "00000000");

    CCalcData mmc;
    CCalcGetInfoMMC lecteurMmc(0, "ZK", "INJ", "UNDEFINED");
    EXPECT_EQ(lecteurMmc.execute(mmc), 3);
    // Numbers are read from their leading digits: "12x" gives 12. "abc" gives 0, not the default
    // 99, because the key is present.
    EXPECT_EQ(mmc.NB_TLCH, 12);
    EXPECT_EQ(mmc.NB_MAX_TLCH, 0);
    EXPECT_EQ(mmc.SOFTACTIF, 1); // values are trimmed as the profile functions do
    EXPECT_EQ(mmc.VINCOURANT, "VF9");
    // This key is missing from the section, so its default is used while the other values are
    // read.
    EXPECT_EQ(mmc.VINORIGINAL, "VF111111111111111");
}

TEST_F(CalcGetInfoTest, NoFileGivesTheDefaultsAndSuccess) {
    CCalcData fiat, mmc;
    EXPECT_EQ(CCalcGetInfoFIAT(0, "ZK", "INJ", "UNDEFINED").execute(fiat), 0);
    EXPECT_EQ(CCalcGetInfoMMC(0, "ZK", "INJ", "UNDEFINED").execute(mmc), 0);
    EXPECT_EQ(fiat.CODE_HOMOLOG, "000000");
    EXPECT_EQ(mmc.NB_MAX_TLCH, 99);
    EXPECT_EQ(mmc.DATE_REPROG, "20070207");
}

// Zero-ended texts in a row, as a driver rule's bytes.
std::string Textes(const std::vector<std::string>& textes) {
    std::string hex;
    char b[3];
    for (const std::string& t : textes) {
        // The added zero byte ends each text: "NH" becomes 4E4800. The unsigned type keeps bytes
        // above 7F at two digits, which is all that b can hold.
        for (unsigned char c : t + std::string(1, '\0')) {
            std::snprintf(b, sizeof b, "%02X", c);
            hex += b;
        }
    }
    return hex;
}

// The reader takes the texts by position: the second becomes REF_FIAT and the last DATE_PROG.
const std::vector<std::string> kFiat = {"NH", "RF", "0A", "LOG", "0A1F", "CH", "ISO", "OUT", "20070207"};

// The readers on a vehicle: the fake driver plays the ECU.
class CalcGetInfoReelTest : public InstallationTest {
protected:
    void SetUp() override { Setup(""); }
    void TearDown() override {
        driver.reset();
        // The context is a global object, so a VIN left in it would reach later tests.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("");
        COM_Manager_Factory::freeInstance();
    }
    void Setup(const std::string& lignes) {
        inst.WriteSetup("ModeSIMU=0\n" + lignes);
        // Makes the settings just written take effect, also when a test calls Setup a second time.
        rt::ReloadSetup();
    }
    void Start(const std::string& scenario) {
        driver.reset();
        driver.emplace(inst, scenario);
        ASSERT_GT(driver->Load(), 0);
    }
    int Appels() const { return driver->Count("CalcExecFunc("); }
    std::optional<FakeDriver> driver;
};

// executerCommande made public.
class LecteurMMC : public CCalcGetInfoMMC {
public:
    using CCalcGetInfoMMC::CCalcGetInfoMMC;
    using CCalcGetInfoMMC::executerCommande;
};

TEST_F(CalcGetInfoReelTest, TheFiatVehicleProjectChoosesTheInterface) {
    const std::string regles = "CalcExecFunc(*,LECTURE_INFOS_QRV) : hex=" + Textes(kFiat) +
                               "\nCalcExecFunc(*,LECTURE_INFOS_Z480) : hex=" + Textes(kFiat) + "\n";
    Start(regles);
    CCalcData data;
    // A vehicle outside both lists: nothing is asked of the ECU.
    EXPECT_EQ(CCalcGetInfoFIAT(7, "ZK", "INJ", "UNDEFINED").execute(data), 2);
    EXPECT_EQ(Appels(), 0);
    EXPECT_EQ(data.REF_FIAT, "");

    // The first setting names one project here, the second a list separated by bars.
    Setup("FiatProjetQRV=ZK\nFiatProjetsZ480=Z1|Z2\n");
    Start(regles);
    EXPECT_EQ(CCalcGetInfoFIAT(7, "ZK", "INJ", "UNDEFINED").execute(data), 0);
    EXPECT_EQ(data.REF_FIAT, "RF");
    EXPECT_EQ(data.DATE_PROG, "20070207");
    EXPECT_EQ(CCalcGetInfoFIAT(7, "Z2", "INJ", "UNDEFINED").execute(data), 0);
    // "Z" begins both listed names but equals neither, so it is refused: projects are compared
    // whole. The counts below confirm that it caused no call.
    EXPECT_EQ(CCalcGetInfoFIAT(7, "Z", "INJ", "UNDEFINED").execute(data), 2);
    EXPECT_EQ(driver->Count("CalcExecFunc(7,LECTURE_INFOS_QRV"), 1);
    EXPECT_EQ(driver->Count("CalcExecFunc(7,LECTURE_INFOS_Z480"), 1);
}

TEST_F(CalcGetInfoReelTest, TheMmcCurrentVinAllZerosTakesTheContextsVin) {
    // Again read by position: the second text is the current VIN, the fourth gives both
    // PART_NUMBER and REFSOFT, and the last two are NB_TLCH and NB_MAX_TLCH.
    std::vector<std::string> mmc = {"VFORIGINAL", "VF000000000000000",
                                    "RH",         "9661234580",
                                    "20070207",   "V",
                                    "F",          "D",
                                    "1",          "2",
                                    "3",          "SIG",
                                    "1",          "4",
                                    "99"};
    // No answer at all to the flash zone read counts as read.
    Start("CalcExecFunc(*,LECTUREZIFLASH) : nohandle\nCalcExecFunc(*,LECTURE_INFOS_MMC) : hex=" + Textes(mmc) + "\n");
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("VF7ZKBERL00000001");
    CCalcData data;
    EXPECT_EQ(CCalcGetInfoMMC(7, "ZK", "BSI", "BSIQ204").execute(data), 0);
    EXPECT_EQ(data.VINCOURANT, "VF7ZKBERL00000001");
    EXPECT_EQ(data.VINORIGINAL, "VFORIGINAL");
    EXPECT_EQ(data.PART_NUMBER, "9661234580");
    EXPECT_EQ(data.REFSOFT, "9661234580");
    EXPECT_EQ(data.NB_TLCH, 4);
    EXPECT_EQ(data.NB_MAX_TLCH, 99);
    EXPECT_EQ(data.SOFTACTIF, 1);

    // Any other VIN stays as read.
    mmc[1] = "VF000000000000001";
    Start("CalcExecFunc(*,LECTUREZIFLASH) : nohandle\nCalcExecFunc(*,LECTURE_INFOS_MMC) : hex=" + Textes(mmc) + "\n");
    EXPECT_EQ(CCalcGetInfoMMC(7, "ZK", "BSI", "BSIQ204").execute(data), 0);
    EXPECT_EQ(data.VINCOURANT, "VF000000000000001");
}

TEST_F(CalcGetInfoReelTest, ACommandIsDoneWithoutAnswerOrWithSuite) {
    Start("CalcExecFunc(*,SANS_REPONSE) : nohandle\nCalcExecFunc(*,SUITE) : text=SUITE\n"
          "CalcExecFunc(*,AUTRE) : text=ARRET\n");
    LecteurMMC lecteur(7, "ZK", "BSI", "BSIQ204");
    EXPECT_TRUE(lecteur.executerCommande("SANS_REPONSE", IdCard::_STRINGS));
    EXPECT_TRUE(lecteur.executerCommande("SUITE", IdCard::_STRINGS));
    EXPECT_FALSE(lecteur.executerCommande("AUTRE", IdCard::_STRINGS));
    // A flash zone that cannot be read gives 1 without reading the identity.
    Start("CalcExecFunc(*,LECTUREZIFLASH) : text=ARRET\n");
    CCalcData data;
    // The flash zone is read before the identity, and its ARRET answer is neither SUITE nor a
    // missing answer, so execute stops there.
    EXPECT_EQ(CCalcGetInfoMMC(7, "ZK", "BSI", "BSIQ204").execute(data), 1);
    EXPECT_EQ(driver->Count("CalcExecFunc(7,LECTURE_INFOS_MMC"), 0);
}

} // namespace
