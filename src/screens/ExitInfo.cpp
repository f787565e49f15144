/*
 * Takes the user out of the program in one text window that goes from question to exit text and,
 * on failure, to an error text. ExitConfirmationProcess::execute drives the steps, and an ExitInfo
 * strategy supplies the words and performs the exit. The order matters: setTouche stores the key
 * before executerSortie runs, and a failing executerSortie may prepare the lines that
 * getTexteErreur then hands out. The texts of a strategy are built in one shared expander, so a
 * finished text is copied out before the next is begun. Messages are handled during the waits, so
 * the window can vanish under the process, which therefore checks a life token before touching it
 * again.
 */
#include "screens/ExitInfo.h"

#include "base/CModeRZ2000.h"
#include "dispatch/CTraceManager.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "screens/ScreenDispatch.h"
#include "screens/SessionTrace.h"
#include "screens/TEvMainWindow.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <cassert>

namespace {

DebugStream& Out() { return DebugStream::acqFlux("ExitInfo"); }

// Lets `ms` pass on the platform clock while the messages of every window are handled. False when
// the message loops end first.
bool WaitHandlingMessages(unsigned ms) {
    // The wait handles messages rather than sleeping, so the exit text can still be painted while
    // the installation test runs.
    rt::win::WaitFor how;
    how.label = "exit wait";
    how.deadlineMs = ms;
    return rt::win::ModalWait(how) == rt::win::WaitEnd::Deadline;
}

void PumpWaiting(TWindow* window) {
    if (TApplication* app = window ? window->GetApplication() : nullptr) app->PumpWaitingMessages();
}

// Key positions count from zero, so 2 and 3 are F3 and F4. With visible 0 the same call takes away
// what it put up, so hiding needs the key set used for showing; key set 0 changes nothing.
void ShowKeySet(TT2KWindow& window, int keySet, int visible) {
    if (keySet == 1) {
        window.setFKey(2, visible ? 30 : 0, visible);
        window.setFKey(3, visible ? 19 : 0, visible);
    } else if (keySet == 2) {
        window.affichageValid(visible);
    }
}

// Waits until the window reports a key; 27 when the loops end or the window goes away.
int WaitForKey(TT2KWindow& window) {
    rt::win::WaitFor how;
    how.label = "exit confirmation";
    return window.WaitKey(std::vector<int>{}, how);
}

} // namespace

// --- ExitInfo ---

ExitInfo::ExitInfo(const std::string& titre, const std::string& sousTitre) : m_sTitre(titre), m_sSousTitre(sousTitre) {
    m_oExpander.setTextFormat(2);
}

ExitInfo::~ExitInfo() = default;

void ExitInfo::getTitre(std::string& titre, std::string& sousTitre) {
    titre = m_sTitre;
    sousTitre = m_sSousTitre;
}

// The key is stored even when it is refused, because executerSortie reads it later. F4, or the 27
// of an abandoned wait, gives false and stops the exit.
bool ExitInfo::setTouche(int key) {
    m_iTouche = key;
    return key == VK_F3;
}

// Returns the same object at each call and empties it, so references from two calls are aliases.
// getText must be taken before the next call: in the confirmation texts, l2 is copied out before
// the second call wipes it.
CSentenceExpander& ExitInfo::Expander() {
    m_oExpander.clearText();
    return m_oExpander;
}

// --- StandardExitInfo ---

StandardExitInfo::StandardExitInfo(const std::string& titre, const std::string& sousTitre)
    : ExitInfo(titre, sousTitre) {}

StandardExitInfo::~StandardExitInfo() = default;

void StandardExitInfo::getTexteConfirmation(std::string& l1, std::string& l2, std::string& l3, int& keySet) {
    l1.clear();
    CSentenceExpander& e = Expander();
    e.concatCode(116393);
    // The star belongs to the phrase just added, so the replacement has to follow concatCode.
    e.replaceStar(ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle());
    l2 = e.getText();
    CSentenceExpander& f = Expander();
    f.concatCodeAndSymbol(116394, '.');
    f.goToLine(1);
    f.concatCodeAndSymbol(116395, '.');
    l3 = f.getText();
    keySet = 1;
}

void StandardExitInfo::getTexteSortie(std::string& l1, std::string& l2, std::string& l3) {
    l1.clear();
    CFacadeModeRZ2000 mode;
    // The mode is a set of bits, so this one is tested with a mask and not by equality.
    const bool independant = (mode.WhichMode() & CModeRZ2000::INDEPENDANT) != 0;
    CSentenceExpander& e = Expander();
    e.concatCodeStarAndSymbol(125081, independant ? "RZ2000 Ri" : "RZ2000", '.');
    e.goToLine(1);
    l2 = e.getText();
    CSentenceExpander& f = Expander();
    f.concatCodeAndSymbol(82504, '.');
    l3 = f.getText();
}

