// A vehicle-interface driver that cannot be used, in real mode on the demo installation: the
// technician is told which library Veholink.ini names and why it cannot be used, instead of being
// sent to the interface's cable; and a driver that refused its opening is asked nothing more.
#include "real_mode.h"

#include "forms/dialogs.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DriverFailureTest : public real_mode::RealModeTest {};

TEST_F(DriverFailureTest, TheLibraryAndWhyItCannotBeUsedAreTold) {
    const std::string driver = inst.Root() + "/EXE/rzvc_driver.so";
    const struct {
        const char* cause;
        std::function<void()> make;
        const char* told;
        bool opened; // the driver's opening was asked (and nothing after it)
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(driver); }, "Ce fichier n'existe pas.", false},
        {"not a shared library",
         [&] {
             std::filesystem::remove(driver);
             inst.WriteFile("EXE/rzvc_driver.so", "MZ not a library\n");
         },
         "Ce fichier n'est pas une bibliothèque partagée que l'outil peut charger.", false},
        {"a name of the interface missing",
         [&] {
             std::filesystem::remove(driver);
             std::filesystem::copy_file(RZ_FAKE_TESTER_DRIVER, driver);
         },
         "La bibliothèque ne fournit pas la fonction rzvc_abi_version de l'interface des pilotes.", false},
        {"its opening refused (no scenario file)", [&] { std::filesystem::remove(inst.Root() + "/driver.scn"); },
         "Le pilote a refusé de s'ouvrir (réponse -1)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // A new file each time: the loader may still map the one of the run before.
        std::filesystem::remove(driver);
        std::filesystem::copy_file(RZ_FAKE_VEHICLE_DRIVER, driver);
        Scenario("");
        ResetForAnotherRun();
        m_Boxes.clear();
        c.make();
        AnswerBox(VK_RETURN);
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        ASSERT_EQ(m_Boxes.size(), 1u);
        const std::string& box = m_Boxes[0];
        for (const std::string& part :
             {std::string("Le pilote de l'interface véhicule ne peut pas être utilisé."),
              std::string("Bibliothèque nommée par Veholink.ini : EXE\\rzvc_driver.so"), std::string(c.told)})
            EXPECT_NE(box.find(part), std::string::npos) << part << "\n" << box;
        EXPECT_EQ(box.find("Brenvik Sorbel Interface"), std::string::npos) << "no cable advice\n" << box;
        EXPECT_NE(DebugOfRun().find("Sortie ligne 771"), std::string::npos);
        // The driver's log: its opening at most, nothing asked after it, not even its close.
        const std::vector<std::string> log = DriverLog();
        if (c.opened) {
            ASSERT_EQ(log.size(), 1u) << DriverLogText();
            EXPECT_EQ(log[0].rfind("open ", 0), 0u) << DriverLogText();
        } else {
            EXPECT_TRUE(log.empty()) << DriverLogText();
        }
    }
}

} // namespace
