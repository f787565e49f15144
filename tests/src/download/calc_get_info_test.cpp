#include "download/CCalcGetInfo.h"

#include "com/COM_Manager.h"
#include "support/installation.h"

#include <gtest/gtest.h>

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
    CCalcGetInfoFIAT lecteurFiat(0, "X7", "INJ", "UNDEFINED");
    // The section is read whatever RETOUR says.
    EXPECT_EQ(lecteurFiat.execute(fiat), 2);
    EXPECT_EQ(fiat.NUM_HOMOLOG, "1234       ");
    EXPECT_EQ(fiat.REF_FIAT, "12345678901");
    EXPECT_EQ(fiat.LOGICIEL, "0000000000 ");
    EXPECT_EQ(fiat.DATE_PROG, "00000000");

    CCalcData mmc;
    CCalcGetInfoMMC lecteurMmc(0, "X7", "INJ", "UNDEFINED");
    EXPECT_EQ(lecteurMmc.execute(mmc), 3);
    EXPECT_EQ(mmc.NB_TLCH, 12);
    EXPECT_EQ(mmc.NB_MAX_TLCH, 0);
    EXPECT_EQ(mmc.SOFTACTIF, 1); // values are trimmed as the profile functions do
    EXPECT_EQ(mmc.VINCOURANT, "VF9");
    EXPECT_EQ(mmc.VINORIGINAL, "VF111111111111111");
}

TEST_F(CalcGetInfoTest, NoFileGivesTheDefaultsAndSuccess) {
    CCalcData fiat, mmc;
    EXPECT_EQ(CCalcGetInfoFIAT(0, "X7", "INJ", "UNDEFINED").execute(fiat), 0);
    EXPECT_EQ(CCalcGetInfoMMC(0, "X7", "INJ", "UNDEFINED").execute(mmc), 0);
    EXPECT_EQ(fiat.CODE_HOMOLOG, "000000");
    EXPECT_EQ(mmc.NB_MAX_TLCH, 99);
    EXPECT_EQ(mmc.DATE_REPROG, "20070207");
}

} // namespace
