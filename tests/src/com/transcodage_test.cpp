/*
 * Checks the conversion of ECU fault codes into P-codes, the choice of a fault's status and the
 * names of the codifications. The first two follow the same pattern: an object receives a
 * strategy, then its method hands the work to that strategy. Transcodeur_PCode needs its code and
 * strategy set before Transcoder() is called and its results read; ExtracteurStatutDef writes the
 * status into the CodeDefault it is given.
 */
#include "cards/CodeDefault.h"
#include "com/Transcodage.h"

#include <gtest/gtest.h>

namespace {

struct Resultat {
    std::string pcode;
    std::string undecored;
};

// A new Transcodeur_PCode for each call, so a rejected code cannot show the result of the one
// before.
Resultat Transcoder(StrategieDeTranscodage* strategie, const std::string& code) {
    Transcodeur_PCode t;
    t.setCodeECU(code);
    t.setStrategie(strategie);
    t.Transcoder();
    return {t.getPCode(), t.getUndecoredPCode()};
}

// The first hexadecimal digit holds two pairs of bits: the upper pair picks P, C, B or U, the
// lower one is the digit after it. 7 is 01 11, so 7FFF gives C3FFF; b is 10 11, so b0ff gives
// B30ff. The other three characters are copied with their case. G is no such digit and counts as
// 0; a length other than four gives empty results.
TEST(Transcodage, ObdNotationOfTheEcuCode) {
    struct Case {
        const char* code;
        const char* pcode;
        const char* undecored;
    } cases[] = {
        {"0123", "P0123", "0123"}, {"8123", "B0123", "8123"}, {"7FFF", "C3FFF", "7FFF"}, {"F000", "U3000", "F000"},
        {"G123", "P0123", "G123"}, {"4123", "C0123", "4123"}, {"C1A2", "U01A2", "C1A2"}, {"c1a2", "U01a2", "c1a2"},
        {"b0ff", "B30ff", "b0ff"}, {"123", "", ""},           {"12345", "", ""},
    };
    for (const Case& c : cases) {
        Resultat r = Transcoder(new TranscodageOBD, c.code);
        EXPECT_EQ(r.pcode, c.pcode) << c.code;
        EXPECT_EQ(r.undecored, c.undecored) << c.code;
    }
}

TEST(Transcodage, QlmAndPassengerCompartmentCopyTheCode) {
    for (const char* code : {"0123", "123", "12345", "G1"}) {
        for (int habitacle = 0; habitacle < 2; ++habitacle) {
            // One branch is cast to the base class because the two strategy types have no common
            // type of their own for the conditional.
            StrategieDeTranscodage* s =
                habitacle ? static_cast<StrategieDeTranscodage*>(new TranscodageHabitacle) : new TranscodageQLM;
            Resultat r = Transcoder(s, code);
            EXPECT_EQ(r.pcode, code);
            EXPECT_EQ(r.undecored, code);
        }
    }
}

TEST(Transcodage, AnUnusableCodeLeavesTheUndecoratedCodeAsItWas) {
    // Called directly so that both strings can hold something beforehand: the P-code is cleared,
    // the undecorated code is not touched.
    TranscodageOBD obd;
    std::string pcode = "X", undecored = "KEEP";
    obd.Transcoder("12", pcode, undecored);
    EXPECT_EQ(pcode, "");
    EXPECT_EQ(undecored, "KEEP");
}

CodeDefault Defaut(const std::string& methode, const std::string& caract, const std::string& libelle) {
    CodeDefault d;
    d.SetValues(methode, caract, "", 0, 0, "", libelle, E_STATUT_INDEFINI);
    return d;
}

TEST(ExtractionStatut, StatusRulesOfEachStrategy) {
    struct Case {
        const char* strategie;
        const char* methode;
        const char* caract;
        const char* libelle;
        // The status handed in by the caller. OBD_QLM_ECU takes it over as it is, except for the
        // fault 00/Z, which becomes permanent.
        int donne;
        int attendu;
    } cases[] = {
        {"OBD_QLM", "21", "A", "@P1234-THESAU@T.@P29498-THESAU@T, suite", 0, E_STATUT_FUGITIF},
        {"OBD_QLM", "21", "A", "@P82547-THESAU@T.@\\+@P1-THESAU", 1, E_STATUT_FUGITIF},
        {"OBD_QLM", "21", "A", "@P10069-THESAU", 1, E_STATUT_FUGITIF},
        {"OBD_QLM", "21", "A", "@P39490-THESAU", 1, E_STATUT_FUGITIF},
        {"OBD_QLM", "21", "A", "@P82546-THESAU@T.", 2, E_STATUT_PERMANENT},
        {"Adressable", "21", "A", "P29498-THESAU", 0, E_STATUT_FUGITIF},
        {"Adressable", "21", "A", "", 2, E_STATUT_PERMANENT},
        {"Habitacle", "21", "A", "@P29498-THESAU", 2, E_STATUT_PERMANENT},
        {"OBD_QLM_ECU", "21", "A", "", 2, 2},
        {"OBD_QLM_ECU", "21", "A", "", 0, 0},
        {"OBD_QLM_ECU", "00", "Z", "", 2, E_STATUT_PERMANENT},
    };
    for (const Case& c : cases) {
        // A new extractor for each case. A strategy name misspelt in the table would leave it
        // without a strategy, and the status would stay at E_STATUT_INDEFINI.
        ExtracteurStatutDef e;
        std::string s = c.strategie;
        if (s == "OBD_QLM") e.setStrategie(new Extraction_OBD_QLM);
        if (s == "Adressable") e.setStrategie(new Extraction_Adressable);
        if (s == "Habitacle") e.setStrategie(new Extraction_Habitacle);
        if (s == "OBD_QLM_ECU") e.setStrategie(new Extraction_OBD_QLM_ECU);
        CodeDefault d = Defaut(c.methode, c.caract, c.libelle);
        e.ExtraireStatut(d, c.donne);
        EXPECT_EQ(d.Getstatut(), c.attendu) << c.strategie << " " << c.libelle;
    }
}

TEST(ExtractionStatut, NoStrategyLeavesTheStatus) {
    ExtracteurStatutDef e;
    CodeDefault d = Defaut("21", "A", "");
    // Differs from the 1 passed below, so an overwritten status would be noticed.
    d.SetStatut(2);
    e.ExtraireStatut(d, 1);
    EXPECT_EQ(d.Getstatut(), 2);
}

TEST(Codification, NamesOfTheCodifications) {
    EXPECT_EQ(getNomTypeCodifDef(COD_INDEFINI), "COD_INDEFINI");
    EXPECT_EQ(getNomTypeCodifDef(COD_QLM_CODEECU), "COD_QLM_CODEECU");
    // A number without a name gives a fixed text rather than an empty one.
    EXPECT_EQ(getNomTypeCodifDef(9), "CODIFICATION INCONNUE");
}

} // namespace
