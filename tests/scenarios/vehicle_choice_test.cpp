// The vehicle-type item of the demo's root menu, on the whole program started as the diagnostic
// desktop starts it: the desktop's vehicle and serial number answer the type choice and the entry,
// and both reach the context and TRACE.TXT.
#include "walk.h"

#include "shell/mirvanApp.h"

#include "cards/IdCard.h"
#include "cards/ScreenRequests.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/globaldata.h"
#include "screens/TEvMainWindow.h"
#include "support/databases.h"
#include "support/screen.h"
#include "tree/Contexte.h"
#include "win/winsys.h"
#include "winlib/choixvehicule.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class VehicleChoiceTest : public walk::DemoWalkTest {
protected:
    VehicleChoiceTest() {
        m_bNoTrace = true;
        m_sSerialNumber = "123456";
    }
    // Enter on the main window once it shows the screen of that code.
    void EnterOnCard(int code, const std::string& what) {
        const int kind = code == IdCard::_DISPLAYMENU ? 2 : 1;
        Display().WaitFor(what, [code, kind] {
            return PendingScreenCard(code) != nullptr && g_pMirvanApp->m_pEvMainWindow->m_iPendingKind == kind;
        });
        Display().Do("Enter on " + what, [] { g_pMirvanApp->m_pEvMainWindow->EvKeyDown(VK_RETURN, 1, 0); });
    }
};

TEST_F(VehicleChoiceTest, TheDesktopsVehicleAndSerialNumberGoOnTheContextAndIntoTraceTxt) {
    EnterOnCard(IdCard::_DISPLAYUSUALCELLS, "the welcome screen");
    EnterOnCard(IdCard::_DISPLAYMENU, "the root menu, on its vehicle-type item");
    EnterOnCard(IdCard::_DISPLAYUSUALCELLS, "the vehicle tree's entry");
    std::string type, title, bigTitle;
    int32_t serial = 0, socket = -1;
    Display().WaitFor("the serial number on the context", [] {
        return g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context->GetSerialNumber() != 0 &&
               PendingScreenCard(IdCard::_DISPLAYUSUALCELLS) != nullptr;
    });
    Display().Do("read the context and quit", [&] {
        const Contexte* context = g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context;
        type = context->GetTypeCommercial(socket);
        serial = context->GetSerialNumber();
        // On a workshop PC (no tool target) the title line is the vehicle's.
        ZORVANE_GlobalExternalData::gObj()->getDataServer()->setTarget(0);
        g_pMirvanApp->m_pEvMainWindow->GetScreenTitle(title);
        if (const ParamBigTitle* big = g_pMirvanApp->m_pEvMainWindow->m_pBigTitleRequest)
            bigTitle = big->min_type + " " + big->chassis_number;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(type, "DEMO BERLINE");
    EXPECT_EQ(socket, 0);
    EXPECT_EQ(serial, 123456);
    // The screens' title line names the vehicle chosen as the right header does: its type and
    // its number (the number the context held when the type was chosen).
    EXPECT_EQ(bigTitle.rfind("DEMO BERLINE ", 0), 0u) << bigTitle;
    EXPECT_EQ(title, bigTitle);
    // The vehicle tree's trace cell starts TRACE.TXT afresh, before the entry.
    const std::string trace = inst.ReadFile("TRACE.TXT");
    const size_t header = trace.find("$FES$20$TL$SN=TESK2000 COM simulé\r\n");
    const size_t entered = trace.find("$PH$61107$FES$10$TL$123456\r\n\r\n");
    EXPECT_NE(header, std::string::npos) << trace;
    EXPECT_NE(entered, std::string::npos) << trace;
    EXPECT_LT(header, entered);
}

// A vehicle code of the desktop that the tool does not know is told, and the technician chooses the
// vehicle: the one chosen, not the first of the list, goes on the context and into the trace.
TEST_F(VehicleChoiceTest, AnUnknownVehicleOfTheDesktopIsToldAndChosen) {
    m_sVehicleCode = "Z9";
    EnterOnCard(IdCard::_DISPLAYUSUALCELLS, "the welcome screen");
    EnterOnCard(IdCard::_DISPLAYMENU, "the root menu, on its vehicle-type item");
    AnswerBox(VK_RETURN);
    std::vector<std::string> labels;
    std::string shown;
    WhenOnTop<TChoixVehiculeWindow>([&](TChoixVehiculeWindow& w) {
        labels = w.getVehList();
        shown = ScreenText();
    });
    Press(VK_DOWN);
    Press(VK_RETURN);
    std::string type;
    int32_t socket = -1;
    Display().WaitFor("a vehicle type on the context", [&] {
        type = g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Context->GetTypeCommercial(socket);
        return !type.empty();
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0],
              "Le véhicule « Z9 » donné par le lanceur n'est pas connu de l'outil : choisissez le véhicule.|");
    // The list's help line (the demo's phrase 110001, with no star) says what to do there.
    EXPECT_NE(shown.find("Sélectionnez le type du véhicule puis validez"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Saisir"), std::string::npos) << shown;
    ASSERT_GT(labels.size(), 1u);
    EXPECT_EQ(type, labels[1]);
    EXPECT_NE(inst.ReadFile("TRACE.TXT").find("$PH$53956$FES$10$TL$" + labels[1]), std::string::npos);
}

} // namespace
