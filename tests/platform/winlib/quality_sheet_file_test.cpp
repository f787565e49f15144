// The quality sheet's file: a letter the program kept for the display (a name of the setup in any
// script) is stored as the letter, an undefined byte from outside as '?', never as the form the
// program carries the letter in.
#include "runtime/text.h"
#include "support/installation.h"
#include "winlib/fichequalite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QualitySheetFileTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteSetup("PathFichQualite=SHEETS\\\n"); }
};

TEST_F(QualitySheetFileTest, AKeptLetterIsStoredAsTheLetterAnUndefinedByteAsAQuestionMark) {
    const std::string author = rt::Utf8ToCp1252Kept("\xC5\x81ukasz");
    InfoFicheQualite sheet(0, "DEMO BERLINE", "VF7ZKBERL00000001", "Calorix\x81" "202E;");
    sheet.SetNumero(1);
    sheet.SetFiche_etablie_par(author);
    ASSERT_TRUE(sheet.Ecrire());
    const std::string file = inst.ReadFile("SHEETS/fiche1.xml");
    EXPECT_NE(file.find("<auteur>\xC5\x81ukasz</auteur>"), std::string::npos) << file;
    EXPECT_NE(file.find("<texte>Calorix?202E;</texte>"), std::string::npos) << file;
}

} // namespace
