// The displayed-parameter record: its export line, the line read back, copies and the drawing of
// one row.
#include "measure/TParamIHM.h"

#include "framework/contrast.h"
#include "framework/window.h"
#include "runtime/text.h"
#include "support/screen.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The result keeps the newline that ends the export line. SansFin removes it before the line is
// read back.
std::string Export(const TParamIHM& p) {
    std::ostringstream out;
    p.ExportParam(out);
    return out.str();
}

// Removes one newline at most, as reading a file line by line would, and accepts an empty text.
std::string SansFin(std::string s) {
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

TEST(TParamIHM, DefaultRecordExportsItsNineteenFields) {
    TParamIHM p;
    // Each field is preceded by the marker "#$#", the first included, so empty fields show as
    // markers in a row. The limits are written in full with six decimals and no exponent.
    EXPECT_EQ(Export(p), "#$#0#$##$##$##$##$##$#"
                         "#$#-340282346638528859811704183484516925440.000000"
                         "#$#340282346638528859811704183484516925440.000000"
                         "#$##$##$##$#0#$#0#$#0#$#0#$##$#0#$#0\n");
    TParamIHM lu;
    // The limits start at other values than the defaults, so the checks below prove that the
    // import has written them.
    lu.m_fMin = 1;
    lu.m_fMax = 2;
    ASSERT_EQ(lu.ImportParam(SansFin(Export(p))), 1);
    EXPECT_EQ(lu.m_fMin, -FLT_MAX) << "the none limits come back as the same floats";
    EXPECT_EQ(lu.m_fMax, FLT_MAX);
}

TEST(TParamIHM, EveryTextComesBackThroughTheExportLine) {
    // These texts strain the marker and the escapes. Written as it stands, "$#" after a marker
    // would give "#$#$#", in which a second marker begins at the third character. The backslash
    // followed by n must come back as two characters, not as a line break, and a final backslash
    // must not swallow the marker after it.
    const std::string textes[] = {
        "deux\nlignes", "marque #$# au milieu", "chemin C:\\MPM\\", "prix 5$", "\\n déjà écrit", "$#", "#", "fin\\", "",
    };
    for (const std::string& t : textes) {
        SCOPED_TRACE(t);
        TParamIHM p;
        p.m_strCodeLibelle = t;
        p.m_strCodeUnite = t;
        p.m_strCodeAide = t;
        p.m_strCodeValeur = t;
        // The added line gives every case a line break in the value, even the empty text.
        p.m_strValeur = t + "\nsuite";
        p.m_strFormat = t;
        p.m_strIdentifiant = t;
        p.m_iNumBd = 42;
        // 200 does not fit a signed char, so the code has to be written and read back as an
        // unsigned number.
        p.m_cCodeErreur = 200;
        p.m_fMin = -1.5f;
        p.m_fMax = 10.25f;
        std::string ligne = Export(p);
        // The first newline found must be the last character, so those inside the texts have been
        // escaped.
        EXPECT_EQ(ligne.find('\n'), ligne.size() - 1) << "one line";
        TParamIHM lu;
        ASSERT_EQ(lu.ImportParam(SansFin(ligne)), 1) << ligne;
        EXPECT_EQ(lu.m_strCodeLibelle, t);
        EXPECT_EQ(lu.m_strLibelle, t) << "the label is its source expanded";
        EXPECT_EQ(lu.m_strCodeUnite, t);
        EXPECT_EQ(lu.m_strCodeAide, t);
        EXPECT_EQ(lu.m_strCodeValeur, t);
        EXPECT_EQ(lu.m_strValeur, t + "\nsuite");
        EXPECT_EQ(lu.m_strFormat, t);
        EXPECT_EQ(lu.m_strIdentifiant, t);
        EXPECT_EQ(lu.m_iNumBd, 42);
        EXPECT_EQ(lu.m_cCodeErreur, 200);
        EXPECT_EQ(lu.m_fMin, -1.5f);
        EXPECT_EQ(lu.m_fMax, 10.25f);
    }
}

TEST(TParamIHM, MalformedLinesLeaveTheRecordUnchanged) {
    TParamIHM p;
    p.m_strCodeLibelle = "Régime";
    std::string ligne = SansFin(Export(p));
    // Cutting at the last marker removes the nineteenth field together with its marker.
    std::string dixHuit = ligne.substr(0, ligne.rfind("#$#"));
    // Only exactly 19 fields are accepted, and the last may not be empty. The empty line is the
    // exception: it returns 1 yet changes nothing, so a result of 1 does not prove that a record
    // was read.
    struct Case {
        std::string name;
        std::string line;
        int result;
    } cases[] = {
        {"18 fields", dixHuit, 0},
        {"20 fields", ligne + "#$#7", 0},
        {"shorter than the marker", "#$", 0},
        {"last field empty", dixHuit + "#$#", 0},
        {"empty line", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParamIHM lu;
        // These values stand for an earlier content. An import that stored fields before finding
        // the line malformed would overwrite them.
        lu.m_strLibelle = "avant";
        lu.m_iNumBd = 9;
        EXPECT_EQ(lu.ImportParam(c.line), c.result);
        EXPECT_EQ(lu.m_strLibelle, "avant");
        EXPECT_EQ(lu.m_iNumBd, 9);
    }
    // substr(3) skips the first marker, so the first field becomes "x0". The line still has its 19
    // fields and is accepted.
    TParamIHM lu;
    EXPECT_EQ(lu.ImportParam("#$#x" + ligne.substr(3)), 1) << "numbers that are not numbers read as 0";
    EXPECT_EQ(lu.m_bVisible, 0);
}

TEST(TParamIHM, DiscreteTextValuesAreExpandedAgainOnlyWhenBothFlagsAreSet) {
    struct Case {
        int discval, isString;
        std::string valeur;
        std::string attendu;
    } cases[] = {
        {1, 1, "Ferme", "Ouvert"},
        {1, 0, "Ferme", "Ferme"},
        {0, 1, "Ferme", "Ferme"},
        {1, 1, "???", "???"},
    };
    for (const Case& c : cases) {
        TParamIHM p;
        p.m_bDiscval = c.discval;
        p.m_bIsString = c.isString;
        p.m_strValeur = c.valeur;
        p.m_strCodeValeur = "@TOuvert";
        TParamIHM lu;
        ASSERT_EQ(lu.ImportParam(SansFin(Export(p))), 1);
        EXPECT_EQ(lu.m_strValeur, c.attendu) << c.discval << c.isString << c.valeur;
    }
}

// Assignment and copy construction differ for the line count: the first leaves the 5 of the
// target, the second starts at 0. Neither takes the 3 of the source, while the label and the
// discrete values are copied.
TEST(TParamIHM, CopiesKeepTheTargetsLineCount) {
    TParamIHM source;
    source.m_strLibelle = "Tension";
    source.m_iNbLignes = 3;
    source.m_tabValeursDiscretes.push_back(ValeurDiscrete("Bas", 0, 1));
    TParamIHM cible;
    cible.m_iNbLignes = 5;
    cible = source;
    EXPECT_EQ(cible.m_iNbLignes, 5);
    EXPECT_EQ(cible.m_strLibelle, "Tension");
    EXPECT_EQ(cible.m_tabValeursDiscretes, source.m_tabValeursDiscretes);
    TParamIHM copie(source);
    EXPECT_EQ(copie.m_iNbLignes, 0);
    // The line counts are 0 and 3 here, so they take no part in the comparison either.
    EXPECT_TRUE(copie == source);
    copie.m_strAideParam = "aide";
    EXPECT_TRUE(copie == source) << "the help takes no part in the comparison";
    copie.m_fValeur = 1;
    EXPECT_FALSE(copie == source);
}

TEST(TParamIHM, TextsCompareUnderTheProgramWideCaseSwitch) {
    // Each compared text differs from the other record's by its case only.
    std::string TParamIHM::*const textes[] = {
        &TParamIHM::m_strLibelle, &TParamIHM::m_strCodeLibelle, &TParamIHM::m_strValeur,  &TParamIHM::m_strCodeValeur,
        &TParamIHM::m_strUnite,   &TParamIHM::m_strCodeUnite,   &TParamIHM::m_strCodeAide};
    // A new pair is made for each text, so the one under test is the only difference between the
    // two records.
    for (std::string TParamIHM::*texte : textes) {
        TParamIHM a, b;
        // The accented letter changes case too, so ignoring case must also cover letters outside
        // ASCII.
        a.*texte = "Régime";
        b.*texte = "RÉGIME";
        {
            // The inner braces end this guard before the next one sets the switch the other way.
            rt::CaseSwitchGuard sensible(true);
            EXPECT_FALSE(a == b) << a.*texte;
        }
        rt::CaseSwitchGuard insensible(false);
        EXPECT_TRUE(a == b) << a.*texte;
        // With case ignored, a text that differs by more than its case must still make the records
        // unequal.
        b.*texte = "Régime2";
        EXPECT_FALSE(a == b) << a.*texte;
    }
}

// A visible window without a parent, 800 by 600, which leaves room for the label and value columns
// used below, up to x = 700.
class Canvas : public TWindow {
public:
    Canvas() : TWindow(nullptr, "canvas") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
};

class TParamIHMDrawing : public ScreenTest {};

TEST_F(TParamIHMDrawing, ValuesAreColouredAgainstTheirLimits) {
    Canvas w;
    ASSERT_TRUE(w.Create());
    // The rectangles give the left and right edges of the two columns. Their heights are 0, and
    // the top of the row is passed to Dessiner separately, as 100.
    TRect libelle(10, 0, 400, 0), valeur(400, 0, 700, 0);
    TFont font("Sans", 16);
    // The first three cases are a value within its limits, above and below them. The last has the
    // limits that stand for none, so even 99999 keeps the default text colour.
    struct Case {
        float min, max;
        std::string valeur;
        TColor couleur;
    } cases[] = {
        {0, 10, "5", TColor::LtGreen},
        {0, 10, "11", TColor::LtRed},
        {0, 10, "-1", TColor::LtRed},
        {-FLT_MAX, FLT_MAX, "99999", TParamIHM().m_colTexte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valeur);
        TParamIHM p;
        p.m_strLibelle = "Tension";
        p.m_strUnite = "V";
        p.m_strValeur = c.valeur;
        p.m_fMin = c.min;
        p.m_fMax = c.max;
        TClientDC dc(w.GetHandle());
        dc.FillRect(w.GetClientRect(), TBrush(TColor::White));
        p.m_iNbLignes = p.CalculerNbLignes(dc, libelle, valeur, 150, 16, font);
        // 16 + 4 = 20 pixels exceed one line of 16, and two lines give 32.
        ASSERT_EQ(p.m_iNbLignes, 2) << "16 pixels of text and 4 of room need two lines";
        // The row ends at 100 + 2 x 16 + 4 = 136, well above the bottom at 500, so it is drawn and
        // marked visible.
        EXPECT_EQ(p.Dessiner(dc, 100, libelle, valeur, 500, 150, font, 0, 1), 2);
        EXPECT_EQ(p.m_bVisible, 1);
        // Without this flag the loop would pass with no check made if the value was never drawn.
        bool vu = false;
        for (auto& item : Display().WindowItems(w.GetHandle())) {
            if (item.kind != HeadlessDisplay::DrawnItem::Text || item.text != c.valeur) continue;
            vu = true;
            // The value's colour keeps its hue, as dark as it must be to read on its pale row.
            const TColor shown(item.color);
            // Darkening scales a colour down but leaves a channel at 0 where it was 0. Comparing
            // which channels are 0 therefore checks the hue without fixing the exact shade.
            EXPECT_EQ(shown.Red() == 0, c.couleur.Red() == 0);
            EXPECT_EQ(shown.Green() == 0, c.couleur.Green() == 0);
            EXPECT_EQ(shown.Blue() == 0, c.couleur.Blue() == 0);
            EXPECT_GE(contrast::Ratio(shown, TColor::White), 4.0);
            // A colour that already contrasts enough with white must be drawn exactly as it is;
            // only a paler one may be darkened.
            if (contrast::Ratio(c.couleur, TColor::White) >= contrast::kMinimumText) {
                EXPECT_EQ(item.color, c.couleur.GetValue());
            }
        }
        EXPECT_TRUE(vu);
    }
}

TEST_F(TParamIHMDrawing, EmptyRowsNeedNoLineAndARowReachingTheBottomIsNotDrawn) {
    Canvas w;
    ASSERT_TRUE(w.Create());
    TClientDC dc(w.GetHandle());
    TFont font("Sans", 16);
    TParamIHM vide;
    // With no text in the record the row takes no line at all, not even a minimum of one.
    EXPECT_EQ(vide.CalculerNbLignes(dc, TRect(0, 0, 400, 0), TRect(400, 0, 700, 0), 150, 16, font), 0);
    TParamIHM p;
    p.m_strLibelle = "Régime";
    // The line count is set by hand, so the row height does not depend on how the font measures
    // the text.
    p.m_iNbLignes = 2;
    // 100 + 2 x 16 + 4 = 136: exactly at the bottom is not visible.
    EXPECT_EQ(p.Dessiner(dc, 100, TRect(0, 0, 400, 0), TRect(400, 0, 700, 0), 136, 150, font, 0, 0), 2);
    // The call has still returned the two lines of the row, so the result does not tell whether it
    // was drawn. The visible flag does.
    EXPECT_EQ(p.m_bVisible, 0);
    EXPECT_TRUE(Display().WindowTexts(w.GetHandle()).empty());
    // One pixel more of room, 137 against 136, is enough for the same row to be drawn.
    p.Dessiner(dc, 100, TRect(0, 0, 400, 0), TRect(400, 0, 700, 0), 137, 150, font, 1, 0);
    EXPECT_EQ(p.m_bVisible, 1);
}

} // namespace
