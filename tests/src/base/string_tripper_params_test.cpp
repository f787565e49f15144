/*
 * Checks the attribute reader behind pStringTripperParams: the table rows pair a tag line with the
 * value, result code or error flag expected from it. The plain TEST cases need nothing but the
 * line itself, while those on StringTripperParamsFileTest first lay down setup and data files,
 * because image paths and family labels depend on them. Many outputs are filled with a marker such
 * as "old" or 9 before the call, so that an output left alone can be told from one that was
 * emptied or set to zero.
 */
#include "base/StringTripperParams.h"

#include "base/Codification.h"
#include "runtime/text.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Goes through the global pointer at every call, so the object must exist before the first case
// runs.
StringTripperParams& P() { return *pStringTripperParams; }

// Turns a returned position into "column,line" text and deletes it. The reader hands over a heap
// object, so a result may be passed here once and not used again. The column comes first even when
// the tag names the line first: poslig=3 poscol=12 gives "12,3".
std::string Position(const CellPosition* p) {
    std::unique_ptr<const CellPosition> owned(p);
    return p ? std::to_string(p->column) + "," + std::to_string(p->line) : "null";
}

// A position needs both poslig and poscol, in either order; with one of them missing the result is
// null. Digits are read as far as they go, so "+7x" is 7, and a number too large for an int stops
// at 2147483647.
TEST(StringTripperParamsTest, ReadsCellPositionsAndDestinations) {
    struct Case {
        const char* line;
        const char* position;
    } cases[] = {
        {"<act poslig= 3 poscol=12>", "12,3"},
        {"<act poscol=12 poslig=3 >", "12,3"},
        {"<act poslig=-2 poscol=+7x>", "7,-2"},
        {"<act poslig=3>", "null"},           // no column
        {"<act poscol=1 poslig=>", "null"},   // an empty value
        {"<act poslig= poscol=1>", "1,0"},    // blanks are skipped: the next word is read
        {"<act poslig=3 poscol=12", "null"},  // the value runs to the end of the line
        {"poslig=3 poscol=1>", "null"},       // a name at the very start counts as absent
        {"<act poslig3 poscol=1>", "1,1"},    // the "=" that follows poslig is poscol's
        {"<act poslig=abc poscol=1>", "1,0"}, // no digits read as 0
        {"<act poslig=99999999999 poscol=1>", "1,2147483647"},
        {"", "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Position(P().GetPosition(c.line)), c.position) << c.line;
    // A null line is accepted and gives no position.
    EXPECT_EQ(Position(P().GetPosition(nullptr)), "null");

    // Six different numbers, so that a value taken from the wrong pair shows. destl and destc
    // serve GetDestination, destouil and destouic the answer YES, destnonl and destnonc the answer
    // NO. Each pair stands line first in the tag and comes out column first, so 3 and 4 give
    // "4,3".
    const char* test = "<test destl=1 destc=2 destouil=3 destouic=4 destnonl=5 destnonc=6>";
    EXPECT_EQ(Position(P().GetDestination(test)), "2,1");
    EXPECT_EQ(Position(P().GetDestinationOuiNon(test, "YES")), "4,3");
    EXPECT_EQ(Position(P().GetDestinationOuiNon(test, "NO")), "6,5");
    EXPECT_EQ(Position(P().GetDestinationOuiNon(test, "yes")), "null"); // the case switch is on
    // An answer other than the two known ones gives null and does not fall back on destl and
    // destc.
    EXPECT_EQ(Position(P().GetDestinationOuiNon(test, "MAYBE")), "null");
    EXPECT_EQ(Position(P().GetDestinationOuiNon(nullptr, "YES")), "null");
}

// The file name may come from numfich or nomfich; the line that has numfich=a before nomfich=b
// gives "a". Quotes are dropped, but a blank still ends a quoted name, so "a b" in quotes gives
// "a".
TEST(StringTripperParamsTest, ReadsFileNamesTagTextsAndCodes) {
    struct Case {
        const char* line;
        const char* name;
    } names[] = {
        {"<arbdiag numfich=menu0001>", "menu0001"},
        {"<sarbre nomfich= \"tep0002\" poslig=1>", "tep0002"},
        {"<lien numfich=a nomfich=b>", "a"},
        {"<lien numfich=", ""},
        {"<lien numfich>", ""},
        {"<lien>", ""},
        {"<lien numfich=\"a b\">", "a"},
    };
    for (const Case& c : names) {
        // The marker is set again for each row: where "" is expected, the call must have emptied
        // the name, not left it alone.
        std::string name = "old";
        P().GetFileName(c.line, name);
        EXPECT_EQ(name, c.name) << c.line;
    }

    // The tag in front is cut off and the rest loses its blanks and tabs at both ends. Text
    // without a tag is trimmed in the same way, and a null line empties the output.
    std::string text = "old";
    P().GetTagText("<famille>  INJECTION \t", text);
    EXPECT_EQ(text, "INJECTION");
    P().GetTagText("  no tag  ", text);
    EXPECT_EQ(text, "no tag");
    P().GetTagText(nullptr, text);
    EXPECT_EQ(text, "");

    // 0 and -1 mean different things here: 0 is a code attribute whose value has no digits, -1 is
    // a line without the attribute or no line at all.
    EXPECT_EQ(P().GetCode("<phrase code=1234>"), 1234);
    EXPECT_EQ(P().GetCode("<phrase code= 55 >"), 55);
    EXPECT_EQ(P().GetCode("<phrase code=\"77\">"), 77);
    EXPECT_EQ(P().GetCode("<phrase code=x>"), 0);
    EXPECT_EQ(P().GetCode("<phrase code="), 0);
    EXPECT_EQ(P().GetCode("<phrase>"), -1);
    EXPECT_EQ(P().GetCode(nullptr), -1);
}

// Bold and italic follow different rules: the value "x" turns bold on but leaves italic off. The
// quotes matter as well, since gras=oui without them leaves bold at 0. A missing or unknown colour
// name gives 0, which is black.
TEST(StringTripperParamsTest, ReadsTextFormatsAndColours) {
    struct Case {
        const char* line;
        int bold, italic, large, underline;
        // A COLORREF keeps blue in its high byte and red in its low one, so bleu is 0xC00000 and
        // rougeclair 0x0000FF.
        COLORREF colour;
    } cases[] = {
        {"<formattexte gras=\"oui\" italique=\"oui\" taille=\"large\" souligne=\"oui\" couleur=\"bleu\">", 1, 1, 1, 1,
         0xC00000},
        {"<formattexte gras=\"x\" italique=\"x\">", 1, 0, 0, 0, 0}, // any bold value but "non"
        {"<formattexte gras=\"non\" couleur=\"cyan\">", 0, 0, 0, 0, 0xB4B400},
        {"<formattexte gras=\"\" couleur=\"jaune\">", 0, 0, 0, 0, 0x00C0C0},
        {"<formattexte couleur=\"Rouge\">", 0, 0, 0, 0, 0}, // names are compared under the case switch
        {"<formattexte couleur=\"rougeclair\">", 0, 0, 0, 0, 0x0000FF},
        {"<formattexte couleur=\"gris\">", 0, 0, 0, 0, 0x808080},
        {"<formattexte couleur=\"vertclair", 0, 0, 0, 0, 0x00FF00}, // a value without its closing quote
        {"<formattexte gras=oui couleur>", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects 9 or the colour 1,2,3, so an output that the call did not set makes the
        // row fail.
        int bold = 9, italic = 9, large = 9, underline = 9;
        TColor colour(1, 2, 3);
        // The result is 1 even for rows in which no attribute gives a usable value; -1 is kept for
        // the null line below.
        EXPECT_EQ(P().GetTextFormat(c.line, bold, italic, large, underline, colour), 1) << c.line;
        EXPECT_EQ(bold, c.bold) << c.line;
        EXPECT_EQ(italic, c.italic) << c.line;
        EXPECT_EQ(large, c.large) << c.line;
        EXPECT_EQ(underline, c.underline) << c.line;
        EXPECT_EQ(colour.GetValue(), c.colour) << c.line;
    }
    int b, i, l, u;
    TColor colour;
    // After the null line the result alone is checked, because the four numbers have no starting
    // value to compare with.
    EXPECT_EQ(P().GetTextFormat(nullptr, b, i, l, u, colour), -1);
    {
        // The block limits the guard to this one call. With the case switch off "Rouge" matches
        // rouge and gives 0x0000C0, while the same line gives 0 in the table above.
        rt::CaseSwitchGuard insensitive(false);
        P().GetTextFormat("<formattexte couleur=\"Rouge\">", b, i, l, u, colour);
        EXPECT_EQ(colour.GetValue(), 0x0000C0u);
    }
}

// The result is 1 when all three attributes are there. They are read in the order nbchiffres,
// imgimpl, imgprec, and the first one missing ends the reading with -1, so outputs read before it
// keep their new values. Quotes are taken off the two image names but not off the count: a quoted
// 4 reads as 0, whereas GetCode reads a quoted 77 as 77.
TEST(StringTripperParamsTest, ReadsInputAttributes) {
    struct Case {
        const char* line;
        int result;
        int digits;
        const char* impl;
        const char* prec;
    } cases[] = {
        {"<saisie nbchiffres=4 imgimpl=a.bmp imgprec=abc>", 1, 4, "a.bmp", "abc"},
        {"<saisie nbchiffres=\"4\" imgimpl=\"a b\" imgprec=\"a b\">", 1, 0, "a b", "a b"},
        {"<saisie nbchiffres=12 imgimpl=x imgprec=", 1, 12, "x", ""},
        {"<saisie nbchiffres=4 imgimpl=x >", -1, 4, "x", "-"},
        {"<saisie nbchiffres=4>", -1, 4, "-", "-"},
        {"<saisie>", -1, -1, "-", "-"},
    };
    for (const Case& c : cases) {
        // Rows that expect -1 or "-" show that the output was not touched once a missing attribute
        // had stopped the reading.
        int digits = -1;
        std::string impl = "-", prec = "-";
        EXPECT_EQ(P().GetNbChiffres(c.line, digits, impl, prec), c.result) << c.line;
        EXPECT_EQ(digits, c.digits) << c.line;
        EXPECT_EQ(impl, c.impl) << c.line;
        EXPECT_EQ(prec, c.prec) << c.line;
    }
}

// One variable runs through all these calls, so what a failing call leaves in it can be seen. The
// order of the lines therefore matters: a check after a failure relies on the value read before
// it.
TEST(StringTripperParamsTest, ReadsQuotedValues) {
    std::string value = "old", lcdv = "old";
    EXPECT_EQ(P().GetType("<fichequalite type=\"saisie\">", value), 1);
    EXPECT_EQ(value, "saisie");
    EXPECT_EQ(P().GetType("<fichequalite>", value), -1);
    EXPECT_EQ(value, "saisie"); // untouched
    // The opening quote decides: type= with nothing behind it fails, while type= followed by a
    // lone quote succeeds with an empty value.
    EXPECT_EQ(P().GetType("<fichequalite type=", value), -1);
    EXPECT_EQ(P().GetType("<fichequalite type=\"", value), 1);
    EXPECT_EQ(value, "");
    EXPECT_EQ(P().GetTypeDemande("<demandeassistance type=\"DA2\">", value), 1);
    EXPECT_EQ(value, "DA2");
    EXPECT_EQ(P().GetLink("<inet link=\"http://x/y?a=1\">", value), 1);
    EXPECT_EQ(value, "http://x/y?a=1");
    EXPECT_EQ(P().GetLink("<inet>", value), -1);
    EXPECT_EQ(value, ""); // emptied first
    EXPECT_EQ(P().GetActionPVN("<pvn action=\"get_km\">", value), 1);
    EXPECT_EQ(value, "get_km");
    EXPECT_EQ(P().GetActionMPM("<mpmgraphiques action=\"graph", value), 1);
    EXPECT_EQ(value, "graph"); // to the end of the line
    EXPECT_EQ(P().GetOperation("<surequipement operation=\"ajout\" lcdv=\"2A\">", value, lcdv), 1);
    EXPECT_EQ(value, "ajout");
    EXPECT_EQ(lcdv, "2A");
    // The missing lcdv makes this call fail, yet operation has been read by then, so value already
    // holds "retrait".
    EXPECT_EQ(P().GetOperation("<surequipement operation=\"retrait\">", value, lcdv), -1);
    EXPECT_EQ(value, "retrait");
    EXPECT_EQ(P().GetOperation(nullptr, value, lcdv), -1);
}

// The one character after the name is passed over, whatever it is. In "fichier = " that character
// is the blank, so the value starts at "=" and ends at the next blank. A value that does not start
// with a blank ends at the first blank or ">", even inside quotes, which is why "x y" gives "x".
// Nothing found gives an empty value.
TEST(StringTripperParamsTest, ReadsNamedAttributes) {
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        {"<htm color=red>", "color", "red"},
        {"<htm fichier=\"a.htm\" libelle=\"Lib\">", "fichier", "a.htm"},
        {"<htm fichier = \"a.htm\">", "fichier", "="}, // the value starts one character after the name
        {"<htm titre= \"a b\">", "titre", "a b"},      // starting with a blank: up to ">"
        {"<htm sstitre=\"x y\"", "sstitre", "x"},      // the nearer of blank and ">"
        {"fichier=a>", "fichier", ""},                 // at the very start
        {"<htm>", "fichier", ""},
        {"<htm fichier", "fichier", ""},
        {"<htm fichier=", "fichier", ""},
    };
    for (const Case& c : cases) {
        std::string value = "old";
        P().GetAttribute(c.line, c.name, value);
        EXPECT_EQ(value, c.value) << c.line;
    }
}

// The caller chooses the characters that end a value: ">" alone lets "A B" keep its blank, while "
// >" also stops at a blank. A missing parameter puts the text "Error param" in the output and
// raises the flag; an empty value does not count as an error.
TEST(StringTripperParamsTest, ExtractsParametersWithAnErrorFlag) {
    struct Case {
        const char* line;
        const char* name;
        const char* delimiters;
        const char* value;
        int error;
    } cases[] = {
        {"<lance type=MESURE>", "type", " >", "MESURE", 0},
        {"<def typedef=  \"P0100\" >", "typedef", ">", "P0100", 0},
        {"<def typedef = x>", "typedef", " >", "", 0}, // the "=" is found after a blank
        {"<vehinterne veh=\"A B\">", "veh", ">", "A B", 0},
        {"<vehinterne veh=X", "veh", " ", "X", 0},
        {"<lance>", "type", " >", "Error param", 1},
        {"type=x", "type", " >", "Error param", 1}, // at the very start
        {"<lance type>", "type", " >", "Error param", 1},
        {"<lance type=", "type", " >", "", 0},
    };
    for (const Case& c : cases) {
        std::string value = "old";
        P().ExtractParam(c.line, c.name, value, c.delimiters);
        EXPECT_EQ(value, c.value) << c.line;
        // The flag is a member of the shared object, which all rows use. The last row expects 0
        // right after three rows with 1, so the call must reset the flag and not merely raise it.
        EXPECT_EQ(P().m_iErreur, c.error) << c.line;
    }
}

// A text with n separators gives n + 1 pieces, empty ones included: "_a__b" has three and gives
// "", "a", "", "b". An empty text gives one empty piece.
TEST(StringTripperParamsTest, SplitsAtEverySeparator) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a_b", {"a", "b"}}, {"a_", {"a", ""}}, {"", {""}}, {"abc", {"abc"}}, {"_a__b", {"", "a", "", "b"}},
    };
    for (const Case& c : cases) {
        // The piece already there must survive, because Split appends and does not clear the
        // vector.
        std::vector<std::string> pieces{"kept"};
        StringTripperParams::Split(c.text, pieces, '_');
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text;
    }
}

