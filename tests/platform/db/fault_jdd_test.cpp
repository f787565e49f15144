#include "db/fault_jdd.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class FaultJournalDatabaseTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup(kDemoDatabaseSetup);
        InstallDemoDatabases(inst);
    }
};

TEST_F(FaultJournalDatabaseTest, TheFamilyOfAnEcuCode) {
    FDB_JDD fdb;
    EXPECT_EQ(fdb.getFamilleCodeDefaut("01"), "BMF");
    EXPECT_EQ(fdb.getFamilleCodeDefaut("81"), "ABS");
    EXPECT_EQ(fdb.getFamilleCodeDefaut("7F"), "") << "unknown code";
    EXPECT_EQ(fdb.getFamilleCodeDefaut("01' OR '1'='1"), "") << "the code is a bound value";
}

TEST_F(FaultJournalDatabaseTest, TheJournalFamiliesOfAVehicle) {
    FDB_JDD fdb;
    EXPECT_EQ(fdb.getFamilleFromVehicule("X7"), "INJ,ABS,BMF,");
    EXPECT_EQ(fdb.getFamilleFromVehicule("X9"), "");
    EXPECT_EQ(fdb.getFamilleFromVehicule("X7' OR '1'='1"), "") << "the name is a bound value";
}

TEST_F(FaultJournalDatabaseTest, AMissingDatabaseGivesNoFamily) {
    std::filesystem::remove(inst.Root() + "/BASES/GPC2.FDB");
    FDB_JDD fdb;
    EXPECT_EQ(fdb.getFamilleCodeDefaut("01"), "");
    EXPECT_EQ(fdb.getFamilleCodeDefaut("05"), "");
    EXPECT_EQ(fdb.getFamilleFromVehicule("X7"), "");
    EXPECT_FALSE(inst.Exists("BASES/GPC2.FDB"));
}

} // namespace
