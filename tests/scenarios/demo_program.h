#pragma once
// The whole program on a copy of the demo installation, started as the diagnostic desktop starts
// it (without the trace dialog), and the technician's walk to the items of the complementary
// menu.
#include "shell/mirvanApp.h"

#include "dispatch/VOQ_Manager.h"
#include "forms/controls.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "support/databases.h"
#include "support/screen.h"
#include "win/winsys.h"

#include <fstream>
#include <sstream>
#include <string>

namespace demo_program {

inline std::string LauncherList() {
    std::ifstream in(std::string(RZ_SOURCE_DIR) + "/demo/launcher.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string list = text.str();
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    return list;
}

class DemoProgramTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        Display().SetBudget(10 * 60 * 1000, 200000);
    }
    void TearDown() override { g_bTraceDialog = 0; }
    int Run() {
        std::string program = "rz2000";
        std::string noTrace = "noTrace";
        std::string list = LauncherList();
        // The desktop gives the vehicle's serial number.
        const size_t dam = list.find("ppsDAM=");
        if (dam != std::string::npos) list.insert(dam + 7, "123456");
        char* argv[] = {program.data(), noTrace.data(), list.data(), nullptr};
        rt::win::ResetWindowSystem();
        return OwlMain(3, argv);
    }
    static TEvMainWindow* Main() { return g_pMirvanApp ? g_pMirvanApp->m_pEvMainWindow : nullptr; }
    static bool MenuShown() {
        TEvMainWindow* w = Main();
        return w && w->m_iPendingKind == 2 && w->m_pListBox->GetCount() > 0 && w->m_bWaitingForKey;
    }
    static bool UsualShown(const std::string& text) {
        TEvMainWindow* w = Main();
        if (!w || w->m_iPendingKind != 1 || !w->m_bWaitingForKey) return false;
        const auto& lines = w->GetTextZone()->GetSheet().Lines;
        for (int i = 0; i < lines.GetItemsInContainer(); ++i)
            if (lines[i] && lines[i]->find(text) != std::string::npos) return true;
        return false;
    }
    void SeeAndPress(const std::string& text, UINT key) {
        Display().WaitFor("a usual cell with " + text, [text] { return UsualShown(text); });
        Press(key);
    }
    void ChooseInMenu(int downs) {
        Display().WaitFor("a menu", [] { return MenuShown(); });
        for (int i = 0; i < downs; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
    }
    // From the welcome cell into the vehicle tree, then F5 and the complementary menu's item.
    void ToComplementaryItem(int item) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0); // the vehicle type, which starts the session trace
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        ChooseInMenu(item);
    }
};

} // namespace demo_program
