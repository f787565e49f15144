/*
 * Checks how the database settings are taken from the setup file, given defaults, trimmed and
 * joined into database names. The values are read once and kept, so a changed file shows only
 * after ForgetSettings.
 */
#include "db/settings.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

using SettingsTest = InstallationTest;

TEST_F(SettingsTest, DefaultsWhenTheSetupIsSilent) {
    inst.WriteSetup("ModeSIMU=1\n");
    const rt::db::DatabaseSettings& s = rt::db::Settings();
    EXPECT_EQ(s.folder, "BASES");
    EXPECT_EQ(s.file, "GPC2.FDB");
    EXPECT_EQ(s.login, "");
    EXPECT_EQ(s.password, "");
    EXPECT_EQ(s.engineFolder, "C:\\APP\\KASTORIN\\EXE\\BaseMotr");
    EXPECT_EQ(rt::db::ParameterDatabaseName(), "BASES\\GPC2.FDB");
    EXPECT_EQ(rt::db::EngineDatabaseName(), "C:\\APP\\KASTORIN\\EXE\\BaseMotr\\RUNKITDB.FDB");
}

TEST_F(SettingsTest, ValuesLoseTheirTrailingBackslashesAndAreReadOnce) {
    // Once the escapes are resolved, the folder ends in two backslashes and both must go; the
    // login and password lose theirs too, not just the paths.
    inst.WriteSetup("PATH_CBDPARAM=D:\\DATA\\CBD\\\\\n"
                    "FichierCBDParam=PARAM.FDB\\\n"
                    "LoginCBDParam=atelier\\\n"
                    "MdpCBDParam=secret\\\n"
                    "PathBdDMoteur=E:\\MOTEUR\\\n");
    const rt::db::DatabaseSettings& s = rt::db::Settings();
    EXPECT_EQ(s.folder, "D:\\DATA\\CBD");
    EXPECT_EQ(s.file, "PARAM.FDB");
    EXPECT_EQ(s.login, "atelier");
    EXPECT_EQ(s.password, "secret");
    EXPECT_EQ(s.engineFolder, "E:\\MOTEUR");

    inst.WriteFile("setup.ini", "FichierCBDParam=OTHER.FDB\n");
    // The file now names OTHER.FDB, yet the kept value still answers until ForgetSettings is
    // called.
    EXPECT_EQ(rt::db::Settings().file, "PARAM.FDB");
    rt::db::ForgetSettings();
    EXPECT_EQ(rt::db::Settings().file, "OTHER.FDB");
}

TEST_F(SettingsTest, AnEmptyEngineFolderStaysEmpty) {
    // A key present with no value is not a missing key: the default folder does not apply, and the
    // database name gets no leading backslash.
    inst.WriteSetup("PathBdDMoteur=\n");
    EXPECT_EQ(rt::db::Settings().engineFolder, "");
    EXPECT_EQ(rt::db::EngineDatabaseName(), "RUNKITDB.FDB");
}

} // namespace
