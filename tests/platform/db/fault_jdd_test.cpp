/*
 * Checks the lookups for the fault journal: the family of an ECU code, the families of a vehicle,
 * and the phrase of a fault. Answers come back as strings, and an empty one covers unknown keys as
 * well as a missing database. Only the phrase lookup also gives a count, which tells these cases
 * apart.
 */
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
    // Each family name is followed by a comma, the last one too, so a caller that splits the list
    // gets an empty piece at its end.
    EXPECT_EQ(fdb.getFamilleFromVehicule("ZK"), "INJ,ABS,BMF,");
    EXPECT_EQ(fdb.getFamilleFromVehicule("X9"), "");
    EXPECT_EQ(fdb.getFamilleFromVehicule("ZK' OR '1'='1"), "") << "the name is a bound value";
}

TEST_F(FaultJournalDatabaseTest, ThePhraseOfAJournalFault) {
    struct Case {
        const char* code;
        const char* uce;
        const char* vehicle;
        const char* phrase;
        // The count explains an empty phrase: 1 is a fault known without a phrase, 0 is no such
        // fault for this ECU and vehicle, and -1 is a query that failed.
        long count;
    };
    const Case cases[] = {
        {"0100", "05", "ZK", "@P991001-THESAU", 1},
        {"0115", "05", "ZK", "@P991002-THESAU", 2}, // the first of two phrases
        {"C100", "81", "ZK", "", 1},                // a fault known without phrase
        {"0100", "81", "ZK", "", 0},                // another ECU
        {"0100", "05", "X9", "", 0},                // another vehicle
        {"0100' OR '1'='1", "05", "ZK", "", -1},    // a bound value, too long: the query fails
    };
    FDB_JDD fdb;
    for (const Case& c : cases) {
        // Starts at the value expected for the failing query, so that case also holds when the
        // lookup does not touch the count.
        long count = -1;
        EXPECT_EQ(fdb.getPhraseCodeDefautEx(c.code, c.uce, c.vehicle, count, false, ""), c.phrase) << c.code;
        EXPECT_EQ(count, c.count) << c.code << " " << c.uce << " " << c.vehicle;
    }
}

TEST_F(FaultJournalDatabaseTest, AMissingDatabaseGivesNoFamily) {
    std::filesystem::remove(inst.Root() + "/BASES/GPC2.FDB");
    FDB_JDD fdb;
    EXPECT_EQ(fdb.getFamilleCodeDefaut("01"), "");
    // A second question after the failed first one must again end in an empty answer.
    EXPECT_EQ(fdb.getFamilleCodeDefaut("05"), "");
    EXPECT_EQ(fdb.getFamilleFromVehicule("ZK"), "");
    long count = -1;
    EXPECT_EQ(fdb.getPhraseCodeDefautEx("0100", "05", "ZK", count, false, ""), "");
    EXPECT_EQ(count, -1) << "the count is left as it came";
    EXPECT_FALSE(inst.Exists("BASES/GPC2.FDB"));
}

} // namespace
