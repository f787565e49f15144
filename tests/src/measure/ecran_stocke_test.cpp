// The stored parameter-screen files: the three kinds written by a save, the readers, and a save
// that cannot be written.
#include "measure/TEcranParam.h"

#include "runtime/paths.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Cuts the content at each CR LF and leaves the terminators out, so empty content gives an empty
// vector. A tail with no CR LF after it fails the test and is not returned, and a lone line feed
// would stay inside its line.
std::vector<std::string> LignesCRLF(const std::string& contenu) {
    std::vector<std::string> lignes;
    size_t debut = 0;
    while (debut < contenu.size()) {
        size_t fin = contenu.find("\r\n", debut);
        EXPECT_NE(fin, std::string::npos) << "every line ends with CR LF";
        if (fin == std::string::npos) break;
        lignes.push_back(contenu.substr(debut, fin - debut));
        debut = fin + 2;
    }
    return lignes;
}

// The second value holds a line feed on purpose: the simple files must write it on one line, and
// the whole export must give it back unchanged. The numbers 12 and 13 show up in the file linked
// to the database.
TTabParamIHM Deux() {
    TTabParamIHM t(2);
    t[0].m_strLibelle = "Régime moteur";
    t[0].m_strCodeLibelle = "@TRégime moteur";
    t[0].m_strValeur = "850";
    t[0].m_strIdentifiant = "REGIME";
    t[0].m_iNumBd = 12;
    t[1].m_strLibelle = "Etat";
    t[1].m_strCodeLibelle = "@TEtat";
    t[1].m_strValeur = "ouvert\nbloqué";
    t[1].m_strIdentifiant = "ETAT";
    t[1].m_iNumBd = 13;
    return t;
}

class EcranStockeTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteFile("BASES/lisezmoi.txt", ""); }
    // The ASSERT leaves this helper alone, not the test that called it: after a failed save the
    // test still goes on to its own reads.
    void Sauve(int simple, const TTabParamIHM& lignes = Deux()) {
        TEcranParam e("Mesures", "Moteur NRC16");
        e.initParametres(lignes);
        e.setTitre("Moteur", 340, "@P900-THESAU");
        e.setSimpleStockage(simple);
        ASSERT_EQ(e.SauveEcranMPMSurFichier("BASES\\mesupara.mt1", "BASES\\mesupara.pt1"), 1);
    }
};

TEST_F(EcranStockeTest, SimpleStorageWritesEightLinesAndTwoValues) {
    Sauve(1);
    EXPECT_EQ(LignesCRLF(inst.ReadFile("BASES/mesupara.mt1")),
              (std::vector<std::string>{"0 #Moteur", "1 #2", "2 #Régime moteur", "3 #Etat", "997 #1", "998 #Mesures",
                                        "999 #Moteur NRC16", "SimpleStockage"}));
    // A value has the same number as its label in the other file. The line feed of the second
    // value is written as the text <CRLF>, since a real line end would split the row in two.
    EXPECT_EQ(LignesCRLF(inst.ReadFile("BASES/mesupara.pt1")),
              (std::vector<std::string>{"2 #850", "3 #ouvert<CRLF>bloqué"}));
    EXPECT_FALSE(inst.Exists("BASES/mesupara.mt1.tmp"));
}

TEST_F(EcranStockeTest, WithoutVersionSetTheScreenIsStoredLinkedToTheDatabase) {
    Sauve(0);
    EXPECT_EQ(LignesCRLF(inst.ReadFile("BASES/mesupara.mt1")),
              (std::vector<std::string>{"0 #340", "1 #2", "2 #REGIME #12", "3 #ETAT #13", "997 #1", "998 #Mesures",
                                        "999 #Moteur NRC16"}));
    EXPECT_TRUE(inst.Exists("BASES/mesupara.pt1"));
    EXPECT_EQ(TypeStockageEcran(inst.ReadFile("BASES/mesupara.mt1")), 0);
}

TEST_F(EcranStockeTest, AnotherVersionStoresWholeExportLinesAndReadsThemBack) {
    // The version must be in the setup before the save, because the same Sauve(0) writes the
    // linked kind without it. It is set with a final backslash and stored without one.
    inst.WriteSetup("MEMO_MPM=v1.2\\");
    Sauve(0);
    std::string contenu = inst.ReadFile("BASES/mesupara.mt1");
    std::vector<std::string> lignes = LignesCRLF(contenu);
    ASSERT_EQ(lignes.size(), 10u);
    EXPECT_EQ(lignes[2], "2 #v1.2");
    EXPECT_EQ(lignes[3], "3 #@P900-THESAU");
    // rfind with position 0 can match at the start alone, so this compares the beginning of the
    // row.
    EXPECT_EQ(lignes[4].rfind("#$#0#$#Régime moteur#$#@TRégime moteur#$#", 0), 0u) << lignes[4];
    EXPECT_EQ(lignes.back(), "NoDbLinkStockage");
    EXPECT_FALSE(inst.Exists("BASES/mesupara.pt1")) << "no data file";
    EXPECT_EQ(TypeStockageEcran(contenu), 2);

    std::istringstream in(contenu);
    std::string l;
    // The reader starts at the version line, so the title and count lines are skipped first; the
    // count goes in as the argument 2.
    std::getline(in, l);
    std::getline(in, l);
    TTabParamIHM lus;
    std::string titre = "avant";
    ASSERT_TRUE(LireEcranSansLienBase(in, lus, 2, titre));
    ASSERT_EQ(lus.size(), 2u);
    EXPECT_EQ(lus[0].m_strLibelle, "Régime moteur");
    EXPECT_EQ(lus[1].m_strValeur, "ouvert\nbloqué");
    EXPECT_EQ(lus[1].m_iNumBd, 13);

    // Read under another version: refused, nothing read.
    inst.WriteSetup("MEMO_MPM=v2.0");
    // A new stream is needed because the first one has been read. The content still says v1.2
    // while the setup now says v2.0.
    std::istringstream autre(contenu);
    std::getline(autre, l);
    std::getline(autre, l);
    TTabParamIHM rien;
    EXPECT_FALSE(LireEcranSansLienBase(autre, rien, 2, titre));
    EXPECT_TRUE(rien.empty());
}