int StandardExitInfo::executerSortie(TWindow* mainWindow) {
    Out() << "StandardExitInfo::executerSortie\n";
    std::string launcherFile;
    LoadSetupPath("PathFichShell=", "C:\\TESK2000\\APLAUNCH.INI", launcherFile);
    if (m_iTouche != VK_F4) ::WritePrivateProfileStringA("APPLICATION", "SORTIE", "TRUE", launcherFile.c_str());
    EndSessionTrace(mainWindow);
    Out() << "/StandardExitInfo::executerSortie\n";
    return 1;
}

void StandardExitInfo::getTexteErreur(std::string& l1, std::string& l2, std::string& l3, int& keySet) {
    l1.clear();
    CSentenceExpander& e = Expander();
    e.concatCodeAndSymbol(105575, '.');
    l2 = e.getText();
    l3.clear();
    keySet = 2;
}

// --- WQT2ExitInfo ---

WQT2ExitInfo::WQT2ExitInfo(const std::string& titre, const std::string& sousTitre) : ExitInfo(titre, sousTitre) {}

WQT2ExitInfo::~WQT2ExitInfo() = default;

void WQT2ExitInfo::getTexteConfirmation(std::string& l1, std::string& l2, std::string& l3, int& keySet) {
    l1.clear();
    CSentenceExpander& e = Expander();
    e.concatCode(103121);
    e.replaceStar("2");
    l2 = e.getText();
    CSentenceExpander& f = Expander();
    f.concatCodeAndSymbol(103122, '.');
    l3 = f.getText();
    keySet = 1;
}

void WQT2ExitInfo::getTexteSortie(std::string& l1, std::string& l2, std::string& l3) {
    l1.clear();
    CSentenceExpander& e = Expander();
    e.concatCodeStarAndSymbol(113371, "2", '.');
    l2 = e.getText();
    CSentenceExpander& f = Expander();
    f.concatCodeAndSymbol(82504, '.');
    l3 = f.getText();
}

// The folder is cut off before the extension, so a dot in a folder name cannot be mistaken for the
// start of the extension. With "C:\a.b\test.exe" the name becomes "test.exe", then "test", and the
// result is the program folder plus "test.cr". No separator is added, so PATH_NAME must already
// end with one.
std::string WQT2ExitInfo::ReportPath(const std::string& program) {
    Path_File::LoadFolders();
    const size_t slash = program.find_last_of("\\/");
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return Path_File::PATH_NAME + name + ".cr";
}

int WQT2ExitInfo::executerSortie(TWindow* mainWindow) {
    Out() << "WQT2ExitInfo::executerSortie\n";
    std::string program, parameters;
    LoadSetupPath("TestInstallationProgramme=", "", program);
    LoadSetupVar("TestInstallationParametres=", "", parameters);
    const std::string report = ReportPath(program);
    // A report left by an earlier run would be found at the first look and taken for the result of
    // this one, so it goes before the program starts.
    rt::RemoveFile(report);

    // The working directory is the program folder, the same folder in which ReportPath places the
    // report.
    const auto started = reinterpret_cast<intptr_t>(
        ::ShellExecuteA(nullptr, nullptr, program.c_str(), parameters.c_str(), Path_File::PATH_NAME.c_str(), SW_SHOW));
    if (started <= 31) {
        Out() << "WQT2ExitInfo::executerSortie: ShellExecute " << static_cast<int>(started) << "\n";
        CSentenceExpander& g = Expander();
        g.concatCode(113372);
        g.replaceStar("2");
        m_sErreurGenerale = g.getText();
        CSentenceExpander& d = Expander();
        // ShellExecute uses both 0 and 8 for a shortage of memory or resources, but they have
        // different phrases here. A missing file and a missing path share one.
        switch (started) {
        case 0:
            d.concatCode(104511);
            d.concatFreeText("WQT2");
            break;
        case SE_ERR_FNF:
        case SE_ERR_PNF:
            d.concatCodeStarAndSymbol(103126, "2", '.');
            break;
        case 8:
            d.concatCodeStarAndSymbol(104512, "2", '.');
            break;
        default:
            d.concatCodeStarAndSymbol(113373, "2", '.');
            break;
        }
        // Kept in members because execute() asks for the error text in a later call, through
        // getTexteErreur.
        m_sErreurDetail = d.getText();
        return 0;
    }

    // The test ran and failed, or gave no report: phrase 105575 and the detail, for "2".
    const auto testFailed = [this](long detail) {
        CSentenceExpander& g = Expander();
        g.concatCodeAndSymbol(105575, '.');
        m_sErreurGenerale = g.getText();
        CSentenceExpander& d = Expander();
        d.concatCodeStarAndSymbol(detail, "2", '.');
        m_sErreurDetail = d.getText();
        return 0;
    };
    // Sixty looks with 500 ms before each give the test about 30 seconds. If the message loops
    // end, the search stops early and is handled like a report that did not come.
    for (int poll = 0; poll < kPolls; ++poll) {
        if (!WaitHandlingMessages(kPollWaitMs)) break;
        if (!rt::FileExists(report)) continue;
        // The file can be seen before its writer has finished with it, so a short extra wait
        // precedes the reading.
        WaitHandlingMessages(kReadWaitMs);
        char value[10] = {};
        ::GetPrivateProfileStringA("TEST INSTALLATION", "CR", "", value, sizeof value, report.c_str());
        rt::RemoveFile(report);
        Out() << "WQT2ExitInfo::executerSortie: CR=" << value << "\n";
        // The comparison is exact, and a missing CR entry reads as an empty string, so both "ok"
        // and no entry count as a failed test.
        if (std::string(value) != "OK") return testFailed(103126);
        // The trace is ended after the test has passed, so a failed test leaves the session
        // recording.
        EndSessionTrace(mainWindow);
        return 1;
    }
    return testFailed(113373);
}

