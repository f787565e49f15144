// The family pictures of the global-test and fault screens: the icon folder of the setup and the
// picture name of the engine database.
#include "cards/ImagesFamilles.h"

#include "db/firebird.h"
#include "runtime/paths.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ImagesFamillesTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup(std::string("PATH_ICON=DATA\\ICONES\\\n") + kDemoDatabaseSetup);
        InstallDemoDatabases(inst);
    }
};

TEST_F(ImagesFamillesTest, TheIconFolderFollowedByTheStrippedPictureName) {
    struct Case {
        const char* famille;
        const char* image;
    } cases[] = {
        {"INJ", "DATA\\ICONES\\inj.bmp"},
        {"AIRBAG", "DATA\\ICONES\\airbag.bmp"}, // stored with blanks around it
        {"INCONNUE", "DATA\\ICONES\\"},         // no picture: the folder alone
        {"inj", "DATA\\ICONES\\"},              // family codes are exact
    };
    ImagesFamilles images;
    for (const Case& c : cases)
        EXPECT_EQ(images.GetImageFamille(c.famille), c.image) << c.famille;
}

TEST_F(ImagesFamillesTest, APictureNameThatWouldLeaveTheFolderGivesTheFolderAlone) {
    {
        rt::db::Connection base;
        ASSERT_TRUE(base.Open(rt::db::LocateDatabase("BASES\\RUNKITDB.FDB"), "", "")) << base.LastError();
        ASSERT_TRUE(base.ExecuteScriptStatement(
            "UPDATE FAMILLE SET NOM_BMP_TG = ' ..\\..\\setup.ini ' WHERE CODE_FAMILLE = 'INJ'"));
        ASSERT_TRUE(base.Commit());
    }
    EXPECT_EQ(ImagesFamilles().GetImageFamille("INJ"), "DATA\\ICONES\\");
}

TEST(ImagesFamilles, WithoutTheEngineDatabaseTheFolderAlone) {
    TestInstallation inst;
    inst.WriteSetup("PATH_ICON=DATA\\ICON\\\nPathBdDMoteur=NOWHERE\n");
    EXPECT_EQ(ImagesFamilles().GetImageFamille("INJ"), "DATA\\ICON\\");
}

} // namespace
