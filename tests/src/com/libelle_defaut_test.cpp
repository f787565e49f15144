#include "cards/CodeDefault.h"
#include "com/LibelleDefaut.h"
#include "phrases/phrases.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

// A fault-reading menu: a block of three phrases, a phrase with a parameter, a block of a
// three-character code and one of the no-fault entry.
const char* const kMenu =
    "<!DOCTYPE arbdiag PUBLIC \"-//RZ2000//DTD ARBDIAG//FR\">\n"
    "<arbdiag numfich=menu0031>\n<cel>\n<result poslig=1 poscol=1>\n<exec>\n<lecturedef>\n"
    "<typelecturedef>ABSOLU</typelecturedef>\n"
    "<def typedef=\"21\" caract=\"A\">\n<par>\n"
    "<phrase code=101>\n</phrase>\n<phrase code=102>\n</phrase>\n<phrase code=103>\n</phrase>\n"
    "</par>\n</def>\n"
    "<def typedef=\"22\" caract=\"B\">\n<par>\n<phrase code=104>\n<param>12 V</param>\n</phrase>\n"
    "</par>\n</def>\n"
    "<def typedef=\"123\">\n<par>\n<phrase code=105>\n</phrase>\n</par>\n</def>\n"
    "<def typedef=\"00Z\">\n<par>\n<phrase code=106>\n</phrase>\n</par>\n</def>\n"
    "</lecturedef>\n</exec>\n</result>\n</cel>\n</arbdiag>\n";

CodeDefault Defaut(const std::string& methode, const std::string& caract, const std::string& pcode = "P0120") {
    CodeDefault d;
    d.SetValues(methode, caract, pcode, 0, 0, pcode, "", E_STATUT_INDEFINI);
    return d;
}

std::string Phrases(std::initializer_list<long> codes) {
    CSentenceExpander e;
    e.setTextFormat(2);
    size_t i = 0;
    for (long c : codes) {
        e.concatCode(c, "THESAU");
        e.concatFreeText(++i == codes.size() ? "." : ", ");
    }
    return e.getRawData();
}

class LibelleDefautTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteFile("DATA/MENU/00/menu0031.S", kMenu); }
    const std::string menu = "DATA\\MENU\\00\\menu0031.S";
};

TEST_F(LibelleDefautTest, StandardLabelsFromTheMenu) {
    Extraction_Standard s;
    CodeDefault trois = Defaut("21", "A");
    s.ExtraireLibelle(menu, trois);
    EXPECT_EQ(trois.Getlibelle(), Phrases({101, 102, 103}));
    EXPECT_EQ(trois.GetTypeLibelle(), LIBELLE_DEF_METHODE);
    EXPECT_EQ(trois.GetNonRepertorie(), 0);

    CodeDefault parametre = Defaut("22", "B");
    s.ExtraireLibelle(menu, parametre);
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(104, "THESAU");
    e.replaceStar("12 V");
    e.concatFreeText(".");
    EXPECT_EQ(parametre.Getlibelle(), e.getRawData());

    for (const std::string& chemin : {menu, std::string(), std::string("DATA\\MENU\\00\\absent.S")}) {
        CodeDefault absent = Defaut("23", "C");
        s.ExtraireLibelle(chemin, absent);
        EXPECT_EQ(absent.GetNonRepertorie(), 1) << chemin;
    }
}

TEST_F(LibelleDefautTest, CodesFromTheEcuAreQuotedInThePath) {
    Extraction_Standard s;
    // Pasted into the path, these would select the block of "21"/"A".
    for (const char* methode : {"21\" or \"1\"=\"1", "21' or '1'='1", "2\"1'", "x\" or @typedef=\"21"}) {
        CodeDefault d = Defaut(methode, "A");
        s.ExtraireLibelle(menu, d);
        EXPECT_EQ(d.GetNonRepertorie(), 1) << methode;
    }
    // A characterisation holding both quotes still finds nothing and breaks nothing.
    CodeDefault d = Defaut("21", "\"'");
    s.ExtraireLibelle(menu, d);
    EXPECT_EQ(d.GetNonRepertorie(), 1);
}

TEST_F(LibelleDefautTest, AbsoluteLabelsOfThePassengerCompartment) {
    Extraction_HabitacleCAN h;
    CodeDefault d = Defaut("12", "3", "A123");
    h.ExtraireLibelle(menu, d);
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(105, "THESAU");
    e.concatFreeText(".");
    e.concatCodeStarAndSymbol(58257, "", '.', "THESAU");
    e.concatCodeAndSymbol(106446, '.', "THESAU");
    EXPECT_EQ(d.Getlibelle(), e.getRawData());
    EXPECT_EQ(d.GetTypeLibelle(), LIBELLE_DEF_ABSOLU);

    // The no-fault entry: block "00Z" there or not, no label and unlisted.
    CodeDefault aucun = Defaut("00", "Z", "");
    h.ExtraireLibelle(menu, aucun);
    EXPECT_EQ(aucun.Getlibelle(), "");
    EXPECT_EQ(aucun.GetNonRepertorie(), 1);

    CodeDefault inconnu = Defaut("45", "6", "A456");
    h.ExtraireLibelle(menu, inconnu);
    EXPECT_EQ(inconnu.GetNonRepertorie(), 1);
}

TEST_F(LibelleDefautTest, TheMenuOfTheVehicleDecidesTheSource) {
    InstallDemoDatabases(inst);
    inst.WriteSetup(std::string(kDemoDatabaseSetup) + "PATH_MENU=DATA\\MENU\\\n");
    // The demo names menu0031 for ZK and NRC16.
    LibelleDefaut avecMenu("ZK", "NRC16", "UNDEFINED");
    EXPECT_EQ(avecMenu.isGPC(), 0);
    EXPECT_EQ(avecMenu.getMenu(), "DATA\\MENU\\00\\menu0031.S");
    CodeDefault d = Defaut("21", "A");
    avecMenu.getLibelle(COD_OBD, d, 12);
    EXPECT_EQ(d.Getlibelle(), Phrases({101, 102, 103}));
    // Reading type "ABSOLU" with codification 8: by the three-character code.
    CodeDefault h = Defaut("12", "3", "A123");
    avecMenu.getLibelle(COD_HABITACLE_CODEECU, h, 12);
    EXPECT_EQ(h.GetTypeLibelle(), LIBELLE_DEF_ABSOLU);
    EXPECT_EQ(h.Getlibelle().rfind(Phrases({105}), 0), 0u);

    // No menu for that ECU: the database labels, even for a fault the menu documents.
    LibelleDefaut sansMenu("ZK", "VM7", "UNDEFINED");
    EXPECT_EQ(sansMenu.isGPC(), 1);
    CodeDefault g = Defaut("21", "A");
    g.SetStatut(E_STATUT_FUGITIF);
    g.SetLocalisation(E_LOC_DISTANT);
    sansMenu.getLibelle(COD_OBD, g, 12);
    EXPECT_EQ(g.Getlibelle(), "@P82547-THESAU@T.@\\+@P950010-THESAU");

    // A menu that says so on its last line: the database labels.
    inst.WriteFile("DATA/MENU/00/menu0031.S", std::string(kMenu) + "<lecturedefGPC>");
    LibelleDefaut gpc("ZK", "NRC16", "UNDEFINED");
    EXPECT_EQ(gpc.isGPC(), 1);
    EXPECT_EQ(LibelleDefaut::getFullName("menu0099"), "");
}

} // namespace
