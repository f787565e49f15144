// The context page of a phase-2 fault-journal entry: every associated value decoded, the rows in
// their display order, and the page's keys.
#include "screens/JddContextes.h"

#include "forms/t2kwindow.h"
#include "measure/TFenetreBis.h"
#include "phrases/phrases.h"
#include "support/screen.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace {

// Every phrase the page uses reads "p<number>" (capitalised "P<number>" without stars); the
// phrases that take a text in a star hold one or two.
std::string Dictionnaire() {
    // In "q*r*", the expected "qrp105980" shows the first star left empty and the second replaced
    // by p105980.
    std::string d = "19044\t* / *\n49323\tcourant *\n123085\tq*r*\n";
    for (long n :
         {473L,    1047L,   4460L,   4525L,   4545L,   9077L,   12694L,  14053L,  16699L,  24901L,  25559L,  34627L,
          36051L,  36366L,  37914L,  41944L,  45057L,  54122L,  62886L,  63485L,  87428L,  90836L,  92377L,  92378L,
          93098L,  93099L,  103111L, 105002L, 105980L, 106941L, 108239L, 108851L, 109047L, 109048L, 109744L, 111783L,
          120223L, 120427L, 122402L, 122403L, 122415L, 122416L, 122417L, 122418L, 122419L, 124246L, 125080L, 126999L,
          141435L, 141436L, 141437L, 141438L, 141439L, 141440L, 141441L, 141442L, 141443L, 141445L, 141446L, 141447L,
          141448L, 141449L, 141463L, 141464L, 141465L, 141466L, 141468L, 141469L, 147898L, 147901L, 147925L})
        d += std::to_string(n) + "\tp" + std::to_string(n) + "\n";
    return d;
}

// Fills m_valeur from index 0, so a multi-byte number is given low byte first. The list must not
// be longer than the array, as the index is not checked.
JDD_VarAss Va(uint8_t type, std::initializer_list<uint8_t> octets) {
    JDD_VarAss va;
    va.m_type = type;
    size_t i = 0;
    for (uint8_t o : octets)
        va.m_valeur[i++] = o;
    return va;
}
JDD_VarAss VaReel(uint8_t type, float f) {
    JDD_VarAss va;
    va.m_type = type;
    std::memcpy(va.m_valeur.data(), &f, 4);
    return va;
}

JDD_Defaut Defaut(std::initializer_list<JDD_VarAss> vas) {
    JDD_Defaut d;
    std::strcpy(d.m_codedef, "C123");
    d.m_textes = "INJ\tCapteur de régime";
    d.m_apparition = 1;
    d.m_kmapparition = 45210;
    // m_nbva serves as both write index and final count, so it has to start at zero in a new
    // JDD_Defaut.
    for (const JDD_VarAss& va : vas)
        d.m_tVarAss[d.m_nbva++] = va;
    return d;
}

class JddContextesTest : public ScreenTest {
protected:
    void SetUp() override { inst.WriteFile("DICO/THESAUFR.DBZ", Dictionnaire()); }

    // The shown rows as "title=value unit".
    static std::vector<std::string> Affichees(const JDD_Defaut& d) {
        std::vector<std::string> textes;
        for (const LigneContexteJDD& l : LignesAffichees(LignesContexteJDDPhase2(d)))
            textes.push_back(l.titre + "=" + l.valeur + (l.unite.empty() ? "" : " " + l.unite));
        return textes;
    }
};

