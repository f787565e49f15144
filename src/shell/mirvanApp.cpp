/*
 * Carries the program from entry to exit code and gives the lower layers a way to its dispatcher
 * and main window. OwlMain calls RunProgram, which takes the instance lock, stores the launcher's
 * list, builds the application object, publishes it in g_pMirvanApp, runs it and takes everything
 * down again. InitInstance is the start-up: database settings, frame, dispatcher, client window,
 * mode checks, then the dispatcher's Init; a refused step posts a quit message and returns. The
 * two link objects look g_pMirvanApp up at each call, so they answer "nothing" before it is set
 * and after it is cleared.
 */
#include "shell/mirvanApp.h"

#include "base/CGestionSTC.h"
#include "base/CLignCom.h"
#include "base/CModeRZ2000.h"
#include "cards/DispatcherLink.h"
#include "com/CCOMBoardSession.h"
#include "com/CCalcSignature.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "com/PiloteCom.h"
#include "db/fault_db.h"
#include "db/mesuro.h"
#include "db/runkit.h"
#include "dispatch/CTraceManager.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/coding_dialog.h"
#include "forms/dialogs.h"
#include "managers/COM_Manager_REEL.h"
#include "measure/CGestionMPM.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/fileutil.h"
#include "runtime/instance_lock.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "screens/ApplicationLink.h"
#include "screens/TEvMainWindow.h"
#include "shell/UpdateTeleIni.h"
#include "shell/mirvanWindow.h"
#include "tracelib/saisie_pdv.h"
#include "tree/DtdVersion.h"
#include "vehicle/DllComDynamique.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"
#include "winlib/textwindow.h"
#include "winlib/userinfo.h"
#include "winlib/version.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

mirvanApp* g_pMirvanApp = nullptr;

namespace {

// The engine's and the automata's way to the program's dispatcher (see DispatcherLink).
class ApplicationDispatcherLink : public DispatcherLink {
public:
    // Registration follows the object's own life, so DispatcherLink does not keep the address of a
    // destroyed link.
    ApplicationDispatcherLink() { DispatcherLink::Set(this); }
    ~ApplicationDispatcherLink() override { DispatcherLink::Set(nullptr); }

    // Asked again at each call, because the dispatcher exists only from the middle of InitInstance
    // to the end of RunProgram. The trace calls below are dropped outside that span.
    bool HasDispatcher() override { return g_pMirvanApp && g_pMirvanApp->m_pVoqManager; }
    void TraceParamReturned(IdCard* p_pCard) override {
        if (HasDispatcher()) g_pMirvanApp->m_pVoqManager->trace_param_returned(p_pCard);
    }
    void TraceCalcGetInfoFiat(IdCard* p_pCard) override {
        if (HasDispatcher()) g_pMirvanApp->m_pVoqManager->traceCalcGetInfoFiat(p_pCard);
    }
    void TraceCalcGetInfoMMC(IdCard* p_pCard) override {
        if (HasDispatcher()) g_pMirvanApp->m_pVoqManager->traceCalcGetInfoMMC(p_pCard);
    }
    void TraceGlobalTestCard(TApplication* application, IdCard* p_pCard) override {
        mirvanApp* app = dynamic_cast<mirvanApp*>(application);
        // A null application, or one of another type, fails the cast and falls back to the global
        // object.
        if (!app) app = g_pMirvanApp;
        VOQ_Manager* voq = app ? app->m_pVoqManager : nullptr;
        if (voq && voq->m_pTrace) voq->m_pTrace->AddWaitingCard(p_pCard);
        // Independent of the trace object tested above: in simulated mode the load is traced even
        // when m_pTrace is null.
        if (voq && COM_Manager_Factory::getInstance()->IsModeSimu()) voq->trace_load(p_pCard, 2);
    }
    void EndTraceOfMainWindow(TWindow* mainWindow) override {
        // Goes through the window's own application, with no fallback to the global one, and so
        // still works once g_pMirvanApp has been cleared.
        auto* app = dynamic_cast<mirvanApp*>(mainWindow ? mainWindow->GetApplication() : nullptr);
        if (app && app->GetMainWindow() && app->m_pVoqManager) {
            CTraceManager* trace = app->m_pVoqManager->m_pTrace;
            if (trace && trace->m_bRecording) trace->TEndTrace(1);
        }
    }
    // True only says that a dispatcher was asked; code then holds whatever it answered for the
    // family. On false, code is left as it was.
    bool FamilyCode(TWindow* mainWindow, const std::string& family, std::string& code) override {
        auto* app = dynamic_cast<mirvanApp*>(mainWindow ? mainWindow->GetApplication() : nullptr);
        if (!app || !app->m_pVoqManager) return false;
        code = app->m_pVoqManager->m_oModuleMDiag.NomFamilleGetCode(family);
        return true;
    }
};

// Exists for the effect of its constructor, which registers the link during static initialisation;
// nothing else here names it.
ApplicationDispatcherLink g_ApplicationDispatcherLink;

// The screens' way to the program's application object (see ApplicationLink).
class ProgramApplicationLink : public ApplicationLink {
public:
    ProgramApplicationLink() { ApplicationLink::Set(this); }
    ~ProgramApplicationLink() override { ApplicationLink::Set(nullptr); }

