/*
 * Tests the check of the point-of-sale details and the texts taken from the version file, against
 * files written into a test installation. The first test rewrites one INI file per case and asks
 * the same application object again. The second reads the version fields directly, then through
 * the About dialog, whose version line joins product name and version.
 */
#include "base/CModeRZ2000.h"
#include "shell/mirvanAboutDlg.h"
#include "shell/mirvanApp.h"

#include "support/installation.h"
#include "support/launch.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {
const char* const kFullDetails = "[INFOPDV]\r\nCodeClient=0451\r\nAdresse=1 rue du Garage\r\nComplementAdresse=ZI Nord\r\n"
                                 "Telephone=0102030405\r\nContact=M. Martin\r\nLangue=FR\r\n";

// The line must be present in the text: for a missing one find returns npos and erase throws
// std::out_of_range.
std::string Without(const std::string& text, const std::string& line) {
    std::string out = text;
    out.erase(out.find(line), line.size());
    return out;
}
} // namespace

TEST_F(InstallationTest, ThePointOfSaleDetailsAreCheckedInOrder) {
    struct Case {
        std::string file; // empty: no file
        int result;
    };
    const std::string full = kFullDetails;
    // Result 2 means that the language alone is missing. Another missing detail wins: without both
    // Contact and Langue the result is 1, not 2.
    const Case cases[] = {
        {full, 0},
        {Without(full, "Langue=FR\r\n"), 2},
        {Without(full, "ComplementAdresse=ZI Nord\r\n"), 1},
        {Without(Without(full, "Contact=M. Martin\r\n"), "Langue=FR\r\n"), 1},
        {Without(full, "CodeClient=0451\r\n"), 1},
        {"", 1},
    };
    StoreLauncherList("ppsVehArchi=A1,shtLangue=DE");
    mirvanApp app(true, "0.1");
    for (const Case& c : cases) {
        // Removed first, so that the case without a file does not read the previous case's.
        std::remove((inst.Root() + "/DATA/NAME/INFOPDV.INI").c_str());
        if (!c.file.empty()) inst.WriteFile("DATA/NAME/INFOPDV.INI", c.file);
        EXPECT_EQ(app.VerifieInfoPdv(), c.result) << c.file;
    }
    CModeRZ2000::FreeInstance();
}

TEST_F(InstallationTest, TheVersionTextsComeFromTheVersionFile) {
    inst.WriteFile("VERSION.TXT", "VSOFTVISU=3.1\r\nProductName=RZ2000\r\nProductVersion=3.1.0.7\r\n"
                                  "LegalCopyright=Atelier SA\r\n");
    TModule module("rz2000");
    ProjectRCVersion version(&module);
    const char* text = nullptr;
    ASSERT_TRUE(version.GetProductName(text));
    EXPECT_STREQ(text, "RZ2000");
    ASSERT_TRUE(version.GetLegal(text));
    EXPECT_STREQ(text, "Atelier SA");
    // The version file has no special build entry, so the getter fails, and the dialog below shows
    // an empty text.
    EXPECT_FALSE(version.GetSpecialBuild(text));

    struct Case {
        int simu;
        const char* product;
    };
    for (const Case& c : {Case{0, "MIRVAN"}, Case{1, "MIRVAN (SIMU)"}}) {
        mirvanAboutDlg dialog(nullptr, 22000, &module);
        dialog.m_bModeSimu = c.simu;
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.Text(mirvanAboutDlg::IDC_PRODUCT), c.product);
        EXPECT_EQ(dialog.Text(mirvanAboutDlg::IDC_VERSION), "RZ2000 Version 3.1.0.7");
        EXPECT_EQ(dialog.Text(mirvanAboutDlg::IDC_LEGAL), "Atelier SA");
        EXPECT_EQ(dialog.Text(mirvanAboutDlg::IDC_SPECIAL), "");
    }
}
