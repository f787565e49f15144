// The measurement-graph screens of request 106: the choice of the parameters of a new
// recording, the graph of the recording just made, and the list of stored recordings.
#include "base/DebugPrintf.h"
#include "base/VersionChecker.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "db/bd_mpm.h"
#include "files/gatha.h"
#include "forms/cursors.h"
#include "forms/dialogs.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "screens/ScreenLoop.h"
#include "screens/StoredLists.h"
#include "screens/TEvMainWindow.h"
#include "win/modal_wait.h"
#include "winlib/textwindow.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stored recordings, by their pattern: the recordings' folder, a backslash, "*.xml".
std::string RecordingsPattern(CGestionMPM& gestion) { return gestion.buildPathFile(2) + "\\*.xml"; }

// The answer repeats the request's command, so whoever reads it can tell which of the request's
// actions it belongs to. Its hit key stays undefined until a screen sets one.
std::unique_ptr<StatusMPMGraphiques> NewAnswer(const ParamMPMGraphiques& request) {
    auto answer = std::make_unique<StatusMPMGraphiques>();
    answer->commande = request.commande;
    return answer;
}

// A recording and its CSV twin (its name without the last three characters, then "csv"), each
// only inside the recordings' folder.
void DeleteRecording(const std::string& file, const std::string& folder) {
    // An empty name or a file outside the folder stops here, before anything is removed, so the
    // CSV twin is not touched either.
    if (file.empty() || !rt::IsInsideFolder(file, folder)) return;
    rt::RemoveFile(file);
    if (file.size() >= 3) {
        // "run1.xml" loses its last three characters and becomes "run1.csv". The size test above
        // keeps the unsigned subtraction from wrapping round on a shorter name, and the twin's
        // path is checked again on its own before its removal.
        const std::string csv = file.substr(0, file.size() - 3) + "csv";
        if (rt::IsInsideFolder(csv, folder)) rt::RemoveFile(csv);
    }
}

// A question of the list: the phrase and its question mark.
std::string Question(long phrase) {
    // The expander collects text from call to call, so it is cleared before the phrase goes in.
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander.concatCodeAndSymbol(phrase, '?');
    return expander.getText();
}

} // namespace