TEST_F(JddContextesTest, EveryTypeAndFieldIsWrittenByItsRule) {
    struct Cas {
        JDD_VarAss va;
        int sousIndex;
        const char* texte;
    };
    // Packed types are cut into bit fields picked by sousIndex. Type 14, field 2 reads bits 2 to
    // 5: 0x0C gives 3 and "D", 0x1C gives 7 and "1", 0x2C gives 11 and "---". A code without a
    // meaning yields "---", whereas a field or type that has no text yields an empty string. Type
    // 8 is low byte first: 0x02 + 0x01 * 256 = 258.
    const Cas cas[] = {
        {VaReel(1, 12.5f), 0, "12.50"},
        {VaReel(3, 255.0f), 0, "255.00"},
        {VaReel(4, 90.5f), 0, "90.50"},
        {VaReel(5, -4.25f), 0, "-4.25"},
        {Va(2, {41}), 0, "41"},
        {Va(6, {130}), 0, "130"},
        {Va(7, {3}), 0, "3"},
        {Va(8, {0x02, 0x01}), 0, "258"},
        {Va(8, {0xFF, 0xFF}), 0, "65535"},
        {Va(9, {200}), 0, "200"},
        {Va(10, {7}), 0, "7"},
        {Va(11, {12}), 0, "p141463"},
        {Va(11, {13}), 0, "---"},
        {Va(11, {0x10}), 1, "p14053"},
        {Va(11, {0x20}), 1, "p473"},
        {Va(11, {0x30}), 1, "---"},
        {Va(11, {0x40}), 2, "p473"},
        {Va(11, {0x00}), 2, "p14053"},
        {Va(11, {0xFF}), 3, ""},
        {Va(13, {0x01}), 0, "p93098"},
        {Va(13, {0x00}), 0, "p93099"},
        {Va(13, {0x02}), 1, "p93098"},
        {Va(13, {0x08}), 2, "p141464"},
        {Va(13, {0x14}), 2, "---"},
        {Va(13, {0x40}), 3, "p141466"},
        {Va(13, {0x60}), 3, "p108851"},
        {Va(14, {0x01}), 0, "p473"},
        {Va(14, {0x02}), 1, "p92378"},
        {Va(14, {0x00}), 1, "p92377"},
        {Va(14, {0x0C}), 2, "D"},
        {Va(14, {0x1C}), 2, "1"},
        {Va(14, {0x2C}), 2, "---"},
        {Va(14, {0x28}), 2, "p41944"},
        {Va(14, {0x30}), 2, "6"},
        {Va(14, {0x3C}), 2, "p36051 p106941 / p37914"},
        {Va(14, {0x40}), 3, "p62886 / p111783"},
        {Va(14, {0x00}), 3, "p126999 / qrp105980"},
        {Va(14, {0x00}), 4, ""},
        {Va(15, {0x02}), 0, "p147925"},
        {Va(15, {0x04}), 0, "p147901"},
        {Va(15, {0x06}), 0, "---"},
        {Va(15, {0x02}), 1, ""},
        {Va(17, {200}), 0, "1.000"},
        {Va(17, {253}), 0, "p141468 / p141469"},
        {Va(17, {254}), 0, "courant 1A"},
        {Va(17, {255}), 0, "---"},
        {Va(0, {1}), 0, ""},
        {Va(12, {1}), 0, ""},
        {Va(16, {1}), 0, ""},
        {Va(18, {1}), 0, ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FormaterVAPhase2(c.va, c.sousIndex), c.texte)
            << "type " << int(c.va.m_type) << " byte " << int(c.va.m_valeur[0]) << " field " << c.sousIndex;
}

TEST_F(JddContextesTest, TheVehicleStateByteGivesFiveRowsInDisplayOrder) {
    EXPECT_EQ(Affichees(Defaut({})), (std::vector<std::string>{"P54122=45210 P24901"}));
    EXPECT_EQ(Affichees(Defaut({Va(2, {0x29})})),
              (std::vector<std::string>{"P54122=45210 P24901", "P122418=p25559", "P105002=p14053", "P122419=p108239",
                                        "P87428=p473", "P120223=p14053"}));
}

TEST_F(JddContextesTest, RowsFollowTheirTypesRules) {
    // Values are stored in the type order 4, 3, 7, 6 and come out as 4, 3, 6, 7, so the rows
    // follow the display rank and not the storage. 255 in types 4 and 6 reads as unknown, with no
    // unit beside it; 0 in type 7 becomes a phrase, not a number.
    EXPECT_EQ(Affichees(Defaut({VaReel(4, 255.0f), VaReel(3, 90.5f), Va(7, {0}), Va(6, {255})})),
              (std::vector<std::string>{"P54122=45210 P24901", "P12694=---", "P45057=90.50 P9077", "P4545=---",
                                        "P122416=P122417"}));
    // The type 8 value comes last in storage yet takes the first place after the mileage. Its
    // bytes give 0xE8 + 0x03 * 256 = 232 + 768 = 1000.
    EXPECT_EQ(Affichees(Defaut({Va(7, {3}), Va(17, {200}), Va(8, {0xE8, 0x03})}))[1], "P34627=1000 P4460");
    EXPECT_EQ(Affichees(Defaut({Va(7, {3})}))[1], "P122416=3");
    EXPECT_EQ(Affichees(Defaut({Va(17, {253})}))[1], "p141449=p141468 / p141469");
    EXPECT_EQ(Affichees(Defaut({Va(17, {254})}))[1], "p141449=courant 1A");
    EXPECT_EQ(Affichees(Defaut({Va(17, {255})}))[1], "p141449=--- A");
    // Two values of one rank are both shown, in row order; a value not shown keeps its row.
    EXPECT_EQ(Affichees(Defaut({Va(9, {5}), Va(13, {0x01})})),
              (std::vector<std::string>{"P54122=45210 P24901", "p141435=5", "p141440=p93098", "p141441=p93099",
                                        "p141442=p108239", "p141443=p108239"}));
    // Uses the unfiltered list: the type 12 value stays at index 1 with rank 0 and no title, which
    // puts the type 1 value at index 2.
    const std::vector<LigneContexteJDD> lignes = LignesContexteJDDPhase2(Defaut({Va(12, {1}), VaReel(1, 12.5f)}));
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[1].rang, 0);
    EXPECT_EQ(lignes[1].titre, "");
    EXPECT_EQ(lignes[2].titre, "P4525");
    EXPECT_EQ(lignes[2].unite, "V");
}

