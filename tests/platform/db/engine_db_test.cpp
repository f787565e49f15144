/*
 * Checks the lookup classes of the engine database against the demo databases, which the fixture
 * installs afresh before a test body runs. A test opens one class, asks it for known, unknown and
 * quoted keys, and compares both the result code and the output argument. In most of the lookups 1
 * means a row was found, 0 none, and -1 that the database is not open. Output arguments start with
 * a filler value, so a lookup that leaves them untouched on a miss is caught.
 */
#include "db/engine_db.h"
#include "db/engine_db_stcapi.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

// The setup text must name the folder of the demo databases, because open("") finds its file
// through the setup; AMissingDatabaseDoesNotOpen relies on the same link when it writes another
// setup.
class EngineDatabaseTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup(kDemoDatabaseSetup);
        InstallDemoDatabases(inst);
    }
};

// The internal name only refines the answer: INJ with ZB9 gives the same label as INJ with no
// name, @P950001-THESAU, while INJ with ZK gives @P950005-THESAU. Family names are case-sensitive,
// so "inj" finds nothing.
TEST_F(EngineDatabaseTest, FamilyLabels) {
    struct Case {
        const char* famille;
        const char* nomInterne;
        // A result of 1 with an empty label (DIVERS) means a known family without a label, and 0
        // an unknown one, so the label alone cannot tell the two apart.
        int result;
        const char* libelle;
    } cases[] = {
        {"INJ", "", 1, "@P950001-THESAU"},
        {"INJ", "ZB9", 1, "@P950001-THESAU"},
        {"INJ", "ZK", 1, "@P950005-THESAU"}, // the vehicle's own label
        {"CLIM", "ZK", 1, "@P950006-THESAU"}, // every family's label is a phrase of the dictionaries
        {"DIVERS", "", 1, ""}, // known, without a label
        {"INCONNU", "ZK", 0, ""},
        {"inj", "", 0, ""},
        {"INJ' OR '1'='1", "", 0, ""},
    };
    BdD_Famille bdd;
    ASSERT_EQ(bdd.open(""), 1);
    for (const Case& c : cases) {
        // Set again for each case: an empty answer left over from the case before would otherwise
        // hide a lookup that does not clear its output.
        std::string libelle = "before";
        EXPECT_EQ(bdd.getLibelleFamille(c.famille, libelle, c.nomInterne), c.result) << c.famille;
        EXPECT_EQ(libelle, c.libelle) << c.famille;
    }
    bdd.close();
}

TEST_F(EngineDatabaseTest, FamilyPictures) {
    struct Case {
        const char* famille;
        int result;
        const char* nom;
    } cases[] = {
        {"ABS", 1, "abs.bmp"},
        {"AIRBAG", 1, "  airbag.bmp  "}, // as stored: the callers strip it
        {"DIVERS", 1, ""},
        {"INCONNU", 0, ""},
    };
    BdD_Famille bdd;
    ASSERT_EQ(bdd.open(""), 1);
    for (const Case& c : cases) {
        std::string nom = "before";
        EXPECT_EQ(bdd.getNomBmpTGFromFamille(c.famille, nom), c.result) << c.famille;
        // The comparison is exact, so the spaces around "  airbag.bmp  " count and a lookup that
        // trimmed them would fail here.
        EXPECT_EQ(nom, c.nom) << c.famille;
    }
}

TEST_F(EngineDatabaseTest, MenuLocks) {
    // There is no separate code for an unknown tree: a name without a lock, an empty name and a
    // name with a quote in it all read as 0, unlocked.
    const struct {
        const char* arbre;
        int locked;
    } cases[] = {
        {"MENU0001", 1}, {"menu0001", 1}, // tree names are compared without regard to case
        {"menu0000", 0}, {"", 0},         {"menu0001' OR '1'='1", 0},
    };
    BdD_Menu_Lock bdd;
    ASSERT_EQ(bdd.open(""), 1);
    for (const auto& c : cases)
        EXPECT_EQ(bdd.isLock(c.arbre), c.locked) << c.arbre;
    bdd.close();
    // Closed, every tree reads as unlocked.
    EXPECT_EQ(bdd.isLock("MENU0001"), 0);
}

// Country codes are case-sensitive, unlike the tree names of the menu locks: "FR" gives 960201 and
// "fr" gives nothing.
TEST_F(EngineDatabaseTest, CountryPhrases) {
    const struct {
        const char* code;
        int result;
        const char* phrase;
    } cases[] = {
        {"FR", 1, "960201"}, {"BE", 1, "960202"}, {"fr", 0, ""}, {"", 0, ""}, {"XX", 0, ""}, {"FR' OR '1'='1", 0, ""},
    };
    BdD_PaysPlt bdd;
    ASSERT_EQ(bdd.open(""), 1);
    for (const auto& c : cases) {
        std::string phrase = "before";
        EXPECT_EQ(bdd.getPaysDico(c.code, phrase), c.result) << c.code;
        EXPECT_EQ(phrase, c.phrase) << c.code;
    }
    bdd.close();
    // After the close the result is -1, not the 0 of an unknown code, and the output is still
    // cleared, so a caller never goes on with an old phrase.
    std::string phrase = "before";
    EXPECT_EQ(bdd.getPaysDico("FR", phrase), -1) << "closed";
    EXPECT_EQ(phrase, "");
}

