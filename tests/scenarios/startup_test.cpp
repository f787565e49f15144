// The program's start-up on a copy of the demo installation: the program entry called as the
// diagnostic desktop calls it, its boxes and screens answered by the headless display's script.
#include "shell/mirvanApp.h"

#include "walk.h"

#include "base/CGestionSTC.h"
#include "base/CModeRZ2000.h"
#include "cards/IdCard.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "managers/COM_Manager_SIMU.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "support/databases.h"
#include "support/screen.h"
#include "tracelib/saisie_pdv.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string LauncherList() {
    std::ifstream in(std::string(RZ_SOURCE_DIR) + "/demo/launcher.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string list = text.str();
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    return list;
}

// A simulated manager whose initialisation fails, as a missing interface makes it fail.
class FailingComManager : public COM_Manager_SIMU {
public:
    int Init() override { return 0; }
};

// A provider connection that always connects and counts its calls.
class OpenConnexion : public ProviderConnection {
public:
    OpenConnexion() { UtilInternet::SetConnexion(this); }
    ~OpenConnexion() override { UtilInternet::SetConnexion(nullptr); }
    int Open(const std::string&) override { return ++opens, 1; }
    void Close() override { ++closes; }
    int opens = 0, closes = 0;
};

class StartupTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        // No run may hang: a budget of virtual time and of messages ends it as a failure.
        Display().SetBudget(10 * 60 * 1000, 200000);
    }
    void TearDown() override { g_bTraceDialog = 0; }

    // Sets keys of the demo's setup (each line "Key=value"), in place of the demo's values.
    void AddSetup(const std::string& lines) const {
        inst.CopyDemo();
        std::set<std::string> keys;
        std::istringstream given(lines);
        for (std::string line; std::getline(given, line);)
            keys.insert(line.substr(0, line.find('=') + 1));
        std::istringstream demo(inst.ReadFile("setup.ini"));
        std::string kept;
        for (std::string line; std::getline(demo, line);)
            if (!keys.count(line.substr(0, line.find('=') + 1))) kept += line + "\n";
        inst.WriteSetup(kept + lines);
    }

    int Run() {
        std::string program = "rz2000";
        std::string list = LauncherList();
        char* argv[] = {program.data(), list.data(), nullptr};
        rt::win::ResetWindowSystem();
        return OwlMain(m_bFromDesktop ? 2 : 1, argv);
    }

    // At the first wait of the message loop with the start-up done: notes whether the dispatcher
    // was ready, then ends the run.
    void QuitOnceStarted() {
        Display().Do("started", [this] {
            m_bReady = g_pMirvanApp && g_pMirvanApp->m_bVoqManagerReady;
            PostQuitMessage(0);
        });
    }

    // The card of a screen request of that code, waiting in the dispatcher's list.
    static IdCard* PendingScreenCard(int code) {
        if (!g_pMirvanApp || !g_pMirvanApp->m_pVoqManager) return nullptr;
        List_IdCard& list = g_pMirvanApp->m_pVoqManager->m_oListIdCard;
        for (int i = 0; i < list.GetItemsInContainer(); ++i) {
            IdCard* card = list[i];
            if (card && card->addressee == IdCard::SCREEN && card->request && card->request->code == code &&
                !card->answer)
                return card;
        }
        return nullptr;
    }

    // Reads the lines of the box on top when it shows, then presses a key.
    void AnswerBox(UINT key) {
        Display().WaitFor("a box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Do("read the box", [this] {
            auto* box = screen::TopWindowAs<TT2KBoxWindow>();
            std::string text;
            for (const std::string& l : box->Lines())
                text += l + "|";
            m_Boxes.push_back(text);
            m_Pictures.push_back(box->Picture());
            m_bReady = g_pMirvanApp && g_pMirvanApp->m_bVoqManagerReady;
        });
        Press(key);
    }

    // Reads the message of the text screen on top once it holds the text, then presses a key.
    void AnswerScreen(const std::string& text, UINT key) {
        Display().WaitFor("a text screen with " + text, [text] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find(text) != std::string::npos;
        });
        Display().Do("read the screen",
                     [this] { m_Screens.push_back(screen::TopWindowAs<TStandardTextWindow>()->GetMessage()); });
        Press(key);
    }

    std::string Ini(const char* file, const char* section, const char* key) const {
        return rt::ProfileString(section, key, "<missing>", file);
    }
    // Whether the debug stream holds the text since the last MarkDebug.
    bool DebugHas(const std::string& text) const { return inst.Debug().find(text, m_iMark) != std::string::npos; }
    void MarkDebug() { m_iMark = inst.Debug().size(); }

    size_t m_iMark = 0;

    bool m_bReady = false;
    bool m_bFromDesktop = true; // launched with the desktop's label list
    std::vector<std::string> m_Boxes;
    std::vector<std::string> m_Pictures;
    std::vector<std::string> m_Screens;
};

} // namespace

