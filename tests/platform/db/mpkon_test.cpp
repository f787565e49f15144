/*
 * Checks the reading of KON texts at two levels. MpKon::Lire turns a text into ordered pairs of
 * identifier and value, and refuses the whole text when a section or line is malformed.
 * chargerParametres reads the file named beforehand with SetKonFilemane, then completes each pair
 * with the label, unit, help and limits found in the parameter database. On failure the caller's
 * list ends up empty.
 */
#include "db/MpKon.h"

#include "phrases/phrases.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entrees = std::vector<MpKon::Entree>;

TEST(MpKonTest, ReadsTheSectionsInOrderWithTheirValues) {
    struct Cas {
        const char* nom;
        const char* texte;
        bool lu;
        Entrees entrees;
    } cas[] = {
        {"CR LF, comments, blanks",
         "; en-tête\r\n\r\n[A]\r\nVALEUR=1\r\n# note\r\n[B]\r\n  VALEUR = deux mots  \r\n",
         true,
         {{"A", "1"}, {"B", "deux mots"}}},
        {"last line without its end", "[A]\nVALEUR=1", true, {{"A", "1"}}},
        {"an identifier twice", "[A]\nVALEUR=1\n[A]\nVALEUR=2\n", true, {{"A", "1"}, {"A", "2"}}},
        {"other keys ignored, the first value kept", "[A]\nUNITE=s\nvaleur=1\nVALEUR=2\n", true, {{"A", "1"}}},
        {"an empty value", "[ A ]\nVALEUR=\n", true, {{"A", ""}}},
        {"a section without value", "[A]\n[B]\nVALEUR=1\n", false, {}},
        {"the last section without value", "[A]\nVALEUR=1\n[B]\n", false, {}},
        {"a key before any section", "VALEUR=1\n[A]\nVALEUR=1\n", false, {}},
        {"a line that is no key", "[A]\nVALEUR=1\nbruit\n", false, {}},
        {"an empty identifier", "[ ]\nVALEUR=1\n", false, {}},
        {"an unclosed section", "[A\nVALEUR=1\n", false, {}},
        {"nothing", "", false, {}},
        {"comments only", "; rien\n", false, {}},
    };
    for (const Cas& c : cas) {
        Entrees lues;
        EXPECT_EQ(MpKon::Lire(c.texte, lues), c.lu) << c.nom;
        // After a refusal only the return value is checked; what Lire leaves in the list is not
        // part of this test.
        if (c.lu) {
            EXPECT_EQ(lues, c.entrees) << c.nom;
        }
    }
    // A NUL byte is a byte like another: it never ends the reading early.
    Entrees lues;
    // The length is given because a view built from the bare literal would stop at the NUL: 4
    // bytes for the section line, 8 for "VALEUR=x", then the NUL, "y" and the line feed make 15.
    EXPECT_TRUE(MpKon::Lire(std::string_view("[A]\nVALEUR=x\0y\n", 15), lues));
    ASSERT_EQ(lues.size(), 1u);
    EXPECT_EQ(lues[0].second, std::string("x\0y", 3));
}

class MpKonBaseTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup(kDemoDatabaseSetup);
        InstallDemoDatabases(inst);
    }
};

TEST_F(MpKonBaseTest, ParametersTakeTheirTextsFromTheParameterDatabase) {
    inst.WriteFile("DATA/KON/A.KON", "[ECLAIRAGE_ACCOMPAGNEMENT]\nVALEUR=1\n[DUREE_ACCOMPAGNEMENT]\nVALEUR=60\n"
                                     "[INCONNU_DE_LA_BASE]\nVALEUR=7\n[ALARME_VOLUMETRIQUE]\nVALEUR=5\n"
                                     "[ECLAIRAGE_ACCOMPAGNEMENT]\nVALEUR=0\n");
    MpKon kon;
    // The name is in lower case with backslashes while the file was written as DATA/KON/A.KON, so
    // the load must find it whatever the case and separator.
    kon.SetKonFilemane("data\\kon\\a.kon");
    ListeParametres liste;
    // This entry must disappear on loading: the file has five sections, and a list merely added to
    // would hold six.
    liste.Ajouter(TParam{});
    ASSERT_TRUE(kon.chargerParametres(liste));
    ASSERT_EQ(liste.Taille(), 5);
    // A discrete value reads as its interval's text, as the ECU's does.
    EXPECT_EQ(liste[0].m_strIdentifiant, "ECLAIRAGE_ACCOMPAGNEMENT");
    EXPECT_EQ(liste[0].m_strLibelle, "@P994000-THESAU");
    EXPECT_EQ(liste[0].m_strValeur, "@P994007-THESAU");
    // The repeated identifier keeps its own entry and value: 1 gave the text 994007 at index 0,
    // while 0 gives 994006 here.
    EXPECT_EQ(liste[4].m_strValeur, "@P994006-THESAU");
    EXPECT_EQ(liste[1].m_strUnite, "@P994002-THESAU");
    EXPECT_EQ(liste[1].m_strAide, "@P994010-THESAU");
    EXPECT_EQ(liste[1].m_strValeur, "60");
    // The value is held both as text and as a number, next to the numeric limit taken from the
    // database.
    EXPECT_FLOAT_EQ(liste[1].m_fValeur, 60.0f);
    EXPECT_FLOAT_EQ(liste[1].m_fMax, 240.0f);
    // A parameter of another screen; a value outside every interval stays as written.
    EXPECT_EQ(liste[3].m_strLibelle, "@P994004-THESAU");
    EXPECT_EQ(liste[3].m_strValeur, "5");
    // An identifier the database does not know shows itself.
    EXPECT_EQ(CSentenceExpander::Expand(liste[2].m_strLibelle), "INCONNU_DE_LA_BASE");
    EXPECT_EQ(liste[2].m_strValeur, "7");
}

TEST_F(MpKonBaseTest, UnreadableFilesLeaveTheListEmpty) {
    inst.WriteFile("DATA/KON/MAL.KON", "[A]\n");
    // Well formed apart from its size: the value alone fills kTailleMax, and the 12 bytes around
    // it take the file over the limit.
    inst.WriteFile("DATA/KON/GROS.KON", "[A]\nVALEUR=" + std::string(MpKon::kTailleMax, 'x') + "\n");
    for (const char* fichier :
         {"", "DATA\\KON\\ABSENT.KON", "DATA\\KON\\MAL.KON", "DATA\\KON\\GROS.KON", "DATA\\KON"}) {
        MpKon kon;
        kon.SetKonFilemane(fichier);
        ListeParametres liste;
        // The entry added beforehand shows that a failed load empties the list instead of leaving
        // it untouched.
        liste.Ajouter(TParam{});
        EXPECT_FALSE(kon.chargerParametres(liste)) << fichier;
        EXPECT_EQ(liste.Taille(), 0) << fichier;
    }
}

} // namespace
