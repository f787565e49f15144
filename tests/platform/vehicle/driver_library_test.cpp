// The drivers that the setup names, the vehicle driver and the battery tester's, are loaded by one
// rule: a library of the installation only.
#include "vehicle/DllComDynamique.h"
#include "vehicle/TesteurMidtronic.h"
#include "vehicle/driver_library.h"

#include "support/installation.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class DriverLibraryTest : public InstallationTest {
protected:
    void SetUp() override {
        outside = inst.Root() + "-outside";
        fs::create_directories(outside);
        fs::create_directories(inst.Root() + "/DRIVERS");
        // The same drivers, beside the installation and linked from inside it.
        fs::copy_file(RZ_FAKE_TESTER_DRIVER, outside + "/testeur.so");
        fs::copy_file(RZ_FAKE_VEHICLE_DRIVER, outside + "/vehicule.so");
        fs::create_symlink(outside + "/testeur.so", inst.Root() + "/DRIVERS/lien_testeur.so");
        fs::create_symlink(outside + "/vehicule.so", inst.Root() + "/DRIVERS/lien_vehicule.so");
    }
    void TearDown() override {
        DllComDynamique::Reset(false);
        ContexteCom::SetNomDllCom("");
        std::error_code ec;
        fs::remove_all(outside, ec);
    }
    static bool Mapped(const std::string& path) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    }
    std::string outside;
};

TEST_F(DriverLibraryTest, DriversOutsideTheInstallationAreNotLoaded) {
    const std::string up = "..\\" + fs::path(outside).filename().string() + "\\";
    struct Case {
        std::string tester;
        std::string vehicle;
    } cases[] = {
        {up + "testeur.so", up + "vehicule.so"},
        {"drivers\\..\\" + up + "testeur.so", "drivers\\..\\" + up + "vehicule.so"},
        {"drivers\\lien_testeur.so", "drivers\\lien_vehicule.so"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(rt::vehicle::OpenDriverLibrary(c.tester, why), nullptr) << c.tester;
        EXPECT_EQ(why, "outside the installation") << c.tester;

        inst.WriteSetup("ModeSIMU=0\nDriverMidtronics=" + c.tester + "\n");
        {
            TesteurMidtronic tester;
            EXPECT_FALSE(tester.MidStart()) << c.tester;
            tester.MidStop();
        }
        EXPECT_FALSE(Mapped(outside + "/testeur.so")) << c.tester;

        ContexteCom::SetNomDllCom(c.vehicle);
        ContexteCom::SetParametresDllCom("");
        EXPECT_EQ(DllComDynamique::Init(), 0) << c.vehicle;
        EXPECT_FALSE(DllComDynamique::IsLoaded()) << c.vehicle;
        EXPECT_FALSE(Mapped(outside + "/vehicule.so")) << c.vehicle;
        DllComDynamique::Reset(false);
    }
    // A path of the system names a file of the installation's drive C, never the outside one.
    inst.WriteSetup("ModeSIMU=0\nDriverMidtronics=" + outside + "/testeur.so\n");
    {
        TesteurMidtronic tester;
        EXPECT_FALSE(tester.MidStart());
        tester.MidStop();
    }
    EXPECT_FALSE(Mapped(outside + "/testeur.so"));
    // Inside, under any case of its folder's name, each loads.
    fs::copy_file(RZ_FAKE_TESTER_DRIVER, inst.Root() + "/DRIVERS/testeur.so");
    std::string why;
    void* library = rt::vehicle::OpenDriverLibrary("drivers\\testeur.so", why);
    EXPECT_NE(library, nullptr) << why;
    if (library) dlclose(library);
    EXPECT_EQ(rt::vehicle::OpenDriverLibrary("", why), nullptr);
    EXPECT_EQ(why, "no driver named");
}

} // namespace
