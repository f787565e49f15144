/*
 * Runs trace writers against a file in the test installation and compares its bytes, then checks
 * the marker states that hold a switch-off and the reading of the version from VERSION.TXT.
 * Writing is switched on and off through static calls, so one call acts on every writer.
 */
#include "tree/Trace.h"

#include "base/ListString.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class TraceTest : public InstallationTest {
protected:
    // The switch outlives a test; left off, it would silence the writers of the next one.
    void TearDown() override { Trace::Reactiver(); }
};

TEST_F(TraceTest, WritersAppendInCallOrderWithCrLf) {
    Trace a("TRACE.TXT");
    Trace b("trace.txt"); // the same file, found without regard to case
    a.CleanFile();
    a.AddLigne("$FES$10$TL$V1.0");
    b.AddLigne("$PH$61112");
    ListRawStrings raw;
    raw.Add("$TL$ligne 1");
    raw.Add("$TL$ligne 2");
    a.AddListe(raw);
    // An empty list adds nothing, while the empty line after it still adds its own CRLF, hence the
    // doubled ending expected below.
    a.AddListe(ListRawStrings());
    a.AddLigne("");
    EXPECT_EQ(inst.ReadFile("TRACE.TXT"), "$FES$10$TL$V1.0\r\n$PH$61112\r\n$TL$ligne 1\r\n$TL$ligne 2\r\n\r\n");
    EXPECT_EQ(a.GetFileName(), "TRACE.TXT");
}

TEST_F(TraceTest, SwitchedOffWritesNothingButCleanFileStillEmpties) {
    Trace t("TRACE.TXT");
    t.AddLigne("avant");
    Trace::Desactiver();
    Trace::Desactiver();
    t.AddLigne("pendant");
    ListRawStrings raw;
    raw.Add("x");
    t.AddListe(raw);
    EXPECT_EQ(inst.ReadFile("TRACE.TXT"), "avant\r\n");
    t.CleanFile();
    EXPECT_EQ(inst.ReadFile("TRACE.TXT"), "");
    Trace::Reactiver(); // one call turns writing on again, whatever the count before
    t.AddLigne("après");
    EXPECT_EQ(inst.ReadFile("TRACE.TXT"), "après\r\n");
}

TEST_F(TraceTest, DestroyingAWriterKeepsTheLogAndAnUnwritableFileLosesOnlyItsLines) {
    {
        Trace t("TRACE.TXT");
        t.AddLigne("gardée");
    }
    EXPECT_EQ(inst.ReadFile("TRACE.TXT"), "gardée\r\n");
    // The folder does not exist, so both calls fail to open the file; they report it in the debug
    // output and the test simply goes on.
    Trace bad("absent\\TRACE.TXT");
    bad.AddLigne("perdue");
    bad.CleanFile();
    EXPECT_NE(inst.Debug().find(" PB FICHIER Add ligne \n "), std::string::npos);
    EXPECT_NE(inst.Debug().find(" PB FICHIER CleanFile \n "), std::string::npos);
}

TEST_F(TraceTest, MarkersHoldADebutWhileDeactivated) {
    struct Case {
        int desactiv, etat, afterFirst, afterSecond;
    } cases[] = {{0, 1, 1, 1}, {0, 2, 2, 2}, {1, 0, 0, 0}, {1, 1, 2, 2}};
    // With the flag set, state 1 moves to 2 and a second call leaves it there; state 0, or a
    // cleared flag, changes nothing.
    for (const Case& c : cases) {
        Marqueur_Trace m;
        m.m_bDesactiv = c.desactiv;
        m.m_nEtat = c.etat;
        m.DebutDesactiv();
        EXPECT_EQ(m.m_nEtat, c.afterFirst);
        m.DebutDesactiv();
        EXPECT_EQ(m.m_nEtat, c.afterSecond);
    }
    EXPECT_NE(inst.Debug().find("Avertissement : Multiples tags <desactiv>"), std::string::npos);
    Marqueur_Trace m;
    m.m_bDesactiv = 1;
    m.m_nEtat = 2;
    m.FinDesactiv();
    EXPECT_EQ(m.m_nEtat, 1);
    m.FinDesactiv();
    EXPECT_EQ(m.m_nEtat, 1);
}

TEST_F(TraceTest, VersionComesFromTheVersionFile) {
    EXPECT_EQ(GetVersionSoftVisu(), "");
    // The key is found on the second line, and the blanks around the value are dropped.
    inst.WriteFile("VERSION.TXT", "VAPPLI=2\r\nVSOFTVISU = 12.4.1 \r\n");
    EXPECT_EQ(GetVersionSoftVisu(), "12.4.1");
}

} // namespace