TEST_F(StartupTest, ADemoStartReachesTheLoopWithEverythingInPlace) {
    inst.WriteFile("DATA/NAME/INTER.INI", "[Communication]\r\nPROXY=proxy.local\r\n");
    const std::string pointOfSale = inst.ReadFile("DATA/NAME/INFOPDV.INI");
    ASSERT_FALSE(pointOfSale.empty()) << "the demo's workshop details";
    QuitOnceStarted();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(m_bReady) << "the dispatcher answered 1";
    EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Application", "APPLI"), "KASTORIN");
    EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Communication", "PROXY"), "proxy.local") << "kept in simulated mode";
    EXPECT_EQ(Ini("DATA\\NAME\\INFOCS.INI", "General", "MAJ"), "0");
    EXPECT_EQ(inst.ReadFile("DATA/NAME/INFOPDV.INI"), pointOfSale) << "no identification asked";
    for (const char* line : {"version simulée", "DLL de COM à charger : EXE\\rzvc_driver.so", "RZ2000->setAttributes",
                             "RZ2000->Rt16Contexte::getInstance OK", "RZ2000->Release Runkit16.dll"})
        EXPECT_TRUE(DebugHas(line)) << line;
    EXPECT_FALSE(DebugHas("Sortie ligne"));
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// The root tree opens on a usual cell: its card waits for the screen.
TEST_F(StartupTest, TheEngineRunsUpToTheRootTreesFirstCellThenTheProgramQuits) {
    bool shown = false;
    Display().WaitFor("the root tree's first card",
                      [] { return PendingScreenCard(IdCard::_DISPLAYUSUALCELLS) != nullptr; });
    Display().Do("check and quit", [&] {
        shown =
            g_pMirvanApp->m_pEvMainWindow != nullptr &&
            g_pMirvanApp->GetMainWindow()->GetClientWindow() == static_cast<TWindow*>(g_pMirvanApp->m_pEvMainWindow) &&
            g_pMirvanApp->m_pEvMainWindow->GetTimerId() != 0;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(shown) << "the main window is the frame's client, its clock running";
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

TEST_F(StartupTest, TheLoginIsTracedThePasswordNever) {
    AddSetup("LoginCBDParam=SYSDBA\\\nMdpCBDParam=Xq7-secret\n");
    QuitOnceStarted();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(DebugHas("TestMPM:login base : SYSDBA\n")) << "trailing backslashes removed";
    EXPECT_FALSE(DebugHas("Xq7-secret"));
}

TEST_F(StartupTest, AMissingRootTreeEndsTheStartBeforeAnyCycle) {
    ASSERT_TRUE(rt::RemoveFile("DATA\\MENU\\00\\menu0000.S"));
    Display().WaitFor("the box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Idle(1000); // ten ticks of the clock while the box waits
    int cards = -1;
    Display().Do("count the cards", [&] { cards = g_pMirvanApp->m_pVoqManager->m_oListIdCard.GetItemsInContainer(); });
    AnswerBox(VK_RETURN);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"ERROR ENGINE PART\n\nBAD INIT RZ2000|"});
    EXPECT_FALSE(m_bReady);
    EXPECT_EQ(cards, 0) << "no engine cycle ran";
    EXPECT_TRUE(DebugHas("Sortie ligne 771"));
    EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Application", "APPLI"), "<missing>") << "the start-up ended there";
}

TEST_F(StartupTest, AFailingCommunicationManagerShowsTheInterfaceAdvice) {
    COM_Manager_Factory::setInstance(new FailingComManager);
    AnswerBox(VK_RETURN);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(m_Boxes.size(), 1u);
    for (const char* part : {"Le programme Brenvik Sorbel 2000 ne peut pas communiquer avec l'interface",
                             "- Vérifiez que Brenvik Sorbel Interface est branchée et sous tension.",
                             "- Vérifiez le câble de liaison de Brenvik Sorbel Interface.",
                             "Redémarrez Brenvik Sorbel Interface puis relancez le programme."})
        EXPECT_NE(m_Boxes[0].find(part), std::string::npos) << part << "\n" << m_Boxes[0];
    EXPECT_EQ(m_Pictures, std::vector<std::string>{"vqi.bmp"});
    EXPECT_TRUE(DebugHas("Sortie ligne 771"));
}

// Started without the desktop's label list, the program refuses to start.
TEST_F(StartupTest, WithoutTheDesktopsDataTheProgramDoesNotStart) {
    m_bFromDesktop = false;
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Display().MessageBoxes().size(), 1u);
    EXPECT_EQ(Display().MessageBoxes()[0].text, "Invalid RZO parameters");
    EXPECT_FALSE(DebugHas("VOQ_Manager::Init => Begin"));
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// The desktop's data lost once the frame shows: the program says so and stops before the dispatcher.
TEST_F(StartupTest, DesktopDataLostOnTheWayStopsTheStart) {
    AddSetup("ReseauIndependant=1\n");
    Display().WaitFor("the warning", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Do("forget the desktop", [] { CModeRZ2000::GetInstance()->SetInfoBurDiag(CInfoBurDiag()); });
    AnswerBox(VK_F3);
    AnswerBox(VK_RETURN);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(m_Boxes.size(), 2u);
    EXPECT_EQ(m_Boxes[1], "Les données du portail sont erronées\n|");
    EXPECT_FALSE(m_bReady);
    EXPECT_TRUE(DebugHas("Sortie ligne 697"));
    EXPECT_FALSE(DebugHas("VOQ_Manager::Init => Begin"));
}

TEST_F(StartupTest, AnIndependentToolIsWarnedAndF4QuitsBeforeTheDispatcher) {
    struct Case {
        UINT key;
        bool started;
    };
    for (const Case& c : {Case{VK_F4, false}, Case{VK_F3, true}}) {
        AddSetup("ReseauIndependant=1\n");
        MarkDebug();
        m_Boxes.clear();
        AnswerBox(c.key);
        if (c.started) QuitOnceStarted();
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_NE(m_Boxes[0].find("Cet outil est un outil indépendant."), std::string::npos) << m_Boxes[0];
        EXPECT_EQ(m_bReady, c.started);
        EXPECT_EQ(DebugHas("Sortie ligne 666"), !c.started);
        EXPECT_EQ(DebugHas("VOQ_Manager::Init => Begin"), c.started);
    }
}

TEST_F(StartupTest, AMissingUpdateFlagAsksForThePointOfSaleOnce) {
    // A workshop whose details were never entered.
    inst.WriteFile("DATA/NAME/INFOCS.INI", "[General]\r\n");
    ASSERT_EQ(std::remove((inst.Root() + "/DATA/NAME/INFOPDV.INI").c_str()), 0);
    Display().WaitFor("the form", [] { return screen::TopWindowAs<TEvSaisieIdPdv>() != nullptr; });
    Type("PDV7");
    Press(VK_RETURN);
    QuitOnceStarted();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Ini("DATA\\NAME\\INFOCS.INI", "General", "MAJ"), "0");
    EXPECT_EQ(Ini("DATA\\NAME\\INFOPDV.INI", "INFOPDV", "CodeClient"), "PDV7");
    EXPECT_TRUE(m_bReady);

    QuitOnceStarted(); // the next start asks nothing
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Display().StepsLeft(), 0u);
}

TEST_F(StartupTest, RealModeClearsTheProxyKeys) {
    AddSetup("ModeSIMU=0\n");
    inst.WriteFile("DATA/NAME/INTER.INI",
                   "[Communication]\r\nPROXY=proxy.local\r\nUSER_PROXY=bob\r\nPSWD_PROXY=pw\r\nPORT=8080\r\n");
    AnswerBox(VK_RETURN); // no interface here: the communication advice
    EXPECT_EQ(Run(), 0);
    for (const char* key : {"PROXY", "USER_PROXY", "PSWD_PROXY"})
        EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Communication", key), "") << key;
    EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Communication", "PORT"), "8080");
    EXPECT_TRUE(DebugHas("version réelle"));
}

class StartupBasketTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        for (int i = 0; i <= Basket::kLimite; ++i)
            inst.WriteFile("DATA/STC/Basket/up" + std::to_string(i) + ".xml", "<up/>");
    }
};

