// The family pictures of the global-test and fault screens: the icon folder of the setup and the
// picture name of the engine database.
#include "cards/ImagesFamilles.h"

#include "db/firebird.h"
#include "runtime/paths.h"
#include "support/databases.h"
#include "support/installation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// Every family of the demo's database has its picture in the demo's icon folder: a missing one is a
// grey square beside the family on the fault and global-test screens.
TEST_F(ImagesFamillesTest, EveryPictureTheDemosDatabaseNamesIsInTheDemo) {
    std::vector<std::string> families;
    {
        rt::db::Connection base;
        ASSERT_TRUE(base.Open(rt::db::LocateDatabase("BASES\\RUNKITDB.FDB"), "", "")) << base.LastError();
        rt::db::Statement query(base, "SELECT CODE_FAMILLE FROM FAMILLE WHERE NOM_BMP_TG IS NOT NULL");
        ASSERT_TRUE(query.Execute()) << base.LastError();
        while (query.Fetch())
            families.push_back(query.GetString(0));
    }
    ASSERT_GE(families.size(), 5u);
    ImagesFamilles images;
    std::vector<std::string> missing;
    for (std::string family : families) {
        while (!family.empty() && family.back() == ' ')
            family.pop_back();
        std::string picture = images.GetImageFamille(family);
        picture = picture.substr(picture.rfind('\\') + 1);
        if (picture.empty() || !std::filesystem::exists(std::string(RZ_DEMO_DIR) + "/DATA/ICON/" + picture))
            missing.push_back(family + " " + picture);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(ImagesFamilles, WithoutTheEngineDatabaseTheFolderAlone) {
    TestInstallation inst;
    inst.WriteSetup("PATH_ICON=DATA\\ICON\\\nPathBdDMoteur=NOWHERE\n");
    EXPECT_EQ(ImagesFamilles().GetImageFamille("INJ"), "DATA\\ICON\\");
}

} // namespace
