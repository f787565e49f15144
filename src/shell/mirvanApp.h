#pragma once
// The program entry and the application object. OwlMain is the whole life of the process:
// communication mode, arguments and the launcher's list, single-instance check, application
// object, launcher check, message loop and the shutdown in order. mirvanApp builds the frame,
// runs the start-up, and owns the request dispatcher and the main client window.
#include "framework/application.h"

class VOQ_Manager;
class TEvMainWindow;

class mirvanApp : public TApplication {
public:
    // `name` is the application's name, the frame's title and what the single-instance check
    // looks for; fullScreen is 0 when the program was started with "cfgScreen".
    mirvanApp(bool fullScreen, const char* name);
    ~mirvanApp() override;

    // The frame window (mirvanWindow), titled with the application's name.
    void InitMainWindow() override;
    void InitInstance() override;

    // 1 when the point-of-sale details lack a client code, an address, its complement, a
    // telephone number or a contact; else 2 when they have no language; else 0.
    int VerifieInfoPdv();

    VOQ_Manager* m_pVoqManager = nullptr;
    TEvMainWindow* m_pEvMainWindow = nullptr;
    // 1 once VOQ_Manager::Init has answered 1 (set by the start-up): the engine clock runs no
    // dispatcher cycle before.
    int m_bVoqManagerReady = 0;
    int m_bFullScreen;
};

// The application object while it exists (set and cleared by OwlMain).
extern mirvanApp* g_pMirvanApp;
// 1 when the session-trace dialog is to open at the end of start-up.
extern int g_bTraceDialog;

// The program; answers the exit code: 1 for a second instance or an invalid launcher list,
// else the message loop's result.
int OwlMain(int argc, char* argv[]);
// True when no other instance of the program runs (this one then holds the instance lock until
// OwlMain returns); otherwise shows the refusal and answers false.
bool CheckSingleInstance(const char* title);
// The run time's new-handler: reports the exhausted memory and ends the process at once with
// exit code 1.
void MirvanOutOfMemory();