// Refuses a new recording when too many are stored; otherwise fills the recording manager, lets
// the technician choose parameters in a form and keeps that choice in the manager. The card is
// answered on each path except two: a card of another request, and a main window destroyed while a
// dialog ran.
void TEvMainWindow::SelectionParametresMPMGraphiques(IdCard* card) {
    DebugPrintf("TEvMainWindow::SelectionParametresMPMGraphiques\n");
    auto* request = card ? dynamic_cast<ParamMPMGraphiques*>(card->request) : nullptr;
    if (!request) return;
    DebugPrintf("Récupération de la fiche OK\n");
    auto answer = NewAnswer(*request);
    CGestionMPM* gestion = CGestionMPM::getInstance();
    // The CGATHA32 functions work on one shared file list, with no handle passed, so it is emptied
    // before each search; otherwise an earlier search's files could be counted here.
    CGATHA32_clearFiles();
    CGATHA32_find(RecordingsPattern(*gestion));
    const int stored = CGATHA32_getNbFiles();
    // With a maximum of 30, a count of 30 still lets a new recording through and 31 refuses it.
    if (stored >= gestion->getNbMaxMemo() + 1) {
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander.clearText();
        expander.concatCode(143297);
        expander.goToLine(1);
        expander.concatCodeAndSymbol(127863, '.');
        // The message box handles window messages while it is up, and the main window may be
        // destroyed meanwhile. The token, taken beforehand, tells so without touching the object.
        auto life = LifeToken();
        MessageBoxT2K(this, "", "", "", expander.getText(), "", 4, "", 0);
        if (!*life) return;
        answer->SetHitKey(Key(Key::_PREV));
        card->answer = std::move(answer);
        return;
    }
    DebugPrintf("Nombre max de memo non atteint\n");
    // The vehicle and ECU go into the manager before GetListeParams, which fills the screens that
    // belong to this ECU.
    gestion->InitAttibuts(request->m_Car.m_sInternalName, request->m_Car.NameOf, request->vin,
                          request->m_Calculo.Familly, request->m_Calculo.AccurateType);
    DebugPrintf("Initialisation des attributs OK\n");
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 at 09:07 gives "20240305" and
    // "0907".
    const std::time_t now = rt::WallTime();
    std::tm local{};
    localtime_r(&now, &local);
    char date[48], time[48];
    std::snprintf(date, sizeof date, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(time, sizeof time, "%02d%02d", local.tm_hour, local.tm_min);
    DebugPrintf("Récupération de l'heure OK : %s\n", time);
    std::string version;
    // An unreadable version does not stop the recording; "00.00" takes its place.
    if (!CVersionChecker().GetVersion(version)) version = "00.00";
    gestion->setInfoDivers(date, time, version);
    DebugPrintf("l_oGestionMPM->setInfoDivers Ok");
    std::vector<CEcranMPM> ecrans;
    ecrans.reserve(11);
    gestion->GetListeParams(ecrans);
    DebugPrintf("Récupération des écrans associés au calculateur OK\n");
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    DebugPrintf("Récupération des entêtes OK\n");

    auto life = LifeToken();
    // The manager's current selection goes into the form, so an earlier choice is there to start
    // from.
    auto form =
        std::make_unique<CEvSelectionParametres>(this, title, subtitle, ecrans, gestion->getListeParamsSelectionnes());
    DebugPrintf("Création de CEvSelectionParametres OK\n");
    const int key = form->Execute();
    if (!*life) {
        (void)form.release(); // the main window took its children with it
        return;
    }
    DebugPrintf("Execution de l'écran OK\n");
    // Read before the form is destroyed, and kept whichever key closed it, F1 and F7 included.
    CGestionMPM::getInstance()->setListeParamsSelectionnes(form->getParamsSelectionnes());
    form.reset();
    // Enter, F1 and F7 answer Valid, Previous and Restart; another key leaves the key undefined.
    if (const int hit = screenloop::TranslateKey(key); hit != Key::_UNDEFINED) answer->SetHitKey(Key(hit));
    card->answer = std::move(answer);
}

// Shows one graph page and returns the key that closed it: 0 builds the page from the recording
// just made, another value restores it from the recording the manager has loaded. The key stays
// undefined if the screen goes away first. A caller must check its own life token before using the
// result, as the main window may be gone on return.
Key TEvMainWindow::AfficheGraphiqueMPM(int storedRecording) {
    auto* screen = new CHtmlMpmScreen(this);
    // Two lives are followed, since the screen can be closed while the main window stays. Each
    // wait below is followed by a test of the one about to be used.
    auto screenLife = screen->LifeToken();
    auto life = LifeToken();
    screen->InitScreen(storedRecording ? 1 : 0);
    DisplayWaitMessage(82504L, 0, 0, nullptr);
    if (!*life) return Key(Key::_UNDEFINED);
    // The program ending, nothing will show the graph: the recording is not converted after the
    // stop. The recording just made is stored as a cut one when the program ends.
    if (rt::win::Quitting()) {
        DeleteWaitMessage(nullptr);
        if (*screenLife) {
            screen->showWindow(0);
            delete screen;
        }
        return Key(Key::_UNDEFINED);
    }
    CGestionMPM* gestion = CGestionMPM::getInstance();
    std::string page;
    if (storedRecording)
        gestion->RestoreRestitutionHtmlFile(page);
    else
        gestion->BuildRestitutionHtmlFile(page);
    DeleteWaitMessage(nullptr);
    Key key(Key::_UNDEFINED);
    if (*screenLife) {
        screen->openFile(page);
        screen->refreshHTML();
        screen->UpdateWindow();
        CacheSablier();
        key = screen->WaitingForKeyEvent();
        // Stopped while the graph of the recording just made was shown, before the technician
        // stored it: what was measured is kept, stored as a cut recording.
        if (!storedRecording && rt::win::Quitting() && *screenLife && screen->m_bSauvegarde == 0)
            gestion->StockerAffichageInterrompu();
    }
    // With the main window gone, its child screen is not deleted here a second time.
    if (!*life) return key;
    if (*screenLife) {
        screen->setKeepFocus(0);
        screen->showWindow(0);
        delete screen;
    }
    // The page file goes last, once the screen that displayed it has been deleted.
    CGestionMPM::getInstance()->RemoveDisplayFile();
    return key;
}

void TEvMainWindow::RestitutionParametresMPMGraphiques(IdCard* card) {
    auto* request = card ? dynamic_cast<ParamMPMGraphiques*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    SourisAttente();
    auto life = LifeToken();
    // Nothing of the window is touched after this call until the token is tested; the answer, a
    // local, is then simply dropped.
    const Key key = AfficheGraphiqueMPM(0);
    if (!*life) return;
    answer->SetHitKey(key);
    card->answer = std::move(answer);
    SourisNormale();
}

// Runs the list of stored recordings until F1, the end of the wait or the closing of the list.
// Opening or deleting a recording keeps the loop going, and each ending with the main window alive
// answers Valid.
void TEvMainWindow::ListeMPMGraphiques(IdCard* card) {
    auto* request = card ? dynamic_cast<ParamMPMGraphiques*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    auto life = LifeToken();
    auto* list = new TEvMemoMPM(this, "", "");
    auto listLife = list->LifeToken();
    CGestionMPM* gestion = CGestionMPM::getInstance();
    const std::string folder = gestion->buildPathFile(2);
    CGATHA32_clearFiles();
    CGATHA32_find(RecordingsPattern(*gestion));
    // Sorted before the names are copied out: the list window and the vector share one order, so a
    // selected row is also the index of its file.
    CGATHA32_UnChronoSort();
    std::vector<std::string> files;
    files.reserve(33);
    for (int i = 0; i < CGATHA32_getNbFiles(); ++i)
        files.push_back(CGATHA32_getFullName(i));
    list->initCRData(files);
    ShowStoredList(*list);
    const auto deleteRecording = [&](const std::string& file) { DeleteRecording(file, folder); };

    while (*listLife) {
        const int key = screenloop::WaitForKey(*list);
        if (!*life) return;
        // The main window is tested before this line because the list is its child; only then are
        // the key and the list's own life looked at.
        if (key == T2K_NO_KEY || !*listLife || key == VK_F1) break;
        const int selected = list->GetSelIndex();
        // Guards the vector index: a selection of -1, one past the last file, or a list that
        // reports having no recording gives no file to act on.
        const bool inList =
            selected >= 0 && selected < static_cast<int>(files.size()) && !list->GetAucuneMemorisation();
        switch (key) {
        case T2K_KEY_ENTER:
            // Opening needs a valid recording; F6 below has no such test, so one that cannot be
            // opened can still be deleted.
            if (!inList || !list->GetValidite(selected)) break;
            // Loading comes first, as the graph is restored from what the manager holds and not
            // from a file name.
            CGestionMPM::getInstance()->loadMpmFile(files[static_cast<size_t>(selected)]);
            AfficheGraphiqueMPM(1);
            if (!*life) return;
            if (*listLife) list->SetFocus();
            break;
        case VK_F5:
            // A false result leaves at once, with no answer and no use of the list.
            if (!DeleteAllStored(*list, files, Question(143299), "", life, listLife, deleteRecording)) return;
            break;
        case VK_F6:
            if (!inList) break;
            if (!DeleteOneStored(*list, files, selected, true, Question(143300), "", life, listLife, deleteRecording))
                return;
            break;
        default:
            break;
        }
    }
    answer->SetHitKey(Key(Key::_VALID));
    card->answer = std::move(answer);
    // The list was made with new and is deleted here unless it has already gone with its own
    // closing.
    if (*listLife) delete list;
}
