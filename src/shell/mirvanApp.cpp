#include "shell/mirvanApp.h"

#include "com/COM_Manager.h"
#include "db/fault_db.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/dialogs.h"
#include "forms/fileutil.h"
#include "forms/setup.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/instance_lock.h"
#include "runtime/text.h"
#include "shell/CLignCom.h"
#include "shell/CModeRZ2000.h"
#include "shell/UpdateTeleIni.h"
#include "shell/mirvanWindow.h"
#include "winlib/userinfo.h"
#include "winlib/version.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

mirvanApp* g_pMirvanApp = nullptr;
int g_bTraceDialog = 0;

namespace {

DebugStream& Debug() { return DebugStream::acqFlux("MIRVNAPP"); }

rt::FileLock& InstanceLock() {
    static rt::FileLock lock;
    return lock;
}

// The lock file of the installation that tells a running instance.
constexpr const char* kLockFile = "rz2000.lock";

} // namespace

void MirvanOutOfMemory() {
    static const char stars[] = "*******************************************************\n";
    static const char full[] = "******** ERROR ON MEMORY ALLOCATION, HEAP FULL ********\n";
    // Nothing here may allocate: the lines go to the error output as they stand.
    std::fputs(stars, stderr);
    std::fputs(full, stderr);
    std::fputs(stars, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

bool CheckSingleInstance(const char* title) {
    Debug().Format("CheckSingleInstance('%s')\n", title ? title : "");
    if (InstanceLock().TryLock(kLockFile)) return true;
    CFacadeModeRZ2000 facade;
    const char* text = (facade.WhichMode() & CModeRZ2000::INDEPENDANT) ? "RZ2000 Ri is already running"
                                                                        : "RZ2000 is already running";
    MessageBoxA(nullptr, text, "Erreur", MB_OK | MB_ICONERROR);
    return false;
}

// --- mirvanApp ---

mirvanApp::mirvanApp(bool fullScreen, const char* name) : TApplication(name), m_bFullScreen(fullScreen ? 1 : 0) {
    OutputDebugStringA("mirvanApp::mirvanApp\n");
    OutputDebugStringA("******** INSTALLING CUSTOMIZED NEW HANDLER ********\n");
    std::set_new_handler(&MirvanOutOfMemory);
    nCmdShow = SW_SHOW;

    for (const char* folder : {"C:\\TMP\\", "\\APP\\TEMP\\", "\\APP\\KASTORIN\\TMP\\"})
        CheckDir(folder);

    const std::string line(50, '-');
    std::string runtime, applicatif;
    GetRevision(runtime, applicatif);
    Debug() << line << "\n";
    Debug() << "VSOFT               = " << getVersionSoft() << "\n";
    Debug() << "VSOFTVISU           = " << GetVersionVisu() << "\n";
    Debug() << "REVISION_RUNTIME    = " << runtime << "\n";
    Debug() << "REVISION_APPLICATIF = " << applicatif << "\n";
    Debug() << line << "\n";

    Tesk2000Langue* langue_courante = LEXA_GlobalExternalData::gObj()->getLangue();
    assert(langue_courante != NULL && "the phrase library has a current language");
    Path_File folders;
    const std::string l_sMainDico = Path_File::PATH_DICO + langue_courante->GetNomThesau() + ".DBZ";
    Debug() << "l_sMainDico = " << l_sMainDico << "\n";
    SetDBZFileFullName(l_sMainDico);
}

mirvanApp::~mirvanApp() {
    OutputDebugStringA("******** DESINSTALLING CUSTOMIZED NEW HANDLER ********\n");
    std::set_new_handler(nullptr);
    ContexteFDB::releaseInstance();
    // The frame (and its client) go with the framework's base.
}

void mirvanApp::InitMainWindow() {
    SetMainWindow(new mirvanWindow(nullptr, GetName().c_str(), nullptr, m_bFullScreen != 0));
}

void mirvanApp::InitInstance() {
    TApplication::InitInstance();
    // The start-up sequence is not there yet: the frame says so and the program ends on F1.
    TT2KBoxWindow screen(GetMainWindow(), "RZ2000", "",
                         {"Le programme ne peut pas encore démarrer.",
                          "La séquence de démarrage n'existe pas encore : F1 termine le programme."},
                         "");
    screen.affichagePrevOut(1);
    screen.RunUntilKey({VK_F1});
    PostQuitMessage(0);
}

int mirvanApp::VerifieInfoPdv() {
    Debug() << "mirvanApp::VerifieInfoPdv\n";
    CInfoBurDiag info;
    CModeRZ2000::GetInstance()->GetInfoBurDiag(info);
    Debug().Format("Langue: %s\n", info.getLangueOrigine().c_str());
    C_InfosUtilisateurVORI user(info.getLangueOrigine());
    user.Charger();
    if (user.CodeClient.empty() || user.Adresse.empty() || user.ComplementAdresse.empty() ||
        user.Telephone.empty() || user.Contact.empty())
        return 1;
    if (user.Langue.empty()) return 2;
    return 0;
}

// --- OwlMain ---

int OwlMain(int argc, char* argv[]) {
    OutputDebugStringA("OwlMain(int argc, char* argv[])\n");
    std::string l_sInfo;
    bool fullScreen = true;

    COM_Manager* comManager = COM_Manager_Factory::getInstance();
    if (comManager->IsModeSimu()) g_bTraceDialog = 1;

    if (argc <= 3) {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i] ? argv[i] : "";
            if (rt::EqualNoCase(arg, "cfgScreen")) fullScreen = false;
            else if (rt::EqualNoCase(arg, "noTrace")) {
                if (comManager->IsModeSimu()) g_bTraceDialog = 0;
            } else l_sInfo = arg;
        }
    }
    Debug() << "Argument : " << l_sInfo << "\n";

    // Whatever way the run ends, nothing of it stays behind for a next run in this process.
    struct Cleanup {
        ~Cleanup() {
            COM_Manager_Factory::freeInstance();
            CModeRZ2000::GetInstance();
            CModeRZ2000::FreeInstance();
            InstanceLock().Unlock();
        }
    } cleanup;

    // Before anything is written: a refused start leaves the running instance's files alone.
    const std::string title = getVersionVisu();
    if (!CheckSingleInstance(title.c_str())) return 1;

    CInfoBurDiag l_oInfoBurDiag;
    l_oInfoBurDiag << l_sInfo;
    CModeRZ2000::GetInstance()->SetInfoBurDiag(l_oInfoBurDiag);

    mirvanApp* app = new mirvanApp(fullScreen, title.c_str());
    g_pMirvanApp = app;
    Debug().Format("app.MainWindow: %p -- app.hPrevInstance: %p\n", static_cast<void*>(app->GetMainWindow()),
                   static_cast<void*>(nullptr));

    UpdateTeleIni(app);

    int result = 1;
    if (!l_oInfoBurDiag.isAppelViaBureau() || l_oInfoBurDiag.getValue("ppsVehArchi=").empty()) {
        MessageBoxA(nullptr, "Invalid RZO parameters", "Erreur", MB_OK | MB_ICONERROR);
    } else {
        result = app->Run();
    }

    g_pMirvanApp = nullptr;
    delete app->m_pVoqManager;
    app->m_pVoqManager = nullptr;
    CModeRZ2000::GetInstance();
    CModeRZ2000::FreeInstance();
    delete app;
    return result;
}
