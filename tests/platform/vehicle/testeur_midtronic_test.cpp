// The battery tester: the simulated tester of simmid.ini, the driver library named by the setup,
// and the refusals without either.
#include "vehicle/TesteurMidtronic.h"

#include "support/installation.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class TesterTest : public InstallationTest {};

TEST_F(TesterTest, TheSimulatedTesterAnswersFromItsFile) {
    inst.WriteSetup("ModeSIMU=1\nPathFichSimu=SIMU\\\n");
    {
        TesteurMidtronic tester;
        EXPECT_FALSE(tester.MidStart()) << "no simmid.ini";
        // A preset value shows that a failed GetInfo leaves the caller's string untouched.
        std::string value = "kept";
        EXPECT_FALSE(tester.GetInfo("B RSLT", value));
        EXPECT_EQ(value, "kept");
        tester.MidStop();
    }
    // Attente=2 makes the first two GetStatus calls answer 6 before Statut's 7 appears, and 7 then
    // stays. An item is looked up without its space: "B RSLT" reads the key BRSLT.
    inst.WriteFile("SIMU/simmid.ini", "[MIDTRONICS]\r\nAttente=2\r\nStatut=7\r\nBRSLT=3\r\nTCODE=ABCDEFG-1234567\r\n");
    TesteurMidtronic tester;
    ASSERT_TRUE(tester.MidStart());
    EXPECT_EQ(tester.GetStatus(), 6);
    EXPECT_EQ(tester.GetStatus(), 6);
    EXPECT_EQ(tester.GetStatus(), 7);
    EXPECT_EQ(tester.GetStatus(), 7);
    std::string b;
    std::string t;
    EXPECT_TRUE(tester.GetInfo("B RSLT", b));
    EXPECT_TRUE(tester.GetInfo("T CODE", t));
    EXPECT_EQ(b, "3");
    EXPECT_EQ(t, "ABCDEFG-1234567");
    tester.MidStop();
    EXPECT_EQ(tester.GetStatus(), 0) << "no session after the stop";

    // Without Attente there is no waiting phase, so the first GetStatus already gives Statut's 2.
    inst.WriteFile("SIMU/simmid.ini", "[MIDTRONICS]\nStatut=2\nTCODE=X\n");
    TesteurMidtronic failing;
    ASSERT_TRUE(failing.MidStart());
    EXPECT_EQ(failing.GetStatus(), 2);
    EXPECT_FALSE(failing.GetInfo("B RSLT", b)) << "no key, no value";
}

TEST_F(TesterTest, OutsideSimulationTheNamedDriverIsLoaded) {
    // Two refusals: a setup that names no driver, and one that names a file which does not exist.
    for (const char* setup : {"ModeSIMU=0\n", "ModeSIMU=0\nDriverMidtronics=/nowhere/libnone.so\n"}) {
        inst.WriteSetup(setup);
        TesteurMidtronic tester;
        EXPECT_FALSE(tester.MidStart()) << setup;
        tester.MidStop();
    }
    // The driver is named as an installation names it: a file of the installation.
    std::filesystem::create_directories(inst.Root() + "/DRIVERS");
    std::filesystem::copy_file(RZ_FAKE_TESTER_DRIVER, inst.Root() + "/DRIVERS/testeur.so");
    // The setup's lower-case folder and backslash must still find DRIVERS/testeur.so on a
    // case-sensitive file system.
    inst.WriteSetup("ModeSIMU=0\nDriverMidtronics=drivers\\testeur.so\n");
    // A handle of our own keeps the driver loaded, so that it can tell what the tester called.
    void* library = dlopen((inst.Root() + "/DRIVERS/testeur.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    // Opening the same file twice gives one loaded library, so this function reports the calls
    // made through the tester's own handle.
    auto calls = reinterpret_cast<const char* (*)()>(dlsym(library, "rzmidtest_calls"));
    ASSERT_NE(calls, nullptr);
    {
        TesteurMidtronic tester;
        ASSERT_TRUE(tester.MidStart());
        EXPECT_EQ(tester.GetStatus(), 6);
        EXPECT_EQ(tester.GetStatus(), 7);
        std::string b;
        std::string t;
        EXPECT_TRUE(tester.GetInfo("B RSLT", b));
        EXPECT_TRUE(tester.GetInfo("T CODE", t));
        // An item the driver doesn't know is refused, and t still holds the T CODE answer checked
        // below.
        EXPECT_FALSE(tester.GetInfo("OTHER", t));
        EXPECT_EQ(b, "5");
        EXPECT_EQ(t, "FAKE123-4567890");
        tester.MidStop();
    }
    // Two GetStatus calls give two "status" entries, while GetInfo leaves none. This must be read
    // before dlclose, since both the function and its text belong to the library.
    EXPECT_STREQ(calls(), "start status status stop ");
    dlclose(library);
}

} // namespace