void WQT2ExitInfo::getTexteErreur(std::string& l1, std::string& l2, std::string& l3, int& keySet) {
    l1.clear();
    l2 = m_sErreurDetail;
    l3 = m_sErreurGenerale;
    keySet = 2;
}

// --- ExitConfirmationProcess ---

ExitConfirmationProcess::ExitConfirmationProcess(ExitInfo* info, TWindow* mainWindow)
    : m_pInfo(info), m_pMainWindow(mainWindow) {}

ExitConfirmationProcess::~ExitConfirmationProcess() {
    // The window may already have been destroyed elsewhere, and the token tells whether the
    // pointer is still valid. The ExitInfo is not deleted here and stays with the caller.
    if (m_pTextWindow && m_pTextWindowAlive && *m_pTextWindowAlive) delete m_pTextWindow;
}

TStandardTextWindow* ExitConfirmationProcess::GetTextWindow() const {
    return m_pTextWindowAlive && *m_pTextWindowAlive ? m_pTextWindow : nullptr;
}

int ExitConfirmationProcess::execute() {
    Out() << "ExitConfirmationProcess::execute\n";
    assert(m_pInfo && "ExitConfirmationProcess needs its exit strategy");
    if (!m_pInfo) return 0;
    std::string titre, sousTitre, l1, l2, l3;
    int keySet = 0;
    m_pInfo->getTitre(titre, sousTitre);
    m_pInfo->getTexteConfirmation(l1, l2, l3, keySet);

    // A second run on the same object replaces the window of the first.
    if (m_pTextWindow && m_pTextWindowAlive && *m_pTextWindowAlive) delete m_pTextWindow;
    m_pTextWindow = new TStandardTextWindow(m_pMainWindow, titre, sousTitre, l1, l2, l3, "");
    m_pTextWindowAlive = m_pTextWindow->LifeToken();
    TStandardTextWindow& window = *m_pTextWindow;
    ShowKeySet(window, keySet, 1);
    window.Create();

    // In portal mode the question is not put: the key keeps this value and the exit goes on as if
    // F3 had been pressed.
    int key = VK_F3;
    CFacadeModeRZ2000 mode;
    if (!(mode.WhichMode() & CModeRZ2000::MODE_PORTAIL)) {
        window.ShowWindow(SW_SHOW);
        PumpWaiting(m_pMainWindow);
        if (!*m_pTextWindowAlive) return 0;
        key = WaitForKey(window);
    }
    // The token is read first, so a vanished window ends the run without storing a key.
    if (!*m_pTextWindowAlive || !m_pInfo->setTouche(key)) return 0;

    m_pInfo->getTexteSortie(l1, l2, l3);
    window.SetText(l1, l2, l3, 0, 0);
    // keySet still holds the question's value, so exactly those keys are taken down while the exit
    // runs.
    ShowKeySet(window, keySet, 0);
    window.InvalidateRect(window.GetClientRect(), true);
    window.ShowWindow(SW_SHOW);
    PumpWaiting(m_pMainWindow);
    // Looked up by window title. SendMessage returns after that window has handled the close, so
    // this is finished before the exit itself starts.
    if (HWND spool = ::FindWindowA(nullptr, "T2000SPL")) {
        ::SendMessageA(spool, WM_CLOSE, 0, 0);
        PumpWaiting(m_pMainWindow);
    }
    if (m_pInfo->executerSortie(m_pMainWindow) == 1) return 1;
    if (!*m_pTextWindowAlive) return 0;

    // keySet is overwritten with the error screen's own keys, which are then put up. The key that
    // ends the wait below is not examined: the result is 0 whichever it is.
    m_pInfo->getTexteErreur(l1, l2, l3, keySet);
    window.SetText(l1, l2, l3, 0, 0);
    ShowKeySet(window, keySet, 1);
    window.InvalidateRect(window.GetClientRect(), true);
    PumpWaiting(m_pMainWindow);
    if (*m_pTextWindowAlive) WaitForKey(window);
    return 0;
}

void ExitInfo::EndSessionTrace(TWindow* mainWindow) {
    CTraceManager* trace = SessionTraceManager(mainWindow);
    if (!trace || trace->TraceIsLoaded() || !trace->m_bRecording) return;
    // The program ends in the middle of a session: its trace is offered first when it holds work
    // the technician was not offered to keep.
    if (auto* main = dynamic_cast<TEvMainWindow*>(mainWindow)) ScreenDispatch(*main).OfferSessionTrace();
    // Read again because the offer may itself have ended the recording, which must not be ended
    // twice.
    if (trace->m_bRecording) trace->TEndTrace(0);
}