TEST_F(StartupBasketTest, TheTechnicianMayRefuseToSend) {
    AnswerScreen("en attente d'envoi", VK_F4);
    QuitOnceStarted();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(m_Screens.size(), 1u);
    EXPECT_NE(m_Screens[0].find("Des remontées de données sont en attente d'envoi."), std::string::npos);
    EXPECT_TRUE(DebugHas("Basket OverFlow"));
    EXPECT_TRUE(DebugHas("Refus de la remontée par l'utilisateur"));
    EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Application", "APPLI"), "KASTORIN") << "the start went on";
}

TEST_F(StartupBasketTest, WithoutAConnectionTheStartGoesOn) {
    AnswerScreen("en attente d'envoi", VK_F3);
    AnswerScreen("Connexion impossible", VK_F4); // give up
    QuitOnceStarted();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(m_Screens.size(), 2u);
    EXPECT_NE(m_Screens[1].find("Connexion impossible au serveur."), std::string::npos) << m_Screens[1];
    EXPECT_TRUE(DebugHas("Ouverture de connexion internet"));
    EXPECT_FALSE(DebugHas("transfert des données"));
    EXPECT_TRUE(m_bReady);
}

TEST_F(StartupBasketTest, WithAConnectionTheBasketIsSentAndTheConnectionClosed) {
    OpenConnexion connexion;
    AnswerScreen("en attente d'envoi", VK_F3);
    AnswerScreen("terminé", VK_RETURN);
    QuitOnceStarted();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(m_Screens.size(), 2u);
    EXPECT_NE(m_Screens[1].find("Transfert des données terminé."), std::string::npos) << m_Screens[1];
    EXPECT_TRUE(DebugHas("Connexion internet correctement ouverte -> transfert des données"));
    EXPECT_TRUE(DebugHas("CGestionSTC::showEcranTransfert"));
    EXPECT_TRUE(DebugHas("Basket::execute: no server can be reached"));
    EXPECT_EQ(connexion.opens, 1);
    EXPECT_EQ(connexion.closes, 1);
}