TEST_F(JddContextesTest, SixVehicleStatesAndMoreThanEightValuesLoseNothingAndReadNoFurther) {
    JDD_Defaut d = Defaut({Va(2, {1}), Va(2, {2}), Va(2, {4}), Va(2, {8}), Va(2, {16}), Va(2, {32})});
    EXPECT_EQ(LignesAffichees(LignesContexteJDDPhase2(d)).size(), 31u);
    // A count of 200 must be cut to the eight stored values: the six vehicle states give 30 rows,
    // the two untouched values one row each and the mileage one, 33 in total.
    d.m_nbva = 200;
    EXPECT_EQ(LignesContexteJDDPhase2(d).size(), 1u + 6 * 5 + 2);
}

TEST_F(JddContextesTest, ThePageTellsWhetherItWasLeftWithF7) {
    JDD_Data journal;
    journal.m_pDefauts.push_back(Defaut({Va(2, {0x29})}));
    journal.m_pDefauts[0].m_typedefaut = 1;
    // The first digit C is 1100 in binary: its two high bits 11 select the letter U and its two
    // low bits 00 the digit 0, so C123 reads as U0123.
    std::strcpy(journal.m_pDefauts[0].m_codedef, "C123");
    journal.m_pDefauts[0].m_apparition = 0;
    journal.m_nbdefauts = 1;

    std::string entete;
    size_t lignes = 0;
    // Queued before the call because AfficherContextesJDDPhase2 does not return until the page
    // closes. The lambda copies what it needs while the page exists, and the checks run
    // afterwards.
    WhenOnTop<TFenetreBis>([&](TFenetreBis& f) {
        lignes = f.getEcranParam().getParams().size();
        entete = ScreenText();
    });
    PressWhenOnTop<TFenetreBis>(VK_RETURN);
    EXPECT_EQ(AfficherContextesJDDPhase2(journal, 0, "Journal", "Aide"), 0);
    EXPECT_EQ(lignes, 6u);
    EXPECT_NE(entete.find("P122403"), std::string::npos) << entete;
    EXPECT_NE(entete.find("U0123"), std::string::npos) << entete; // the OBD letter form

    PressWhenOnTop<TFenetreBis>(VK_F1);
    EXPECT_EQ(AfficherContextesJDDPhase2(journal, 0, "Journal", ""), 0);
    // F7 brings up a box that F3 confirms, hence two steps; the call then returns 1, where Return
    // and F1 gave 0.
    PressWhenOnTop<TFenetreBis>(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(AfficherContextesJDDPhase2(journal, 0, "Journal", ""), 1);
    // Index 1 is past the single event. No key is queued for this call, so it has to return
    // without opening a page.
    EXPECT_EQ(AfficherContextesJDDPhase2(journal, 1, "Journal", ""), 0) << "no such event";
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(JddContextesTest, AUnitTakesTheValueAtItsStarOrBesideIt) {
    std::string valeur = "45210";
    // A star marks the place of the value; without one, the unit is added after a space. The
    // string is changed in place.
    AjouterUnite(valeur, "* km");
    EXPECT_EQ(valeur, "45210 km");
    valeur = "12";
    AjouterUnite(valeur, "tr/min");
    EXPECT_EQ(valeur, "12 tr/min");
    // In Arabic the unit goes before the value. The language belongs to a global object, so it is
    // put back before the test ends.
    LEXA_GlobalExternalData::gObj()->setLangue("AR");
    valeur = "12";
    AjouterUnite(valeur, "km");
    LEXA_GlobalExternalData::gObj()->setLangue("FR");
    EXPECT_EQ(valeur, "km 12");
}

// Type numbers differ here from those of FormaterVAPhase2: type 1 is a single byte here and a
// float there. The trailing 1s in the first two values would change the result if too many bytes
// were read.
TEST_F(JddContextesTest, TypedValuesAreReadInTheWidthOfTheirType) {
    EXPECT_EQ(FormatTypedValue(Va(1, {200, 1, 1, 1})), "200");
    EXPECT_EQ(FormatTypedValue(Va(2, {0x10, 0x27, 1, 1})), "10000");
    EXPECT_EQ(FormatTypedValue(Va(3, {0xFF, 0xFF, 0xFF, 0xFF})), "4294967295");
    EXPECT_EQ(FormatTypedValue(VaReel(4, 13.5f)), "13.500000");
    EXPECT_EQ(FormatTypedValue(Va(5, {1})), "");
}

} // namespace
