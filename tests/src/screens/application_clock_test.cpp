// The engine clock on the program's own link: the application object's dispatcher, started on
// the demo installation, and the main window as the client of the program's frame.
#include "base/CModeRZ2000.h"
#include "cards/ScreenRequests.h"
#include "com/COM_Manager.h"
#include "dispatch/VOQ_Manager.h"
#include "screens/TEvMainWindow.h"
#include "shell/mirvanApp.h"
#include "shell/mirvanWindow.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"

#include <gtest/gtest.h>

namespace {

class QuietCom : public COM_Manager {
public:
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    void Run(List_IdCard*) override {}
    int IsModeSimu() override { return 1; }
};

TEST(ApplicationClockTest, TicksRunTheDispatcherOnlyOnceItsInitialisationSucceeded) {
    TestInstallation inst;
    inst.CopyDemo();
    COM_Manager_Factory::setInstance(new QuietCom);
    auto* app = new mirvanApp(false, "RZ2000");
    g_pMirvanApp = app;
    app->InitMainWindow();
    TFrameWindow* frame = app->GetMainWindow();
    ASSERT_TRUE(frame->Create());
    frame->ShowWindow(SW_SHOW);
    app->m_pVoqManager = new VOQ_Manager;
    app->m_pEvMainWindow = new TEvMainWindow(frame, "RZ2000");
    ASSERT_TRUE(app->m_pEvMainWindow->Create());
    frame->SetClientWindow(app->m_pEvMainWindow);
    EXPECT_EQ(frame->GetClientWindow(), app->m_pEvMainWindow);
    app->m_pEvMainWindow->InitTimer();

    screen::RunFor(500);
    EXPECT_EQ(inst.Debug().find("TEvMainWindow::NotifyRequest ("), std::string::npos) << "no cycle before Init";

    ASSERT_EQ(app->m_pVoqManager->Init(), 1);
    app->m_bVoqManagerReady = 1;
    screen::RunFor(350); // off the ticks: a cycle may run the waiting messages, the deadline with them
    std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::NotifyRequest ("), std::string::npos) << "the root menu reaches the screen";

    delete frame->GetClientWindow();
    EXPECT_EQ(app->m_pEvMainWindow, nullptr) << "the application forgets its main window";
    EXPECT_EQ(frame->GetClientWindow(), nullptr);
    screen::RunFor(200);

    g_pMirvanApp = nullptr;
    delete app->m_pVoqManager;
    app->m_pVoqManager = nullptr;
    delete app;
    EndTrace(0);
    COM_Manager_Factory::freeInstance();
    CModeRZ2000::FreeInstance();
}

} // namespace