// A technician's first walk on the demo installation: the welcome cell, the root menu, the
// vehicle tree, back to the root menu, and F1 there leaves the program.
class StartupWalkTest : public walk::DemoWalkTest {
protected:
    std::string Ini(const char* file, const char* section, const char* key) const {
        return rt::ProfileString(section, key, "<missing>", file);
    }
};

TEST_F(StartupWalkTest, FromTheRootMenuIntoTheVehicleTreeBackAndOut) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Press(VK_DOWN);
    Press(VK_RETURN);
    // The serial number comes from the desktop: the entry asks nothing.
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F1);
    SeeAndPress("Numéro de série = 0", VK_F1); // stepping back shows the entry made
    SeeAndPress("Véhicule de démonstration.", VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1); // the desktop's vehicle type, chosen on the way in
    PressWhenOnTop<TEvMemoTrace>(VK_F1);        // back on the root menu, the session's trace is offered
    ReadMenu();
    // Launched from the diagnostic desktop, the root menu steps back to its welcome cell, and the
    // restart key there ends the session and the program.
    Press(VK_F1);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // the end of the session offers to memorise its trace
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    // The root menu, shown twice; it grows with the demo's trees, its first three items stay.
    const std::vector<std::string> root = {"Choix du type.", "Diagnostic du véhicule de démonstration.",
                                           "Préparation du véhicule neuf."};
    ASSERT_EQ(m_Menus.size(), 2u);
    for (const auto& menu : m_Menus) {
        ASSERT_GE(menu.size(), root.size());
        EXPECT_EQ(std::vector<std::string>(menu.begin(), menu.begin() + root.size()), root);
    }
    EXPECT_EQ(m_Seen.size(), 7u);
    EXPECT_EQ(g_pMirvanApp, nullptr);

    const std::string trace = inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : "";
    // The vehicle tree's trace cell started TRACE.TXT afresh; then the walk in its order: the
    // entry, the first action, the steps back to the root tree's welcome cell.
    size_t at = 0;
    for (const char* line : {"$FES$20$TL$SN=TESK2000 COM simulé", "$PH$61107$FES$10$TL$0", "$PH$960005", "$PH$61112",
                             "$PH$61112", "$PH$960004", "$PH$61112", "$PH$61112", "$PH$960001"}) {
        const size_t found = trace.find(std::string(line) + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << trace;
        at = found + 1;
    }
    EXPECT_EQ(Ini("C:\\TESK2000\\APLAUNCH.INI", "APPLICATION", "SORTIE"), "TRUE");
    EXPECT_EQ(Ini("DATA\\NAME\\INTER.INI", "Application", "APPLI"), "KASTORIN");
    EXPECT_EQ(Ini("DATA\\NAME\\INFOCS.INI", "General", "MAJ"), "0");
}