// The three blocks follow one chain, each taking its key from the answer before: country FR with
// language FR gives platform PF_FRANCE, PF_FRANCE gives application APV_FR, and APV_FR with
// vehicle ZK gives the code ZK-IMA.
TEST_F(EngineDatabaseTest, AssistancePlatformsAndVehicleCodes) {
    {
        // Country and language must match as a pair: FR with GB finds nothing, although each of
        // them occurs in another pair that does.
        const struct {
            const char *pays, *langue;
            int result;
            const char* plateforme;
        } cases[] = {
            {"FR", "FR", 1, "PF_FRANCE"}, {"BE", "FR", 1, "PF_FRANCE"}, {"GB", "GB", 1, "PF_EUROPE"},
            {"FR", "GB", 0, ""},          {"fr", "fr", 0, ""},          {"", "", 0, ""},
            {"FR' OR '1'='1", "FR", 0, ""},
        };
        BdD_PaysPlt bdd;
        ASSERT_EQ(bdd.open(""), 1);
        for (const auto& c : cases) {
            std::string pf = "before";
            EXPECT_EQ(bdd.getNomPf(c.pays, c.langue, pf), c.result) << c.pays << "/" << c.langue;
            EXPECT_EQ(pf, c.plateforme) << c.pays << "/" << c.langue;
        }
    }
    {
        BdD_PlateFrm bdd;
        std::string appli = "x", mail = "x", copie = "x";
        EXPECT_EQ(bdd.getPfInfo("PF_FRANCE", appli, mail, copie), -1) << "not open";
        // Joining the three outputs checks in one step that all are empty; one "x" left over would
        // show.
        EXPECT_EQ(appli + mail + copie, "");
        ASSERT_EQ(bdd.open(""), 1);
        EXPECT_EQ(bdd.getPfInfo("PF_FRANCE", appli, mail, copie), 1);
        EXPECT_EQ(appli, "APV_FR");
        EXPECT_EQ(mail, "assistance@demo.invalid");
        EXPECT_EQ(copie, "copie.assistance@demo.invalid");
        // A platform without a second address leaves it empty.
        EXPECT_EQ(bdd.getPfInfo("PF_EUROPE", appli, mail, copie), 1);
        EXPECT_EQ(appli, "APV_EU");
        EXPECT_EQ(copie, "");
        EXPECT_EQ(bdd.getPfInfo("NOWHERE", appli, mail, copie), 0);
        // Application and mail still hold the values of PF_EUROPE from the call before, so this
        // shows that a platform not found clears them.
        EXPECT_EQ(appli + mail + copie, "");
    }
    {
        // The code belongs to the pair of application and vehicle type: ZKU has one under APV_FR
        // and none under APV_EU, and there is no fallback from one application to the other.
        const struct {
            const char *appli, *type;
            int result;
            const char* code;
        } cases[] = {
            {"APV_FR", "ZK", 1, "ZK-IMA"}, {"APV_FR", "ZKU", 1, "ZKU-IMA"}, {"APV_EU", "ZK", 1, "ZK-EU"},
            {"APV_EU", "ZKU", 0, ""},      {"APV_FR", "", 0, ""},          {"APV_FR", "ZK' OR '1'='1", 0, ""},
        };
        BdD_CodeIma bdd;
        ASSERT_EQ(bdd.open(""), 1);
        for (const auto& c : cases) {
            std::string code = "before";
            EXPECT_EQ(bdd.getCodeVehicule(c.appli, c.type, code), c.result) << c.appli << "/" << c.type;
            EXPECT_EQ(code, c.code) << c.appli << "/" << c.type;
        }
    }
}

// One object can be opened several times, and the last open decides its state: a failed one leaves
// it closed, with lookups answering -1, and a later good one makes it usable again.
TEST_F(EngineDatabaseTest, OpensByNameAndClosesAgain) {
    BdD_Famille bdd;
    EXPECT_EQ(bdd.open("BASES\\RUNKITDB.FDB"), 1);
    EXPECT_EQ(bdd.open("BASES\\NOWHERE.FDB"), 0); // the first one is closed by the second open
    std::string libelle;
    EXPECT_EQ(bdd.getLibelleFamille("INJ", libelle, ""), -1);
    EXPECT_EQ(bdd.open(""), 1);
    EXPECT_EQ(bdd.getLibelleFamille("INJ", libelle, ""), 1);
    bdd.close();
    // A second close in a row must do no harm, and lookups after it still answer -1.
    bdd.close();
    EXPECT_EQ(bdd.getLibelleFamille("INJ", libelle, ""), -1);
}

