/*
 * Checks how fault records get their labels and method codes from the fault label database. The
 * caller passes a vector of records, and a lookup by method code, by P-code or for the passenger
 * compartment fills it in place. The returned bool tells whether the database could be used, not
 * whether each fault was found: an unknown fault just gets an empty label. The lookups need no
 * open call, and take the database named by the shared ContexteFDB at the time of the call.
 */
#include "db/fault_db.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The label starts as "before", which tells three outcomes apart: a found label, an empty one for
// a fault without a label, and "before" itself when the lookup never reached the record.
UnDefaut Fault(const char* pcode, const char* codeMethode, int statut = 1, int type = 2) {
    UnDefaut d;
    d.setPCode(pcode);
    d.setCodeMethode(codeMethode);
    d.setStatut(statut);
    d.setType(type);
    d.setLibelle("before");
    return d;
}

class FaultDatabaseTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup(kDemoDatabaseSetup);
        InstallDemoDatabases(inst);
    }
    InfosDefauts infos;
};

TEST_F(FaultDatabaseTest, LabelsByMethodCode) {
    std::vector<UnDefaut> defauts = {Fault("", "21A", 2, 1), Fault("", "31C"), Fault("", "99Z"), Fault("", "40D")};
    // Returns true although 99Z is unknown and 40D has no label; the records keep their order and
    // their number.
    ASSERT_TRUE(infos.GetInfosDefautsAvecCodeMethode(12, defauts, false));
    ASSERT_EQ(defauts.size(), 4u);
    EXPECT_EQ(defauts[0].getLibelle(), "@P950010-THESAU");
    EXPECT_EQ(defauts[1].getLibelle(), "@TCapteur régime moteur : signal d'entrée absent");
    EXPECT_EQ(defauts[2].getLibelle(), ""); // unknown fault
    EXPECT_EQ(defauts[3].getLibelle(), ""); // known without a label
    // What the caller gave is kept.
    EXPECT_EQ(defauts[0].getCodeMethode(), "21A");
    EXPECT_EQ(defauts[0].getStatut(), 2);
    EXPECT_EQ(defauts[0].getType(), 1);

    // A method code means something only together with its ECU: 21A is @P950010-THESAU on ECU 12
    // and @P950012-THESAU on ECU 40.
    std::vector<UnDefaut> other = {Fault("", "21A")};
    ASSERT_TRUE(infos.GetInfosDefautsAvecCodeMethode(40, other, false));
    EXPECT_EQ(other[0].getLibelle(), "@P950012-THESAU"); // the same code on another ECU
}

// The last argument decides whether the method code is replaced by the stored one: with true, "XX"
// of P-code 0115 becomes "22B"; with false it stays "XX". The label is filled either way.
TEST_F(FaultDatabaseTest, LabelsByPCode) {
    std::vector<UnDefaut> defauts = {Fault("0115", "XX"), Fault("0335", "YY"), Fault("4123", "ZZ")};
    ASSERT_TRUE(infos.GetInfosDefautsAvecPCode(12, defauts, true));
    EXPECT_EQ(defauts[0].getLibelle(), "@P950011-THESAU");
    EXPECT_EQ(defauts[0].getCodeMethode(), "22B");
    EXPECT_EQ(defauts[1].getCodeMethode(), "31C");
    EXPECT_EQ(defauts[2].getLibelle(), ""); // a P-code of ECU 40
    // Nothing was found for this record, so its method code stays even though replacing was asked
    // for.
    EXPECT_EQ(defauts[2].getCodeMethode(), "ZZ");

    std::vector<UnDefaut> kept = {Fault("0115", "XX")};
    ASSERT_TRUE(infos.GetInfosDefautsAvecPCode(12, kept, false));
    EXPECT_EQ(kept[0].getLibelle(), "@P950011-THESAU");
    EXPECT_EQ(kept[0].getCodeMethode(), "XX");
}

TEST_F(FaultDatabaseTest, PassengerCompartmentLabels) {
    std::vector<UnDefaut> defauts = {Fault("A123", ""), Fault("2450", "00"), Fault("0120", "KEEP")};
    ASSERT_TRUE(infos.GetInfosDefautsHabitacle(defauts));
    EXPECT_EQ(defauts[0].getLibelle(), "@P950020-THESAU");
    // For both faults found here the method code is the P-code without its first character: A123
    // gives 123 and 2450 gives 450.
    EXPECT_EQ(defauts[0].getCodeMethode(), "123");
    EXPECT_EQ(defauts[1].getCodeMethode(), "450");
    EXPECT_EQ(defauts[2].getLibelle(), "");
    EXPECT_EQ(defauts[2].getCodeMethode(), "KEEP");
}

TEST_F(FaultDatabaseTest, AMissingDatabaseFailsAndLeavesTheRecords) {
    std::filesystem::remove(inst.Root() + "/BASES/GPC2.FDB");
    std::vector<UnDefaut> defauts = {Fault("0120", "21A")};
    EXPECT_FALSE(infos.GetInfosDefautsAvecCodeMethode(12, defauts, true));
    EXPECT_FALSE(infos.GetInfosDefautsAvecPCode(12, defauts, true));
    EXPECT_FALSE(infos.GetInfosDefautsHabitacle(defauts));
    // A database that cannot be opened leaves the label alone, whereas a fault not found empties
    // it, so a caller can fall back on what it already had.
    EXPECT_EQ(defauts[0].getLibelle(), "before");
    EXPECT_EQ(defauts[0].getCodeMethode(), "21A");
    EXPECT_FALSE(inst.Exists("BASES/GPC2.FDB"));
}

TEST_F(FaultDatabaseTest, TheContextNamesTheDatabase) {
    std::filesystem::create_directories(inst.Root() + "/CBD");
    std::filesystem::rename(inst.Root() + "/BASES/GPC2.FDB", inst.Root() + "/CBD/LABELS.FDB");
    std::vector<UnDefaut> defauts = {Fault("", "21A")};
    // The file has been moved and the context still names the old place, so the lookup fails; the
    // same object succeeds below once the context is changed.
    EXPECT_FALSE(infos.GetInfosDefautsAvecCodeMethode(12, defauts, false));

    ContexteFDB::getInstance()->setAttributes("CBD", "LABELS.FDB", "", "");
    EXPECT_EQ(ContexteFDB::getInstance()->getNomBase(), "CBD\\LABELS.FDB");
    ASSERT_TRUE(infos.GetInfosDefautsAvecCodeMethode(12, defauts, false));
    EXPECT_EQ(defauts[0].getLibelle(), "@P950010-THESAU");

    ContexteFDB::releaseInstance();
    // Releasing twice must be harmless. The next getInstance starts again from the default name,
    // which also keeps the changed name out of later tests.
    ContexteFDB::releaseInstance();
    EXPECT_EQ(ContexteFDB::getInstance()->getNomBase(), "BASES\\GPC2.FDB");
}

} // namespace