    VOQ_Manager* Dispatcher() override { return g_pMirvanApp ? g_pMirvanApp->m_pVoqManager : nullptr; }
    TEvMainWindow* MainWindow() override { return g_pMirvanApp ? g_pMirvanApp->m_pEvMainWindow : nullptr; }
    void ForgetMainWindow(TEvMainWindow* window) override {
        // Compares first, so that the notice of another window does not wipe the pointer to the
        // current one.
        if (g_pMirvanApp && g_pMirvanApp->m_pEvMainWindow == window) g_pMirvanApp->m_pEvMainWindow = nullptr;
    }
    // Stricter than Dispatcher(), which already answers an object while its Init has not yet
    // succeeded.
    bool IsDispatcherReady() override {
        return g_pMirvanApp && g_pMirvanApp->m_pVoqManager && g_pMirvanApp->m_bVoqManagerReady;
    }
    VOQ_Manager* DispatcherOf(TApplication* application) override {
        auto* app = dynamic_cast<mirvanApp*>(application);
        // A null or foreign application gives null here, where TraceGlobalTestCard would fall back
        // to the global object.
        return app ? app->m_pVoqManager : nullptr;
    }
};

ProgramApplicationLink g_ProgramApplicationLink;

} // namespace
int g_bTraceDialog = 0;

