#include "phrases/phrases.h"

#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class PhrasesTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteFile("DICO/THESAUFR.DBZ", "# demo\r\n1101\tLe * est défectueux\r\n35000\tcodification *\r\n"
                                            "11833\tAucun défaut\r\n65535\tBonjour\r\nbad line\r\n\r\n"
                                            "110001\tSaisir le * du véhicule\n"
                                            "65540\tMettez le contact.\n65541\tContinuer ?\n");
        inst.WriteFile("DICO/THESAUEN.DBZ", "11833\tNo fault\n");
        inst.WriteFile("DICO/THESAUAR.DBZ", "11833\tAR\n");
    }
};

TEST_F(PhrasesTest, ReadsPhrasesOfTheCurrentLanguage) {
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau(), "THESAUFR");
    EXPECT_EQ(GetDicoPhrase(11833), "Aucun défaut");
    EXPECT_EQ(GetDicoPhrase(4242), "");
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getBidi(), 0);

    inst.WriteSetup("Langue=EN\n");
    EXPECT_EQ(GetDicoPhrase(11833), "No fault");
    LEXA_GlobalExternalData::gObj()->setLangue("AR");
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getBidi(), 1);
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau(), "THESAUAR");
}

TEST_F(PhrasesTest, MissingDictionaryGivesEmptyPhrases) {
    SetDBZFileFullName("DICO\\ABSENT.DBZ");
    EXPECT_EQ(GetDicoPhrase(11833), "");
    SetDBZFileFullName("DICO\\THESAUEN.DBZ");
    EXPECT_EQ(GetDicoPhrase(11833), "No fault");
}

TEST_F(PhrasesTest, ExpandsCodedTexts) {
    struct Case {
        const char *coded, *text;
    } cases[] = {
        {"@P11833-THESAU", "Aucun défaut"},
        {"@P11833-thesau@T.", "Aucun défaut."},
        {"@P65535-THESAU@\\+@Tles gens@\\n", "Bonjour les gens\n"},
        {"@P1101-THESAU@\\+@P35000-THESAU@\\*QLM@T.",
         "Le * est défectueux codification QLM."}, // star of the last phrase
        {"@P1101-THESAU@\\*moteur@\\+@T!", "Le moteur est défectueux !"},
        {"@P11833-THESAUEN@T: @@1", "No fault: @1"},
        {"texte libre @ seul", "texte libre @ seul"},
        {"@P4242-THESAU@Tx", "x"},
        {"@P1101-THESAU@*frein@+@T!", "Le frein est défectueux !"}, // marks without their backslash
        {"", ""},
        // A sentence ends with one period: none is added after a text that has its own end.
        {"@P65540-THESAU@T.", "Mettez le contact."},
        {"@P65541-THESAU@T.", "Continuer ?"},
        {"@P1101-THESAU@\\*moteur.@T.", "Le moteur. est défectueux."},
        {"@P65540-THESAU@T.@\\nsuite", "Mettez le contact.\nsuite"},
        // French sets a question or an exclamation mark that ends a phrase apart; English does not.
        {"@P11833-THESAU@T?", "Aucun défaut ?"},
        {"@P1101-THESAU@\\*moteur@T!", "Le moteur est défectueux !"},
        {"@P11833-THESAU@\\*@T?", "Aucun défaut ?"},
        {"@P11833-THESAU@T ?", "Aucun défaut ?"},
        {"@P11833-THESAUEN@T?", "No fault?"},
        {"@P11833-THESAU@\\n@T?", "Aucun défaut\n?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSentenceExpander::Expand(c.coded), c.text) << c.coded;
}

TEST_F(PhrasesTest, ComposesAndKeepsRawDataCoded) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.clearText();
    e.concatCodeStarAndSymbol(110001, "numéro", '.', "THESAU");
    e.goToLine(1);
    e.concatFreeText("ORV@garage");
    e.addTabulation(1);
    e.concatCodeAndSymbol(11833, ':', "THESAU");
    EXPECT_EQ(e.getRawData(), "@P110001-THESAU@\\*numéro@T.@\\n@TORV@@garage@T\t@P11833-THESAU@T:");
    std::string out;
    e >> out;
    EXPECT_EQ(out, "Saisir le numéro du véhicule.\nORV@garage\tAucun défaut:");
    EXPECT_EQ(e.getText(), out);

    // A coded text taken in, then a star replaced with an empty text.
    CSentenceExpander f;
    f.setTextFormat(2);
    f.clearText();
    f << "@P1101-THESAU";
    f.replaceStar("");
    EXPECT_EQ(f.getText(), "Le  est défectueux");
    EXPECT_EQ(f.getRawData(), "@P1101-THESAU@\\*");
    // The raw data expands the same way wherever it is stored.
    EXPECT_EQ(CSentenceExpander::Expand(f.getRawData()), f.getText());
}

// Lines of phrases: the first of an empty text on its first line, each other one the lines it
// asks below what the text holds.
TEST_F(PhrasesTest, ComposesLinesOfPhrases) {
    CSentenceExpander e;
    e.concatLines({{65540, '.'}, {65535, '!'}, {11833, '.', 2}});
    EXPECT_EQ(e.getText(), "Mettez le contact.\nBonjour !\n\nAucun défaut.");
    CSentenceExpander f;
    f.concatCodeAndSymbol(11833, ':');
    f.concatLines({{65540, '.', 2}});
    EXPECT_EQ(f.getRawData(), "@P11833-THESAU@T:@\\n@\\n@P65540-THESAU@T.");
}

TEST(StrBidiTest, FindsThePlaceholder) {
    EXPECT_EQ(StrBidi("Saisir le * du *").Find_bidi("*", 0), 10);
    EXPECT_EQ(StrBidi("Saisir le * du *").Find_bidi("*", 11), 15);
    EXPECT_LT(StrBidi("sans").Find_bidi("*", 0), 0);
}

} // namespace