class StringTripperParamsFileTest : public InstallationTest {
protected:
    // codific.ini ties VF3 to PEU, the folder that appears in the expected image path. Thesaurus
    // entry 473 is the text behind the label @P473-THESAU.
    void SetUp() override {
        inst.WriteSetup("PATH_IMG=DATA\\IMG\\\nPATH_NAME=DATA\\NAME\\\n");
        inst.WriteFile("codific.ini", "VF3 PEU\n");
        inst.WriteFile("DICO/THESAUFR.DBZ", "473\tOui\n");
        theCodification.Clear();
    }
    // The code table and the label query are global and outlive a case. A query left in place
    // would go on answering in later cases, including the one that expects its labels from the
    // database.
    void TearDown() override {
        theCodification.Clear();
        SetFamilyLabelQuery(nullptr);
    }
};

// A plain name goes under PATH_NAME. VF3ab12.bmp is split up under PATH_IMG: VF3 becomes PEU, then
// come AB in capitals and 12, which gives PEU\AB\12 and the full name. Names that would lead out
// of these folders, by "..", a drive letter or a leading slash, give no image.
TEST_F(StringTripperParamsFileTest, BuildsImagePathsInsideTheirFolders) {
    struct Case {
        const char* line;
        const char* path; // null: no image
    } cases[] = {
        {"<img numfich=pompe.bmp>", "DATA\\NAME\\pompe.bmp"},
        {"<img numfich=\"VF3ab12.bmp\">", "DATA\\IMG\\PEU\\AB\\12\\VF3ab12.bmp"},
        {"<img numfich=..\\setup.ini>", nullptr},
        {"<img numfich=C:x.bmp>", nullptr},
        {"<img numfich=/etc/passwd>", nullptr},
        {"<img numfich=..>", nullptr},
        {"<img>", nullptr},
    };
    for (const Case& c : cases) {
        // The caller owns the returned image, so the smart pointer takes it over at once.
        std::unique_ptr<Image> image(P().GetImage(c.line));
        if (!c.path) {
            EXPECT_EQ(image, nullptr) << c.line;
            continue;
        }
        // ASSERT and not EXPECT, because the lines below read through the pointer.
        ASSERT_NE(image, nullptr) << c.line;
        EXPECT_EQ(image->Path, c.path);
        EXPECT_EQ(image->Format, 0);
        EXPECT_EQ(image->Comments.GetItemsInContainer(), 0);
    }
}

