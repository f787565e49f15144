// The new-vehicle preparation from the root menu, as a new technician starts it: the tree takes
// the desktop's vehicle and identifies it, so that the identification form shows the vehicle and
// its VIN; F1 leaves the form back to the tree, and a completed form keeps the preparer's identity
// even in a folder that does not exist yet.
#include "walk.h"

#include "pvn/TEvIdPVN.h"
#include "runtime/paths.h"
#include "runtime/profile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kPreparation = "Préparation du véhicule neuf";

class PvnPreparationTest : public walk::DemoWalkTest {
protected:
    // From the welcome cell to the identification form; reads its lines and its F1 key.
    void ToTheIdentificationForm() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ReadMenu();
        ChooseInMenu(2);
        SeeAndPress(kPreparation, VK_RETURN);
        WhenOnTop<TEvSaisieIdPVN>([this](TEvSaisieIdPVN& form) {
            m_Lines.clear();
            for (int i = 0; i < form.GetNbChamps(); ++i)
                m_Lines.push_back(form.GetValeur(i));
            m_bPrevious = form.IsKeyVisible(0) != 0;
            m_iLine = form.GetLigneCourante();
        });
    }
    void ExpectTheVehicleOnTheForm() {
        ASSERT_FALSE(m_Menus.empty());
        ASSERT_GT(m_Menus[0].size(), 2u);
        EXPECT_EQ(m_Menus[0][2], "Préparation du véhicule neuf.");
        ASSERT_EQ(m_Lines.size(), 6u);
        EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_Vehicule], "DEMO BERLINE") << "the desktop's vehicle";
        EXPECT_EQ(m_Lines[TEvSaisieIdPVN::ePVN_VIN], "VF7ZKBERL00000001") << "the identified vehicle's VIN";
        EXPECT_TRUE(m_bPrevious) << "F1 is on the key bar";
    }
    std::vector<std::string> m_Lines;
    bool m_bPrevious = false;
    int m_iLine = -1;
};

TEST_F(PvnPreparationTest, TheFormShowsTheVehicleAndF1LeavesItBackToTheTree) {
    ToTheIdentificationForm();
    Press(VK_F1);
    // Back through the tree's cells to the root menu.
    SeeAndPress("Identification du véhicule", VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1);
    SeeAndPress(kPreparation, VK_F1);
    ReadMenu();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ExpectTheVehicleOnTheForm();
    ASSERT_EQ(m_Menus.size(), 2u);
    EXPECT_EQ(m_Menus[1], m_Menus[0]) << "back on the root menu";
}

TEST_F(PvnPreparationTest, ACompletedFormKeepsThePreparerInAFolderMadeForIt) {
    std::string setup = inst.ReadFile("setup.ini");
    const size_t at = setup.find("PathPreservedFiles=PRESERVE\\");
    ASSERT_NE(at, std::string::npos);
    setup.replace(at, std::string("PathPreservedFiles=PRESERVE\\").size(), "PathPreservedFiles=ATELIER\\PVN\\");
    inst.WriteFile("setup.ini", setup);
    ToTheIdentificationForm();
    // Surname, first name and site, then the OPR number; Enter again on it completes the form.
    for (const char* value : {"DUPONT", "Marie", "Atelier Nord", "12000"}) {
        Type(value);
        Press(VK_RETURN);
    }
    Press(VK_RETURN);
    Display().WaitFor("the preparer kept", [] { return rt::FileExists("ATELIER\\PVN\\infopvn.ini"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ExpectTheVehicleOnTheForm();
    EXPECT_EQ(m_iLine, TEvSaisieIdPVN::ePVN_NomPreparateur) << "the form starts on the first empty line";
    const std::string file = "ATELIER\\PVN\\infopvn.ini";
    EXPECT_EQ(rt::ProfileString("IDPVN", "NOM", "", file), "DUPONT");
    EXPECT_EQ(rt::ProfileString("IDPVN", "PRENOM", "", file), "Marie");
    EXPECT_EQ(rt::ProfileString("IDPVN", "SITE", "", file), "Atelier Nord");
}

} // namespace