TEST_F(EcranStockeTest, ReadersStopAtTheEndAndRefuseMalformedLines) {
    inst.WriteSetup("MEMO_MPM=v1.2\\");
    // Each text starts at the version line, where the reader takes over. The count of 1000000 with
    // no row behind it checks that the loop ends with the stream, not with the count. A count of 0
    // is a success, and the array is empty in all four cases.
    struct Case {
        std::string name;
        std::string reste; // after the "1 #" line
        int n;
        bool ok;
    } cases[] = {
        {"count beyond the end", "2 #v1.2\r\n3 #titre\r\n", 1000000, false},
        {"malformed line", "2 #v1.2\r\n3 #titre\r\n#$#1#$#2\r\n", 1, false},
        {"no version line", "", 1, false},
        {"no rows", "2 #v1.2\r\n3 #@TTitre\r\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.reste);
        TTabParamIHM lus;
        std::string titre;
        EXPECT_EQ(LireEcranSansLienBase(in, lus, c.n, titre), c.ok);
        EXPECT_TRUE(lus.empty());
    }
}

TEST_F(EcranStockeTest, ValueLinesAreTrimmedAndLinesWithoutMarkAreEmpty) {
    // The first # is the mark and later ones belong to the value, so "4 #a # b" gives "a # b". A
    // line without the mark is still consumed, and at the end of the stream the previous value is
    // cleared, not kept.
    std::istringstream in("2 #  850  \r\n3 sans marque\r\n4 #a # b\r\n");
    std::string v;
    LireValeurEcranStocke(in, v);
    EXPECT_EQ(v, "850");
    LireValeurEcranStocke(in, v);
    EXPECT_EQ(v, "");
    LireValeurEcranStocke(in, v);
    EXPECT_EQ(v, "a # b");
    LireValeurEcranStocke(in, v);
    EXPECT_EQ(v, "") << "end of the file";
}

TEST_F(EcranStockeTest, TheKindIsTheLastLineNotAWordInsideALabel) {
    EXPECT_EQ(TypeStockageEcran("0 #12\r\n1 #1\r\n2 #SimpleStockage #4\r\n997 #1\r\n998 #a\r\n999 #b\r\n"), 0);
    EXPECT_EQ(TypeStockageEcran("0 #x\r\n999 #NoDbLinkStockage\r\nSimpleStockage\r\n\r\n"), 1);
    EXPECT_EQ(TypeStockageEcran("0 #x\r\nNoDbLinkStockage"), 2);
}

TEST_F(EcranStockeTest, NoRowsAndFailedSaves) {
    Sauve(0, {});
    EXPECT_EQ(LignesCRLF(inst.ReadFile("BASES/mesupara.mt1"))[1], "1 #0");
    EXPECT_EQ(inst.ReadFile("BASES/mesupara.pt1"), "");

    TEcranParam e("Mesures", "Moteur");
    e.initParametres(Deux());
    e.setSimpleStockage(1);
    // The two files are kept together or not at all. Each call has one path in a directory that
    // does not exist, first for the data and then for the parameters, and neither the file whose
    // path was good nor its .tmp may remain.
    EXPECT_EQ(e.SauveEcranMPMSurFichier("BASES\\mesupara.mt2", "ABSENT\\mesupara.pt2"), 0);
    EXPECT_EQ(e.SauveEcranMPMSurFichier("ABSENT\\mesupara.mt2", "BASES\\mesupara.pt2"), 0);
    EXPECT_FALSE(inst.Exists("BASES/mesupara.mt2"));
    EXPECT_FALSE(inst.Exists("BASES/mesupara.pt2"));
    EXPECT_FALSE(inst.Exists("BASES/mesupara.pt2.tmp"));
}

TEST(EcranStockeDemo, TheDemoSavesScreensInTheSlotsBesideItsDatabases) {
    TestInstallation demo;
    demo.CopyDemo();
    InstallDemoDatabases(demo);
    EXPECT_EQ(LireVersionMemoMpm(), "v0.0");
    TEvVisuBufferTEP slots;
    int slot = 0;
    // The free slot is 1, and ChargerNomsSauveEcran turns it into the pair of names ending in mt1
    // and pt1. Those names are passed to the save as they come.
    ASSERT_EQ(slots.GetFirstFreeBuffer(slot), 1);
    EXPECT_EQ(slot, 1);
    std::string param, donnees;
    ASSERT_EQ(slots.ChargerNomsSauveEcran(param, donnees, slot), 1);
    TEcranParam e("Mesures", "Moteur");
    e.initParametres(Deux());
    ASSERT_EQ(e.SauveEcranMPMSurFichier(param.c_str(), donnees.c_str()), 1);
    EXPECT_TRUE(demo.Exists("BASES/mesupara.mt1"));
    EXPECT_TRUE(demo.Exists("BASES/mesupara.pt1"));
}

} // namespace
