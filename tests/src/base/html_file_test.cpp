/*
 * Checks how page objects turn a bare file name into a path under the folders of the setup, and
 * how they hold their titles. The fixture writes a setup with two folders before each test, and
 * BuildPath must run before the path is read. Results come from the getters or from the debug
 * trace. The last test takes its folders from the demo installation instead.
 */
#include "base/HtmlFile.h"

#include "phrases/phrases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class HtmlFileTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteSetup("PathHTMLFile=DATA\\HTML\\\nPathPrepaMecaFile=DATA\\PREPA\\\n"); }
};

TEST_F(HtmlFileTest, DescribesAPageUnderTheSetupFolder) {
    CHtmlFile page("a.htm");
    page.BuildPath();
    EXPECT_EQ(page.getCheminFichier(), "DATA\\HTML\\a.htm");
    page.setTitreEcran("Contrôle élec");
    page.setLibelle("libellé");
    page.setSSTitre("Sous Titre");
    page.setSSTitreDroite("1/2");
    page.setTexteEncode("@P473-THESAU");
    // Title and label come back in capitals, accented letters included, while the subtitle keeps
    // its case.
    EXPECT_EQ(page.getTitreEcran(), "CONTRÔLE ÉLEC");
    EXPECT_EQ(page.getLibelle(), "LIBELLÉ");
    EXPECT_EQ(page.getSSTitre(), "Sous Titre");

    CHtmlFile copy;
    copy = page;
    page.debug();
    EXPECT_NE(inst.Debug().find("CHtmlFile::debug: a.htm, DATA\\HTML\\a.htm, CONTRÔLE ÉLEC, LIBELLÉ, Sous Titre, 1/2, "
                                "@P473-THESAU\n"),
              std::string::npos);
    EXPECT_EQ(copy.getCheminFichier(), page.getCheminFichier());
    EXPECT_EQ(copy.getTexteEncode(), "@P473-THESAU");
    EXPECT_EQ(copy.getSSTitreDroite(), "1/2");

    // A name from a tree that is not a plain file name gets no path.
    for (const char* name : {"..\\setup.ini", "C:\\x.htm", "about:blank", ""}) {
        // BuildPath leaves the path empty for a step up, a drive path, a name with a colon and an
        // empty name.
        CHtmlFile outside(name);
        outside.BuildPath();
        EXPECT_EQ(outside.getCheminFichier(), "") << name;
    }
}

TEST_F(HtmlFileTest, FaultPageAndItsEmptyPage) {
    {
        CHtmlFile* page = new CHtmlFileDefaut("defauts.htm");
        page->BuildPath();
        EXPECT_EQ(page->getCheminFichier(), "DATA\\HTML\\defauts.htm");
        EXPECT_EQ(static_cast<CHtmlFileDefaut*>(page)->cheminFichierVide(), "DATA\\HTML\\fichiervide.htm");
        // The delete goes through a CHtmlFile pointer, so the derived destructor runs only if the
        // base one is virtual. The trace below proves it by listing the derived destructor before
        // the base one.
        delete page; // through the base
    }
    EXPECT_NE(inst.Debug().find("CHtmlFile::CHtmlFile\nCHtmlFileDefaut::CHtmlFileDefaut\nCHtmlFileDefaut::"
                                "CHtmlFileDefaut\nCHtmlFileDefaut::~CHtmlFileDefaut\nCHtmlFile::~CHtmlFile\n"),
              std::string::npos)
        << inst.Debug();
}

TEST_F(HtmlFileTest, PreparationPagesTakeTheirFolderAndCounterFromTheName) {
    // In X_GRP_Y_3_3.htm, GRP names the folder and the two numbers make the counter 3/3. Page 3 of
    // 3 is the last and page 1 of 4 the first. A name without numbers counts as last but not
    // first, and adds no counter.
    struct Case {
        const char* name;
        const char* path;
        const char* right;
        int last, first;
    } cases[] = {
        {"X_GRP_Y_3_3.htm", "DATA\\PREPA\\GRP\\01\\X_GRP_Y_3_3.htm", "pre 3/3", 1, 0},
        {"X_GRP_Y_1_4.htm", "DATA\\PREPA\\GRP\\01\\X_GRP_Y_1_4.htm", "pre 1/4", 0, 1},
        {"X_GRP.htm", "DATA\\PREPA\\GRP\\01\\X_GRP.htm", "pre ", 1, 0}, // pieces 3 and 4 read as empty
        {"PVN_.htm", "", "pre ", 1, 0},                                 // no folder piece: no path
        {"X_..", "", "pre ", 1, 0},                                     // not a plain folder name
    };
    for (const Case& c : cases) {
        CHtmlPVNPrepaMeca page(c.name);
        // The counter is added behind the text set here, so every expected value starts with it.
        page.setSSTitreDroite("pre ");
        page.BuildPath();
        EXPECT_EQ(page.getCheminFichier(), c.path) << c.name;
        EXPECT_EQ(page.getSSTitreDroite(), c.right) << c.name;
        EXPECT_EQ(page.isDernierePage(), c.last) << c.name;
        EXPECT_EQ(page.isPremierePage(), c.first) << c.name;
    }

    CHtmlPVNPrepaMeca page("X_GRP_Y_3_3.htm");
    // The language is read again at each call, so one page gives 04 for IT, 0G for RU and 01 for
    // the unknown XX. The French path keeps folder 01 even after the page was built for 04.
    LEXA_GlobalExternalData::gObj()->setLangue("IT");
    EXPECT_EQ(page.getLangIndex(), "04");
    page.BuildPath();
    EXPECT_EQ(page.getCheminFichier(), "DATA\\PREPA\\GRP\\04\\X_GRP_Y_3_3.htm");
    EXPECT_EQ(page.cheminFrancais(), "DATA\\PREPA\\GRP\\01\\X_GRP_Y_3_3.htm");
    EXPECT_EQ(page.cheminFichierMD(), "DATA\\PREPA\\MD\\04\\PVN_MD.htm");
    LEXA_GlobalExternalData::gObj()->setLangue("RU");
    EXPECT_EQ(page.getLangIndex(), "0G");
    LEXA_GlobalExternalData::gObj()->setLangue("XX");
    EXPECT_EQ(page.getLangIndex(), "01");

    // Without BuildPath there is no folder to put in front, so only the language folder and the
    // name remain.
    CHtmlPVNPrepaMeca unbuilt("Y.htm");
    EXPECT_EQ(unbuilt.cheminFrancais(), "01\\Y.htm");
}

TEST(HtmlFileDemoTest, TheDemoNamesThePageFolders) {
    TestInstallation inst;
    inst.CopyDemo();
    CHtmlFile page("a.htm");
    page.BuildPath();
    EXPECT_EQ(page.getCheminFichier(), "DATA\\HTML\\a.htm");
    CHtmlPVNPrepaMeca prepa("X_GRP_Y_1_2.htm");
    prepa.BuildPath();
    EXPECT_EQ(prepa.getCheminFichier(), "DATA\\PREPAMECA\\GRP\\01\\X_GRP_Y_1_2.htm");
}

} // namespace