namespace {

DebugStream& Debug() { return DebugStream::acqFlux("MIRVNAPP"); }

rt::FileLock& InstanceLock() {
    // Built on first use and shared by CheckSingleInstance, which takes the lock, and the cleanup
    // in RunProgram, which gives it back.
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
    // Flushed by hand because _Exit runs no destructors or exit handlers and need not flush open
    // streams.
    std::fflush(stderr);
    std::_Exit(1);
}

bool CheckSingleInstance(const char* title) {
    // The title goes to the trace only; what decides is the lock on kLockFile.
    Debug().Format("CheckSingleInstance('%s')\n", title ? title : "");
    if (InstanceLock().TryLock(kLockFile)) return true;
    CFacadeModeRZ2000 facade;
    // WhichMode answers a set of bits, so a mode is tested with & and not by equality.
    const char* text =
        (facade.WhichMode() & CModeRZ2000::INDEPENDANT) ? "RZ2000 Ri is already running" : "RZ2000 is already running";
    MessageBoxA(nullptr, text, "Erreur", MB_OK | MB_ICONERROR);
    return false;
}

// --- mirvanApp ---

mirvanApp::mirvanApp(bool fullScreen, const char* name) : TApplication(name), m_bFullScreen(fullScreen ? 1 : 0) {
    OutputDebugStringA("mirvanApp::mirvanApp\n");
    OutputDebugStringA("******** INSTALLING CUSTOMIZED NEW HANDLER ********\n");
    // Installed ahead of the rest of the body, so that a failed new below already ends in
    // MirvanOutOfMemory and does not throw.
    std::set_new_handler(&MirvanOutOfMemory);
    nCmdShow = SW_SHOW;

    // The two folders without a drive letter resolve on the current drive.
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
    // No separator is added, so PATH_DICO must end with one: a thesaurus named "XX" gives
    // PATH_DICO followed by "XX.DBZ".
    const std::string l_sMainDico = Path_File::PATH_DICO + langue_courante->GetNomThesau() + ".DBZ";
    Debug() << "l_sMainDico = " << l_sMainDico << "\n";
    SetDBZFileFullName(l_sMainDico);
}

mirvanApp::~mirvanApp() {
    OutputDebugStringA("******** DESINSTALLING CUSTOMIZED NEW HANDLER ********\n");
    // From here on a failed new throws std::bad_alloc again. The releases below also run after a
    // launch refused for invalid parameters, where Run was not called, so they must cope with
    // contexts that InitInstance did not open.
    std::set_new_handler(nullptr);
    ContexteCom::CtxClose();
    ContexteMpm::CtxClose();
    ContexteFDB::releaseInstance();
    Rt16ContexteGlobal outil;
    WrapperRunkit32::detruireInstanceRunkit32(outil);
    OutputDebugStringA("RZ2000->Release Runkit16.dll\n");
    Rt16Contexte::releaseInstance();
    CApiIhmTlcdPVN::DeleteInstance();
    // The frame (and its client) go with the framework's base.
}

void mirvanApp::InitMainWindow() {
    SetMainWindow(new mirvanWindow(nullptr, GetName().c_str(), nullptr, m_bFullScreen != 0));
}

namespace {

// A value of the setup without its trailing backslashes.
std::string SansBackslashFinal(std::string value) {
    // Strips as many as there are: "C:\BASE\\" becomes "C:\BASE" and "C:\" becomes "C:". An empty
    // value stays empty.
    while (!value.empty() && value.back() == '\\')
        value.pop_back();
    return value;
}

// The folder of INTER.INI, from SRVDIST.INI of the program folder.
std::string FichierInter() {
    char folder[1024] = {};
    const std::string srvdist = Path_File::PATH_NAME + "SRVDIST.INI";
    GetPrivateProfileStringA("MajNet", "PathFichierMaJDist", "", folder, sizeof folder, srvdist.c_str());
    // A folder of "D:\MAJ" gives "D:\MAJ\INTER.INI". Without the key the folder is empty and the
    // result is "\INTER.INI", the root of the current drive.
    return std::string(folder) + "\\INTER.INI";
}

} // namespace

void mirvanApp::ShowFrame() {
    // Does nothing until the frame has a window handle, so it may be called at any point of the
    // start-up and more than once.
    if (TFrameWindow* frame = GetMainWindow(); frame && frame->GetHandle()) frame->ShowWindow(nCmdShow);
}

int mirvanApp::Box(const std::string& text, int layout, const std::string& picture) {
    // The frame may still be hidden at this stage; it is shown first because it is the box's
    // parent.
    ShowFrame();
    return MessageBoxT2K(GetMainWindow(), getVersionVisu(), "", "", text, "", layout, picture, -1);
}

// Only posts the quit message, so the caller must return by itself. The number merely tells the
// exits apart in the trace, and the quit code is 0 for each of them.
void mirvanApp::Quit(int line) {
    Debug().Format("Sortie ligne %d\n", line);
    PostQuitMessage(0);
}

void mirvanApp::InitInstance() {
    Debug() << "mirvanApp::InitInstance()\n";
    Debug().Format("Version de DTD : %d\n", GetDtdVersion());

    // Builds only the frame object; its window is created further down, after the database
    // contexts are set up.
    InitMainWindow();

    // The databases of the maker's libraries.
    Path_File::LoadFolders();
    std::string login, password, file, moteur;
    LoadSetupVar("LoginCBDParam=", "", login);
    LoadSetupVar("MdpCBDParam=", "", password);
    LoadSetupVar("FichierCBDParam=", "GPC2.FDB", file);
    LoadSetupVar("PathBdDMoteur=", "C:\\APP\\KASTORIN\\EXE\\BaseMotr", moteur);
    // Read after LoadFolders, and trimmed because the folder and the file name are handed over as
    // separate values.
    const std::string folder = SansBackslashFinal(Path_File::PATH_CBDPARAM);
    login = SansBackslashFinal(login);
    password = SansBackslashFinal(password);
    file = SansBackslashFinal(file);
    if (!moteur.empty()) moteur = SansBackslashFinal(moteur);

    // CtxOpen takes no arguments, so folder, file, login and password must be in place before it.
    ContexteCom::SetCheminBasesCom(folder);
    ContexteCom::SetNomBasesCom(file);
    ContexteCom::SetLoginBasesCom(login);
    ContexteCom::SetMdpBasesCom(password);
    ContexteCom::CtxOpen();

    ContexteFDB::getInstance()->setAttributes(folder, file, login, password);
    Debug() << "RZ2000->setAttributes\n";

    // The engine has its own folder and a fixed file name but shares the login and password above.
    // A failure is only traced and the start goes on.
    if (Rt16Contexte::getInstance()->setFirebirdInfos(moteur, "RUNKITDB.FDB", login, password))
        Debug() << "RZ2000->Rt16Contexte::getInstance OK\n";
    else
        Debug() << "RZ2000->Rt16Contexte::getInstance ERRORERRORERRORERROR\n";

    Rt16ContexteGlobal outil;
    // The second instance is tried only when the first was created. Each index below kNbContextes
    // may then yield a key, which is added to the authorised ones.
    if (WrapperRunkit32::creerInstanceRunkit32(outil) == 1 && CApiIhmTlcdPVN::CreateInstance() != 0) {
        for (int index = 0; index < CApiIhmTlcdPVN::kNbContextes; ++index) {
            // Declared inside the loop, so each turn starts from an empty buffer and cannot pass
            // on the previous key.
            char cle[256] = {};
            if (CApiIhmTlcdPVN::GetInstance()->GetContextKey(index, cle)) outil.AjouterCleAutorisee(cle);
        }
        // This instance served only to read the keys and is released at once.
        CApiIhmTlcdPVN::DeleteInstance();
    }

    // Read once and reused below: the mode goes to both contexts and decides whether the proxy
    // keys are blanked.
    const bool simu = COM_Manager_Factory::getInstance()->IsModeSimu();
    Debug() << (simu ? "version simulée\n" : "version réelle\n");
    ContexteCom::SetModeCommunicationSimulee(simu);
    Debug() << "PreparerMPM : Apres ContexteCom::SetModeCommunicationSimulee\n";
    Debug().Format("TestMPM:chemin base : %s\n", folder.c_str());
    Debug().Format("TestMPM:nom base : %s\n", file.c_str());
    Debug().Format("TestMPM:login base : %s\n", login.c_str());
    Debug() << "PreparerMPM : Apres ContexteCom::SetCheminBasesCom\n";

    // Same pattern as ContexteCom: the four values first, then the open call that takes none.
    ContexteMpm::SetPathBase(folder);
    ContexteMpm::SetNomBase(file);
    ContexteMpm::SetLoginBase(login);
    ContexteMpm::SetMdpBase(password);
    ContexteMpm::CtxOpen();
    Debug() << "PreparerMPM : Apres ContexteMpm::SetPathBase\n";
    ContexteMpm::SetModeCommunicationSimulee(simu ? 1 : 0);
    Debug() << "PreparerMPM : Apres ContexteMpm::SetModeCommunicationSimulee\n";

    ContexteCom::InitContexteCom();
    Debug() << "PreparerMPM : Apres ContexteCom::InitContexteCom\n";

    Debug().Format("Lecture du fichier %s Veholink.ini\n", Path_File::PATH_NAME.c_str());
    VeholinkIni veholink(Path_File::PATH_NAME);
    ContexteCom::SetNomDllCom(veholink.general_NomDllCom);
    Debug().Format("DLL de COM à charger : %s\n", ContexteCom::NomDllCom.c_str());

    std::string stcHome, stcData;
    LoadSetupPath("PathStcApiHome=", "C:\\", stcHome);
    LoadSetupPath("PathStcApiData=", "C:\\", stcData);
    {
        // Needed for this one call only; the block destroys it before the frame is created.
        auto stc = std::make_unique<StcApiInit>();
        stc->initStcApi(stcHome, stcData);
    }

    TFrameWindow* frame = GetMainWindow();
    assert(frame && "InitMainWindow made the frame");
    // The frame's window must exist before CreerFenetrePrincipale, which resizes it and puts the
    // client window into it.
    frame->Create();

    // Made before the client window, so that Dispatcher() already answers an object while the
    // screens are built. IsDispatcherReady() stays false until Init succeeds.
    m_pVoqManager = new VOQ_Manager();

    CreerFenetrePrincipale();

    if (!simu) {
        // Real mode only: the proxy entries are emptied, not removed, since the value written is
        // an empty string.
        const std::string inter = FichierInter();
        for (const char* key : {"PROXY", "USER_PROXY", "PSWD_PROXY"})
            WritePrivateProfileStringA("Communication", key, "", inter.c_str());
    }

    CInfoBurDiag info;
    CModeRZ2000::GetInstance()->GetInfoBurDiag(info);
    if (!simu) {
        Debug() << "Mode non simulé\n";
        Debug().Format("Langue: '%s'\n", info.getLangueOrigine().c_str());
    } else {
        Debug() << "Mode simulé";
        Debug() << "Langue:" << info.getLangueOrigine();
    }
    C_InfosUtilisateurVORI user(info.getLangueOrigine());
    // Must come before the signature, which is computed from the client code of this object.
    user.Charger();
    CCalcSignature().calcCodeSignature(user.CodeClient);

    const std::string infocs = Path_File::PATH_NAME + "INFOCS.INI";
    // The default of 1 makes a missing file or key count as "to be done", so the form appears on a
    // first start. It is then marked done whatever the form answered.
    if (GetPrivateProfileIntA("General", "MAJ", 1, infocs.c_str()) != 0) {
        ShowFrame();
        TEvSaisieIdPdv form(nullptr, "", "", 0, 0, 1);
        form.Execute();
        WritePrivateProfileStringA("General", "MAJ", "0", infocs.c_str());
    }

    CFacadeModeRZ2000 mode;
    if (mode.WhichMode() & CModeRZ2000::INDEPENDANT) {
        CSentenceExpander e;
        e.setTextFormat(2);
        e.concatLines({{129435, '.'}, {129436, '.'}, {128146, '.'}, {128147, '.', 2}});
        // The box answers the key that closed it; F4 gives up the start, and other keys go on.
        if (Box(e.getText(), 1, "") == VK_F4) {
            Quit(666);
            return;
        }
    }

    DemarrerHorloge();
    ShowFrame();

    // The modes are bits and are tested separately: an independent start without the portal bit
    // shows the notice above and still ends here.
    if (!(mode.WhichMode() & CModeRZ2000::MODE_PORTAIL)) {
        CSentenceExpander e;
        e.setTextFormat(2);
        e.concatFreeText("Les données du portail sont erronées");
        e.goToLine(1);
        Box(e.getText(), 4, "");
        Quit(697);
        return;
    }

    // A positive answer means ready. -1 leads to the driver text or, failing that, the interface
    // advice, and -2 to the engine message; 0 or another negative value shows no box. Each answer
    // that is not positive ends the program.
    const int init = m_pVoqManager->Init();
    if (init > 0) {
        m_bVoqManagerReady = 1;
    } else {
        // A driver that cannot be used is told as such, not as an interface to connect.
        const std::string pilote = init == -1 ? TextePiloteInutilisable(DllComDynamique::Inutilisable()) : "";
        // Filled only for -1. When it is empty after a -1, no unusable driver was reported and the
        // advice about the interface applies.
        if (!pilote.empty()) {
            Box(pilote, 4, "");
        } else if (init == -1) {
            const std::string star = "Brenvik Sorbel Interface";
            CSentenceExpander e;
            e.setTextFormat(2);
            e.concatCodeStarAndSymbol(
                125090,
                (mode.WhichMode() & CModeRZ2000::INDEPENDANT) ? "Brenvik Sorbel 2000 Ri" : "Brenvik Sorbel 2000", ' ');
            e.goToLine(2);
            e.concatFreeText("- ");
            e.concatCodeStarAndSymbol(125091, star, '.');
            e.goToLine(1);
            e.concatFreeText("- ");
            e.concatCodeStarAndSymbol(125092, star, '.');
            e.goToLine(2);
            e.concatCodeStarAndSymbol(125093, star, '.');
            Box(e.getText(), 4, "vqi.bmp");
        } else if (init == -2) {
            Box("ERROR ENGINE PART\n\nBAD INIT RZ2000", 4, "");
        } else {
            ShowFrame();
        }
        Quit(771);
        return;
    }

    // The databases are open; the stop signals are still the program's (the database library's
    // handlers are taken away as it attaches), so that Ctrl+C or a session's shutdown ends the
    // program through its normal shutdown (frame placement, trace end, lock release).
    rt::win::QuitOnStopSignals();

    // Reached only with a working dispatcher. Neither a refusal nor a failed connection stops the
    // start; the basket is then simply not executed.
    if (Basket::isOverFlow()) {
        Debug() << "Basket OverFlow\n";
        ShowFrame();
        CGestionSTC* stc = CGestionSTC::getInstance();
        stc->showDemandeConnexionDemarrage();
        // F3 is the only key that accepts; the others count as a refusal.
        if (stc->getTouche() == VK_F3) {
            Debug() << "Ouverture de connexion internet\n";
            // The transfer screens and the closing call belong to an opened connection, so they
            // are skipped together when it fails.
            if (stc->ouvrirConnexionInternet()) {
                Debug() << "Connexion internet correctement ouverte -> transfert des données\n";
                stc->showEcranTransfert();
                Basket::execute();
                stc->hideEcranTransfert();
                stc->showFinTransfert();
                stc->fermerConnexionInternet();
            }
        } else {
            Debug() << "Refus de la remontée par l'utilisateur";
        }
    }

    // RunProgram sets the flag to 1 in simulated mode unless "noTrace" was given.
    if (g_bTraceDialog == 1 && m_pVoqManager->m_pTrace) {
        char name[1024] = {};
        m_pVoqManager->m_pTrace->OpenTraceDialog(0, name);
    }

    // Each refusal above has returned by now, so this entry is written only by a start that
    // succeeded.
    WritePrivateProfileStringA("Application", "APPLI", "KASTORIN", FichierInter().c_str());
}

void mirvanApp::CreerFenetrePrincipale() {
    // Keeps a second call from making another client window while one is known; after
    // ForgetMainWindow a new one can be made.
    if (m_pEvMainWindow) return;
    TFrameWindow* frame = GetMainWindow();
    const std::string title = getVersionVisu();
    auto* window = new TEvMainWindow(frame, title.c_str());
    // A RECT holds edges, not sizes: a window at 10,20 of 800 by 600 gives 10, 20, 810, 620.
    RECT place{window->Attr.X, window->Attr.Y, window->Attr.X + window->Attr.W, window->Attr.Y + window->Attr.H};
    // Widens the rectangle by the frame's borders and title, so that the client area keeps the
    // window's size. With borders of 8 on each side, a width of 800 becomes 816. FALSE means that
    // the frame has no menu to allow for.
    AdjustWindowRect(&place, frame->Attr.Style, FALSE);
    // The flags limit the call to position and size: the stacking order stays, the null first
    // argument is ignored, and the frame is not activated.
    frame->SetWindowPos(nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                        SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    window->Create();
    frame->SetClientWindow(window);
    // Stored last, so MainWindow() answers null until the window is created and set in the frame.
    m_pEvMainWindow = window;
}

// Depends on CreerFenetrePrincipale having run; without a client window no timer is started.
void mirvanApp::DemarrerHorloge() {
    if (m_pEvMainWindow) m_pEvMainWindow->InitTimer();
}

int mirvanApp::VerifieInfoPdv() {
    Debug() << "mirvanApp::VerifieInfoPdv\n";
    CInfoBurDiag info;
    CModeRZ2000::GetInstance()->GetInfoBurDiag(info);
    Debug().Format("Langue: %s\n", info.getLangueOrigine().c_str());
    // Loaded anew at each call, so details changed since the start are seen.
    C_InfosUtilisateurVORI user(info.getLangueOrigine());
    user.Charger();
    if (user.CodeClient.empty() || user.Adresse.empty() || user.ComplementAdresse.empty() || user.Telephone.empty() ||
        user.Contact.empty())
        return 1;
    // Tested second, so when both a contact and the language are missing the answer is 1.
    if (user.Langue.empty()) return 2;
    return 0;
}

// --- OwlMain ---

namespace {
int RunProgram(int argc, char* argv[]);

// The end's box at the moment of the stop (a signal, the technician's end, the display lost),
// whatever was under way: what the end waits for, the sessions that the real manager keeps open
// among it.
void AnnoncerLaFin() {
    int l_iFermetures = 0;
    if (auto* l_pReel = dynamic_cast<COM_Manager_REEL*>(COM_Manager_Factory::getInstance())) {
        // Counts the open connections, from 0 to 3: a calculator handle of 5, a vehicle handle of
        // 0 and an open board session give 2. With a manager that is not the real one the cast
        // fails and the count stays 0.
        l_iFermetures = (l_pReel->handle_calculo_ != 0 ? 1 : 0) + (l_pReel->handle_vehicule_ != 0 ? 1 : 0) +
                        (l_pReel->board_session_ && l_pReel->board_session_->isSessionOuverte() ? 1 : 0);
    }
    AnnoncerFin(l_iFermetures);
}
} // namespace

// The exit status: the program's own, unless it ended in order with a write to the vehicle left
// unfinished, which the caller is told by a status of its own.
int OwlMain(int argc, char* argv[]) {
    // Cleared first, so that an unfinished write of an earlier run in this process does not change
    // this run's status. Only a result of 0 is replaced afterwards; a 1 stays 1.
    OublierEcritureInachevee();
    const int result = RunProgram(argc, argv);
    return result == 0 && EcritureInachevee() ? kStatutEcritureInachevee : result;
}

namespace {

int RunProgram(int argc, char* argv[]) {
    OutputDebugStringA("OwlMain(int argc, char* argv[])\n");
    std::string l_sInfo;
    bool fullScreen = true;

    COM_Manager* comManager = COM_Manager_Factory::getInstance();
    if (comManager->IsModeSimu()) g_bTraceDialog = 1;

    // Reads at most two arguments in either order; with more, all are ignored and l_sInfo stays
    // empty. "cfgScreen" with "abc" gives a windowed start and l_sInfo "abc"; of two plain
    // arguments the last one counts.
    if (argc <= 3) {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i] ? argv[i] : "";
            if (rt::EqualNoCase(arg, "cfgScreen"))
                fullScreen = false;
            else if (rt::EqualNoCase(arg, "noTrace")) {
                if (comManager->IsModeSimu()) g_bTraceDialog = 0;
            } else
                l_sInfo = arg;
        }
    }
    Debug() << "Argument : " << l_sInfo << "\n";

    // Whatever way the run ends, nothing of it stays behind for a next run in this process.
    struct Cleanup {
        // Runs on each return from here on, a refused second instance included. The stop
        // announcement goes first because AnnoncerLaFin asks the manager that is freed next. The
        // lock is given back only after these releases, and the stop signals stay handled until
        // then.
        ~Cleanup() {
            rt::win::SetStopAnnouncement(nullptr);
            COM_Manager_Factory::freeInstance();
            CModeRZ2000::GetInstance();
            CModeRZ2000::FreeInstance();
            InstanceLock().Unlock();
            rt::win::RestoreStopSignals();
            // The end's box, when it outlived the windows it showed over.
            FinAnnonceFermetures();
        }
    } cleanup;
    // A stop signal at any moment of the start ends the program: it is taken by the first loop,
    // and the end's box shows at once.
    rt::win::QuitOnStopSignals();
    rt::win::SetStopAnnouncement(&AnnoncerLaFin);

    // Before anything is written: a refused start leaves the running instance's files alone.
    const std::string title = getVersionVisu();
    if (!CheckSingleInstance(title.c_str())) return 1;

    CInfoBurDiag l_oInfoBurDiag;
    // Stored before the application object is built, because InitInstance reads the list and the
    // mode back from CModeRZ2000.
    l_oInfoBurDiag << l_sInfo;
    CModeRZ2000::GetInstance()->SetInfoBurDiag(l_oInfoBurDiag);

    mirvanApp* app = new mirvanApp(fullScreen, title.c_str());
    // Set only once the constructor has returned, so the link objects answer "no dispatcher" while
    // it runs.
    g_pMirvanApp = app;
    Debug().Format("app.MainWindow: %p -- app.hPrevInstance: %p\n", static_cast<void*>(app->GetMainWindow()),
                   static_cast<void*>(nullptr));

    // Comes after the lock is held but before the launcher's list is checked, so the file is
    // updated even when the parameters turn out invalid.
    UpdateTeleIni(app);

    // Stays 1 when the launcher's list is refused, since Run is then not called.
    int result = 1;
    // Both are required: a call through the desktop and a non-empty "ppsVehArchi=" value.
    if (!l_oInfoBurDiag.isAppelViaBureau() || l_oInfoBurDiag.getValue("ppsVehArchi=").empty()) {
        MessageBoxA(nullptr, "Invalid RZO parameters", "Erreur", MB_OK | MB_ICONERROR);
    } else {
        // A start refused inside InitInstance also comes back here, ended by the message that Quit
        // posted, and goes through the same trace and shutdown steps.
        result = app->Run();
        // The session trace being recorded keeps the writes that no pass of the dispatcher wrote
        // (one that ended after the stop among them); ended by a stop signal, it is then ended as
        // the exit ends it.
        if (app->m_pVoqManager) app->m_pVoqManager->TraceFinProgramme(rt::win::QuitBySignal());
        // A measurement recording that the end cut (under way, or made and not yet shown) is
        // stored as a cut one: what was measured is the technician's.
        if (CGestionMPM* mpm = CGestionMPM::existingInstance()) mpm->StockerEnregistrementInterrompu();
    }

    // Cleared before the deletions, so that destructors calling the link objects find no
    // application instead of one being taken apart.
    g_pMirvanApp = nullptr;
    delete app->m_pVoqManager;
    // Code that reaches the dispatcher through the application object, as DispatcherOf does, would
    // still see the deleted one while app is destroyed.
    app->m_pVoqManager = nullptr;
    CGestionSTC::freeInstance();
    CModeRZ2000::GetInstance();
    CModeRZ2000::FreeInstance();
    // Deleted after the dispatcher, because its destructor closes the database contexts.
    delete app;
    return result;
}

} // namespace
