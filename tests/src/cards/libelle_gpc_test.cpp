/*
 * Checks how fault labels are fetched from the fault database. Faults are added to a query first,
 * one call then looks them up for an ECU or for the passenger compartment, and labels and method
 * codes are read back by the position in which the faults were added. A label combines a prefix,
 * chosen by status and localisation, with the text found in the base.
 */
#include "cards/LibelleGPC.h"

#include "cards/CodeDefault.h"
#include "phrases/phrases.h"
#include "support/databases.h"
#include "support/installation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The demo installation with its fault database (ECU 12: 21A, 22B, 31C, 40D; passenger
// compartment: A123, 2450).
class LibelleGPCTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
    }

    // Queries get a bare pointer while the fixture keeps ownership. Growth of the vector moves the
    // unique_ptrs and not the faults, so pointers handed out earlier stay valid.
    CodeDefault* Fault(const char* code, const char* caract, const char* pcode, int statut, int localisation) {
        auto fault = std::make_unique<CodeDefault>();
        fault->SetValues(code, caract, std::string("P") + pcode, 0, 0, pcode, "", statut);
        fault->SetLocalisation(localisation);
        faults.push_back(std::move(fault));
        return faults.back().get();
    }

    std::vector<std::unique_ptr<CodeDefault>> faults;
};

TEST_F(LibelleGPCTest, LabelsByMethodCodeCarryTheirStatusPrefix) {
    LibelleGPC query;
    // Code "21" with character "A" is looked up as "21A". That code is added four times with
    // different states, so the prefix alone varies between those labels.
    query.AddDefaut(Fault("21", "A", "0120", E_STATUT_FUGITIF, E_LOC_DISTANT));
    query.AddDefaut(Fault("22", "B", "0115", E_STATUT_PERMANENT, E_LOC_LOCAL));
    query.AddDefaut(Fault("31", "C", "0335", E_STATUT_INDEFINI, E_LOC_LOCAL));
    query.AddDefaut(Fault("99", "Z", "0999", E_STATUT_PERMANENT, E_LOC_LOCAL));
    query.AddDefaut(Fault("21", "A", "0120", E_STATUT_PERMANENT, E_LOC_DISTANT));
    query.AddDefaut(Fault("21", "A", "0120", E_STATUT_FUGITIF, E_LOC_LOCAL));
    query.AddDefaut(Fault("21", "A", "0120", E_STATUT_FUGITIF, E_LOC_INDEFINI));
    ASSERT_EQ(query.GetLibelleDefaut(12), 1);

    // The order follows the AddDefaut calls. An undefined status or an undefined localisation
    // drops the prefix, and a code the base does not know gives an empty label without even a
    // prefix.
    const std::vector<std::string> expected = {
        "@P82547-THESAU@T.@\\+@P950010-THESAU", // remote intermittent
        "@P8921-THESAU@T.@\\+@P950011-THESAU",  // local permanent
        "@TCapteur régime moteur : signal d'entrée absent",
        "",                                     // not in the base
        "@P82546-THESAU@T.@\\+@P950010-THESAU", // remote permanent
        "@P10069-THESAU@T.@\\+@P950010-THESAU", // local intermittent
        "@P950010-THESAU",                      // no localisation, no prefix
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(query.GetLibelle(static_cast<int>(i)), expected[i]) << i;
    EXPECT_EQ(query.GetLibelle(static_cast<int>(expected.size())), "");
    EXPECT_EQ(query.GetLibelle(-1), "");
    EXPECT_EQ(CSentenceExpander::Expand(query.GetLibelle(0)),
              "Défaut fugitif distant. Capteur de pression d'air d'admission");
    // The method codes as they were given: the base was asked by them.
    EXPECT_EQ(query.GetDefaut(1), "22B");
    // Seven faults were added, so 7 is the first position past the end: the result is empty and a
    // trace is written.
    EXPECT_EQ(query.GetDefaut(7), "");
    EXPECT_NE(inst.Debug().find("LibelleGPC::GetDefaut 7"), std::string::npos);
}

TEST_F(LibelleGPCTest, LabelsByPCodeForTheCodificationsThatNeedIt) {
    LibelleGPC byCode;
    byCode.AddDefaut(Fault("ZZ", "Z", "0115", E_STATUT_PERMANENT, E_LOC_LOCAL));
    ASSERT_EQ(byCode.GetLibelleDefaut(12), 1);
    EXPECT_EQ(byCode.GetLibelle(0), ""); // asked by method code "ZZZ"

    // Under these codifications the P-code "0115" finds the row, and GetDefaut then returns the
    // base's "22B" in place of the "ZZZ" given.
    for (eTypeCodifDef codif : {COD_OBD_CODEECU, COD_QLM_CODEECU, COD_HABITACLE_CODEECU}) {
        LibelleGPC query;
        query.m_eTypeCodif = codif;
        query.AddDefaut(Fault("ZZ", "Z", "0115", E_STATUT_PERMANENT, E_LOC_LOCAL));
        query.AddDefaut(Fault("ZZ", "Z", "4123", E_STATUT_PERMANENT, E_LOC_LOCAL)); // a P-code of ECU 40
        ASSERT_EQ(query.GetLibelleDefaut(12), 1) << codif;
        EXPECT_EQ(query.GetLibelle(0), "@P8921-THESAU@T.@\\+@P950011-THESAU") << codif;
        EXPECT_EQ(query.GetDefaut(0), "22B") << codif;
        EXPECT_EQ(query.GetLibelle(1), "") << codif;
    }
}

TEST_F(LibelleGPCTest, PassengerCompartmentLabels) {
    LibelleGPC query;
    // The lookup uses "A123", and GetDefaut gives its last three characters, not the "23" passed
    // as code.
    query.AddDefaut(Fault("23", "", "A123", E_STATUT_FUGITIF, E_LOC_DISTANT));
    query.AddDefaut(Fault("00", "Z", "", E_STATUT_PERMANENT, E_LOC_LOCAL)); // P-code "000Z"
    ASSERT_EQ(query.GetLibelleDefautHabitacle(), 1);
    EXPECT_EQ(query.GetLibelle(0), "@P82547-THESAU@T.@\\+@P950020-THESAU");
    EXPECT_EQ(query.GetDefaut(0), "123");
    EXPECT_EQ(query.GetLibelle(1), "");
    EXPECT_EQ(query.GetDefaut(1), "00Z");
}

TEST_F(LibelleGPCTest, AFailedQueryGivesNoLabel) {
    // With the database file gone, both lookups return 0. A fault merely absent from the base
    // still returns 1 with an empty label, so the two cases can be told apart. The method code
    // survives, as it comes from the fault.
    std::filesystem::remove(inst.Root() + "/BASES/GPC2.FDB");
    LibelleGPC query;
    query.AddDefaut(Fault("21", "A", "0120", E_STATUT_PERMANENT, E_LOC_LOCAL));
    EXPECT_EQ(query.GetLibelleDefaut(12), 0);
    EXPECT_EQ(query.GetLibelleDefautHabitacle(), 0);
    EXPECT_EQ(query.GetLibelle(0), "");
    EXPECT_EQ(query.GetDefaut(0), "21A");
}

} // namespace
