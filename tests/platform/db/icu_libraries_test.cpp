#include "db/firebird.h"
#include "db/icu_libraries.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <glob.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// An ICU library of this machine ("libicuuc.so.72"), found the way a person would look.
std::string InstalledIcuName() {
    glob_t found{};
    std::string name;
    if (::glob("/usr/lib/*/libicuuc.so.[0-9]*", 0, nullptr, &found) == 0 ||
        ::glob("/usr/lib/libicuuc.so.[0-9]*", 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc && name.empty(); ++i) {
            std::string file = found.gl_pathv[i];
            file = file.substr(file.rfind('/') + 1);
            // The name the engine asks for has the major version alone.
            if (file.find('.', std::strlen("libicuuc.so.")) == std::string::npos) name = file;
        }
    }
    ::globfree(&found);
    return name;
}

TEST(IcuLibraries, NamesThatAreNotInstalledAreAnsweredAtOnce) {
    const std::string installed = InstalledIcuName();
    ASSERT_FALSE(installed.empty()) << "the Firebird engine needs ICU";
    struct Case {
        std::string name;
        bool missing;
    } cases[] = {
        {"libicuuc.so.5", true}, // the engine's favourite and its forms
        {"libicuuc.so.5_2", true},
        {"libicui18n.so.52", true},
        {"libicuuc.so.7_2", true},
        {installed, false}, // the one installed goes to the loader
        {"libicui18n.so." + installed.substr(std::strlen("libicuuc.so.")), false},
        {"/nowhere/libicuuc.so.5", false}, // a path, and other libraries, are the loader's
        {"libz.so.1", false},
        {"libicudata.so.5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::db::IsMissingIcuLibrary(c.name.c_str()), c.missing) << c.name;
}

TEST(IcuLibraries, TheLoaderStillLoadsAndFailsAsItDoes) {
    const std::string installed = InstalledIcuName();
    ASSERT_FALSE(installed.empty());
    rt::db::AnswerEngineIcuLoads();
    const int answered = rt::db::EngineIcuLoadsAnswered();
    // A missing name fails with the loader's message, which names it; the program's own loads
    // are the loader's, not answered early.
    EXPECT_EQ(::dlopen("libicuuc.so.5_2", RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_EQ(rt::db::EngineIcuLoadsAnswered(), answered);
    const char* error = ::dlerror();
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("libicuuc.so.5_2"), std::string::npos) << error;
    // The installed one loads.
    void* handle = ::dlopen(installed.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    ::dlclose(handle);
    // So does any other library, and a missing one fails as before.
    handle = ::dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr);
    if (handle) ::dlclose(handle);
    EXPECT_EQ(::dlopen("libnot-a-library-of-this-machine.so", RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_NE(::dlerror(), nullptr);
}

TEST(IcuLibraries, TheEngineFindsItsIcuAndConnects) {
    TestInstallation installation;
    InstallDemoDatabases(installation);
    rt::db::Connection connection;
    ASSERT_TRUE(connection.Open(rt::db::LocalDatabase(installation.Root() + "/BASES/GPC2.FDB"), "", ""))
        << connection.LastError();
    // The engine has loaded the installed ICU library, under the name it asked for.
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    EXPECT_NE(text.str().find(InstalledIcuName()), std::string::npos);
    // The names it tried that are not installed were answered at once.
    EXPECT_GT(rt::db::EngineIcuLoadsAnswered(), 0);
    connection.Close();
}

// The shortcut is the engine's alone: the process's dlopen is the loader's, so that a library
// whose RUNPATH names its plug-in folder ($ORIGIN/sub) finds its plug-in by bare name. The probe
// holds the program's loader code and the engine's client library, with the shortcut in place.
TEST(IcuLibraries, OtherLibrariesLoadThroughTheirOwnRunpath) {
    rt::db::AnswerEngineIcuLoads();
    Dl_info where{};
    ASSERT_NE(::dladdr(::dlsym(RTLD_DEFAULT, "dlopen"), &where), 0);
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_STRNE(where.dli_fname, self) << "the program defines the process's dlopen";

    // The probe and the library are built beside the fake vehicle driver.
    const std::string folder = std::filesystem::path(RZ_FAKE_VEHICLE_DRIVER).parent_path().string() + "/runpath";
    const std::string command = folder + "/rz_runpath_probe " + folder + "/librz_runpath_host.so >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the library did not find its plug-in";
}

} // namespace
