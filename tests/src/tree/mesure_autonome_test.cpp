/*
 * Checks a MesureAutonome element: its display text and vehicle data, what a copy keeps, and
 * LanceAppli, which starts the program named by RZMESURE in the setup. LanceAppli returns 0 in
 * each case here, whether or not a program started, so the tests judge the outcome by the message
 * boxes, the debug trace and what the started process leaves behind. The setup has to be written
 * before the call.
 */
#include "tree/MesureAutonome.h"

#include "base/Bounds.h"
#include "forms/globaldata.h"
#include "runtime/process.h"
#include "support/installation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {
const char* const kEchec = "Impossible d'ouvrir l'application. Vérifiez qu'elle est bien installée.";

class MesureAutonomeTest : public InstallationTest {};
} // namespace

TEST_F(MesureAutonomeTest, FreshElementCopiesAndDefaultText) {
    MesureAutonome mesure;
    EXPECT_TRUE(mesure.GetListe().IsEmpty());
    EXPECT_EQ(mesure.m_bLance, 0);
    EXPECT_EQ(mesure.GetSerialNumber(), 0);

    mesure.AddDefaultText();
    mesure.SetTypeCommercial("ORLA");
    mesure.SetSerialNumber(SerialNumber(4321));
    mesure.m_bLance = 1;
    const ListString lines = mesure.GetListe();
    ASSERT_EQ(lines.GetItemsInContainer(), 1);
    EXPECT_EQ(*lines[0], "Appli Indépendante.");
    EXPECT_EQ(*lines.GetRawStrings()[0], "$TL$Appli Indépendante.");
    EXPECT_EQ(mesure.GetTypeCommercial(), "ORLA");
    EXPECT_EQ(mesure.GetSerialNumber(), 4321);

    const MesureAutonome copy(mesure);
    EXPECT_EQ(copy.GetListe().GetItemsInContainer(), 1);
    EXPECT_EQ(copy.m_bLance, 1);
    EXPECT_EQ(copy.GetTypeCommercial(), "") << "the vehicle is not copied";
    EXPECT_EQ(copy.GetSerialNumber(), 0);
}

TEST_F(MesureAutonomeTest, NothingStartsOnAToolOfAnotherTarget) {
    // The program is missing on purpose: if the target were not checked first, the launch would
    // fail and raise a message box, which the last check would catch.
    inst.WriteSetup("CibleOutil=0\nRZMESURE=C:\\RZM\\absent.exe\n");
    MesureAutonome mesure;
    EXPECT_EQ(mesure.LanceAppli(), 0);
    EXPECT_TRUE(inst.Display().MessageBoxes().empty());
}

TEST_F(MesureAutonomeTest, AMissingProgramIsReportedAndTheCallerGoesOn) {
    for (const char* setup : {"", "RZMESURE=C:\\RZM\\absent.exe\n"}) {
        // Both passes share one fixture, so the boxes of the first pass must go or the second
        // would count two.
        inst.Display().Clear();
        inst.WriteSetup(setup);
        MesureAutonome mesure;
        EXPECT_EQ(mesure.LanceAppli(), 0) << setup;
        ASSERT_EQ(inst.Display().MessageBoxes().size(), 1u) << setup;
        EXPECT_EQ(inst.Display().MessageBoxes()[0].text, kEchec);
        EXPECT_EQ(inst.Display().MessageBoxes()[0].caption, "Erreur");
        EXPECT_EQ(inst.Display().MessageBoxes()[0].type, MB_OK);
    }
    EXPECT_NE(inst.Debug().find("MesureAutonome::LanceAppli => echec"), std::string::npos);
}

TEST_F(MesureAutonomeTest, TheProgramStartsInItsOwnFolder) {
    // The script writes its working folder to a relative path, so lance.txt turns up in C/RZM only
    // if the process was started there.
    inst.WriteFile("C/RZM/rzm.sh", "#!/bin/sh\npwd > lance.txt\n");
    // Starting the script needs the execute right, which owner_all includes.
    std::filesystem::permissions(inst.Root() + "/C/RZM/rzm.sh", std::filesystem::perms::owner_all);
    inst.WriteSetup("RZMESURE=C:\\RZM\\rzm.sh\n");

    MesureAutonome mesure;
    EXPECT_EQ(mesure.LanceAppli(), 0);
    EXPECT_TRUE(inst.Display().MessageBoxes().empty());
    // Waiting for the process comes before reading lance.txt; otherwise the file might be read
    // before the script has written it.
    EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
    EXPECT_EQ(inst.ReadFile("C/RZM/lance.txt"), inst.Root() + "/C/RZM\n");
}