TEST_F(StringTripperParamsFileTest, LabelsEcuFamiliesThroughTheInstalledQuery) {
    std::string label = "old", raw = "old";
    P().Calculator_sentence("INJ", label, raw, "ZB9");
    EXPECT_EQ(label, "WRONG CALCULATOR:INJ"); // no database: no family is known
    EXPECT_EQ(raw, "WRONG CALCULATOR:INJ");

    // The query returns 0 for an unknown family and 1 for a known one, and hands the label back
    // through its second parameter. A label such as @P473-THESAU is a reference: raw keeps it as
    // it is, while label gets the text of entry 473, "Oui".
    SetFamilyLabelQuery([](const std::string& family, std::string& l, const std::string& vehicle) {
        if (family == "INJ" && vehicle == "ZB9") l = "@P473-THESAU";
        if (family == "EMPTY") l.clear();
        return family == "UNKNOWN" ? 0 : 1;
    });
    P().Calculator_sentence("INJ", label, raw, "ZB9");
    EXPECT_EQ(label, "Oui");
    EXPECT_EQ(raw, "@P473-THESAU");
    // A known family with an empty label falls back on its own name in both outputs and leaves a
    // line on the debug stream. An unknown family gets the WRONG CALCULATOR prefix instead.
    P().Calculator_sentence("EMPTY", label, raw, "ZB9");
    EXPECT_EQ(label, "EMPTY");
    EXPECT_EQ(raw, "EMPTY");
    EXPECT_NE(inst.Debug().find("Calculator_Sentences::Calculator_sentence : Pas de correspondance libellé pour "
                                "EMPTY(ZB9)\n"),
              std::string::npos);
    P().Calculator_sentence("UNKNOWN", label, raw, "ZB9");
    EXPECT_EQ(label, "WRONG CALCULATOR:UNKNOWN");
    EXPECT_EQ(raw, "WRONG CALCULATOR:UNKNOWN");
}

} // namespace

namespace {

TEST_F(StringTripperParamsFileTest, LabelsEcuFamiliesFromTheEngineDatabase) {
    inst.WriteSetup(std::string("PATH_IMG=DATA\\IMG\\\n") + kDemoDatabaseSetup);
    InstallDemoDatabases(inst);
    // The demo database labels INJ as @P950001-THESAU, so the thesaurus needs entry 950001 for the
    // label to come out as "Injection".
    inst.WriteFile("DICO/THESAUFR.DBZ", "950001\tInjection\n");
    std::string label, raw;
    P().Calculator_sentence("INJ", label, raw, "");
    EXPECT_EQ(raw, "@P950001-THESAU");
    EXPECT_EQ(label, "Injection");
    P().Calculator_sentence("NOPE", label, raw, "");
    EXPECT_EQ(label, "WRONG CALCULATOR:NOPE");
}

} // namespace