TEST_F(EngineDatabaseTest, AMissingDatabaseDoesNotOpen) {
    // This replaces the setup written by SetUp, so the installed demo databases are no longer
    // where open("") looks.
    inst.WriteSetup("PathBdDMoteur=C:\\NOWHERE\\BaseMotr\n");
    BdD_Famille bdd;
    EXPECT_EQ(bdd.open(""), 0);
    std::string libelle = "before";
    // Only success is ruled out; the exact failure code after a failed open is left free here.
    EXPECT_NE(bdd.getLibelleFamille("INJ", libelle, ""), 1);
    EXPECT_EQ(libelle, "");
    // The debug log has to name the file that could not be opened, since the result code 0 does
    // not say which one it was.
    EXPECT_NE(inst.Debug().find("RUNKITDB.FDB"), std::string::npos) << inst.Debug();
    // A failed open must not create the database. Drive C: of the setup path is the folder "C"
    // under the installation root.
    EXPECT_FALSE(inst.Exists("C/NOWHERE/BaseMotr/RUNKITDB.FDB"));
}

} // namespace

namespace {

// The serial number picks the internal name within one commercial type: DEMO FOURGON is ZK at
// 19999 and ZKU from 20000, so the two cases pin both sides of the limit. A negative number
// belongs to no range and gives 0.
TEST_F(EngineDatabaseTest, InternalNameBySerialNumber) {
    struct Case {
        const char* type;
        int serie;
        int result;
        const char* nom;
    } cases[] = {
        {"DEMO BERLINE", 0, 1, "ZK"},
        {"DEMO FOURGON", 19999, 1, "ZK"},
        {"DEMO FOURGON", 20000, 1, "ZKU"},
        {"DEMO FOURGON", -1, 0, ""},
        {"INCONNU", 5, 0, ""},
        {"demo berline", 5, 0, ""},
        {"DEMO BERLINE' OR '1'='1", 5, 0, ""},
    };
    BdD_IntName bdd;
    std::string nom = "before";
    EXPECT_EQ(bdd.getNomInterneViaDAM("DEMO BERLINE", 0, nom), -1); // not open
    EXPECT_EQ(nom, "");
    ASSERT_EQ(bdd.open(""), 1);
    for (const Case& c : cases) {
        nom = "before";
        EXPECT_EQ(bdd.getNomInterneViaDAM(c.type, c.serie, nom), c.result) << c.type << " " << c.serie;
        EXPECT_EQ(nom, c.nom) << c.type << " " << c.serie;
    }
    bdd.close();
}

} // namespace

namespace {

// Two questions are put to the same vehicle name, one for the ECU and one for the vehicle, and
// their answers can differ: ZKU gives 1 for the first and 0 for the second.
TEST_F(EngineDatabaseTest, CompleteFaultReadingCompatibility) {
    struct Case {
        const char* nom;
        int result;
        int ecu;
        int veh;
    } cases[] = {
        {"ZK", 1, 1, 1}, {"ZKU", 1, 1, 0}, {"zk", 0, 0, 0}, {"", 0, 0, 0}, {"ZK' OR '1'='1", 0, 0, 0},
    };
    BdD_LectDefCompatibility bdd;
    // 7 is neither of the flag values 0 and 1, so an output that was not written stands out.
    int compatible = 7;
    EXPECT_EQ(bdd.isNewLectDefEcuCompatible("ZK", compatible), -1); // not open
    EXPECT_EQ(compatible, 0);
    ASSERT_EQ(bdd.open(""), 1);
    for (const Case& c : cases) {
        compatible = 7;
        EXPECT_EQ(bdd.isNewLectDefEcuCompatible(c.nom, compatible), c.result) << c.nom;
        // The flag is 0 both for a known but incompatible name and for an unknown one; only the
        // result code separates them.
        EXPECT_EQ(compatible, c.ecu) << c.nom;
        compatible = 7;
        EXPECT_EQ(bdd.isNewLectDefVehCompatible(c.nom, compatible), c.result) << c.nom;
        EXPECT_EQ(compatible, c.veh) << c.nom;
    }
    bdd.close();
}

} // namespace

// The table is asked through two overloads, by text code and by number, and both give the text
// with its leading space as stored.
TEST_F(EngineDatabaseTest, ServerErrorTextsByCodeAndByNumber) {
    BdD_Stcapi table;
    std::string text = "old";
    // This class answers 0 when it is not open, where the other classes with a text output answer
    // -1.
    EXPECT_EQ(table.getPhraseCodeErreur("MSE001", text), 0) << "not open";
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(table.open(""), 1);
    EXPECT_EQ(table.getPhraseCodeErreur("MSE002", text), 1);
    EXPECT_EQ(text, " Véhicule inconnu du serveur");
    EXPECT_EQ(table.getPhraseCodeErreur("MSE999", text), 0);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(table.getPhraseCodeErreur("' OR '1'='1", text), 0) << "the code is bound, never part of the query";
    EXPECT_EQ(table.getPhraseCodeErreur(3, text), 1);
    EXPECT_EQ(text, " Enregistrement refusé par le serveur");
    // Number 2 finds nothing although code MSE002 exists, so the number is a key of its own and
    // not the digits of the code.
    EXPECT_EQ(table.getPhraseCodeErreur(2, text), 0);
    table.close();
}
