// The new-vehicle preparation screens of request 65 (identification, report, stored reports, DCU
// indicator, campaign, manual preparation, road test, resumption) and the battery-charge report
// of request 69.
#include "base/CXmlToHtml.h"
#include "base/DebugPrintf.h"
#include "base/VersionChecker.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "files/gatha.h"
#include "forms/cursors.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EvDisUrl.h"
#include "pvn/EvMidAuto.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "pvn/TagsCRPVN.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "screens/ReportPage.h"
#include "screens/ScreenLoop.h"
#include "screens/StoredLists.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"
#include "winlib/userinfo.h"
#include "winlib/version.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The most stored reports listed.
constexpr int kMaxListedReports = 102;

// The reference belongs to the global data object and is looked up again at each call.
CContext& Context() { return *ZORVANE_GlobalExternalData::gObj()->getContext(); }

// Callers join a file name straight onto this path, so it has to end with its separator.
std::string TempFolder() {
    std::string folder;
    LoadSetupPath("PathFichTemp=", "", folder);
    return folder;
}

// Report and page files are deleted only inside their own folder.
void DeleteIn(const std::string& path, const std::string& folder) {
    // An empty path or one outside the folder is skipped without a word; callers do not learn
    // whether a file was removed.
    if (!path.empty() && rt::IsInsideFolder(path, folder)) rt::RemoveFile(path);
}

// A phrase followed by a symbol.
std::string PhraseWith(long number, char symbol) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander.concatCodeAndSymbol(number, symbol);
    return expander.getText();
}

// Two phrases, each followed by its symbol, on two lines.
std::string TwoLines(long first, char firstSymbol, long second, char secondSymbol) {
    // goToLine(1) stands between the two phrases and starts the second line, so the order of these
    // calls is the order of the text.
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander.concatCodeAndSymbol(first, firstSymbol);
    expander.goToLine(1);
    expander.concatCodeAndSymbol(second, secondSymbol);
    return expander.getText();
}

// Date ("%d%02d%02d") and time ("%02d%02d") of the current clock.
void DateAndTime(std::string& date, std::string& time) {
    // The month is counted from 0 and the year from 1900, hence the additions: 5 March 2024 at
    // 09:07 becomes "20240305" and "0907". Zero padding keeps the widths fixed.
    const std::time_t now = rt::WallTime();
    std::tm local{};
    localtime_r(&now, &local);
    char d[48], t[48];
    std::snprintf(d, sizeof d, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(t, sizeof t, "%02d%02d", local.tm_hour, local.tm_min);
    date = d;
    time = t;
}

// The stored report files of a pattern, newest first when asked.
std::vector<std::string> FindFiles(const std::string& pattern, bool newestFirst) {
    // The search fills a list shared by all users of CGATHA32. It is emptied first, and the names
    // are copied out so that a later search cannot change the result.
    CGATHA32_clearFiles();
    CGATHA32_find(pattern);
    if (newestFirst) CGATHA32_UnChronoSort();
    std::vector<std::string> files;
    for (int i = 0; i < CGATHA32_getNbFiles(); ++i)
        files.push_back(CGATHA32_getFullName(i));
    return files;
}

// Carries the request's command into the answer; the key remains undefined until the screen sets
// it.
std::unique_ptr<StatusPVN> NewAnswer(const ParamPVN& request) {
    auto answer = std::make_unique<StatusPVN>();
    answer->m_sTypeActionPVN = request.commande;
    return answer;
}

// The report page made from the report file.
void ConvertReport(const std::string& xml, const std::string& page) {
    // The output page is named before the conversion, which writes to it.
    CXmlToHtml converter(1, 0);
    converter.setHTMLFile(page);
    converter.convertXMLFile(xml);
}

// The title a page gives itself: by its phrase ("$PH$937001", its "titre" meta element), which
// reads in any language; else its "title" element, UTF-8 made Windows-1252; empty without one.
std::string PageTitle(const std::string& page) {
    // Both forms are looked for in the raw text of the page. A page that cannot be read gives an
    // empty title, as does one with an opening tag that is never closed.
    std::string html;
    if (!rt::ReadWholeFile(page, html)) return {};
    static const std::string kPhrase = "<meta name=\"titre\" content=\"";
    if (const size_t at = html.find(kPhrase); at != std::string::npos) {
        const size_t from = at + kPhrase.size();
        const size_t close = html.find('"', from);
        // content="$PH$937001" returns "$PH$937001", the marker included, for the reader to put
        // into words. Content without the marker is passed over and the title element is tried.
        if (close != std::string::npos && html.compare(from, 4, "$PH$") == 0) return html.substr(from, close - from);
    }
    const size_t open = html.find("<title>");
    if (open == std::string::npos) return {};
    // 7 is the length of "<title>", so the text starts right after the tag.
    const size_t from = open + 7;
    const size_t close = html.find("</title>", from);
    if (close == std::string::npos) return {};
    std::string title = rt::Utf8ToCp1252(std::string_view(html).substr(from, close - from));
    // "&amp;" is replaced last. "&amp;lt;" therefore ends as "&lt;", the text the page meant;
    // replaced first, it would be decoded a second time into "<". Each search resumes one
    // character after the last replacement, so a replaced "&" is not read again.
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                       std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}})
        for (size_t at = title.find(entity); at != std::string::npos; at = title.find(entity, at + 1))
            title.replace(at, std::string_view(entity).size(), text);
    return title;
}

// The bar of a report (F3 and F4 hidden; F1, F7, F8 and Valid up), the window shown and keeping
// the focus.
void ShowReportWindow(CHtmlWindow& html) {
    // Key slots count from 0: slot 2 is F3 and slot 3 is F4, and the last argument 0 hides them.
    html.setFKey(2, 30, 0);
    html.setFKey(3, 19, 0);
    reportpage::OfferKeys(html);
    html.affichageValid(1);
    html.showWindow(1);
    html.refreshData();
    html.setKeepFocus(1);
}

// The keys of a finished report (new-vehicle, battery charge): Enter answers Valid then does
// `valid`; F1 and a confirmed restart answer their key, then `drop` deletes the report's files.
reportpage::Options FinishedReportKeys(std::function<void(int)> answerKey, std::function<void()> drop,
                                       std::function<void()> valid) {
    // The callbacks are copied into the options, but what the callers' lambdas capture by
    // reference is not: the answer, paths and window pointers must outlive the run of the page.
    reportpage::Options keys;
    keys.answers = {T2K_KEY_ENTER, VK_F1};
    keys.answer = [=](int key) {
        // The card is answered before any file is deleted or any message shown, so the answer is
        // in place even if the main window goes away during what follows.
        answerKey(key == VK_F1 ? Key::_PREV : Key::_VALID);
        if (key == VK_F1)
            drop();
        else
            valid();
        // True ends the page. The answer callbacks in this file move their answer into the card,
        // so a second call would find it empty.
        return true;
    };
    keys.restart = [=] {
        answerKey(Key::_RESTART);
        drop();
    };
    return keys;
}

// Enter, F1 and F7 of a form become Valid, Previous and Restart; another key leaves the answer's
// key as it was made (undefined).
void AnswerFormKey(StatusWithHitKey& answer, int key) {
    // TranslateKey returns undefined for other keys, and the test keeps that from being written as
    // if it were a choice.
    if (const int hit = screenloop::TranslateKey(key); hit != Key::_UNDEFINED) answer.SetHitKey(Key(hit));
}

// The campaign page (kind 0) or the manual-preparation page (kind 1), executed over the main
// window; its key, or none when the main window went away meanwhile.
std::optional<int> ExecuteUrlPage(TEvMainWindow& main, int kind) {
    // An empty result means the main window is gone and the caller must return without touching
    // it. A key of 0 is a different case: the page ended without a known key and the card is still
    // answered.
    std::string title, subtitle;
    main.GetScreenTitles(title, subtitle);
    auto life = main.LifeToken();
    int key = 0;
    {
        CEvDisplayUrl page(&main, title, subtitle, kind);
        key = page.Execute();
    }
    if (!*life) return std::nullopt;
    return key;
}

} // namespace

// Replaces the window held in m_pHtmlWindow, so a pointer kept from an earlier call is no longer
// valid. The window itself is created before its HTML control.
CHtmlWindow* TEvMainWindow::MakeHtmlWindow() {
    DeleteHtmlWindow();
    m_pHtmlWindow = new CHtmlWindow(this, "", "", "", "");
    m_pHtmlWindow->Create();
    m_pHtmlWindow->createHTMLControl();
    return m_pHtmlWindow;
}

// --- "start", "dcustart" ---

void TEvMainWindow::DisplayIdentificationPVN(IdCard* card) {
    // Opens a preparation: refuses when too many reports are stored, else asks for the vehicle's
    // identification. Enter records date, time and version in the facade and leaves a wait message
    // up for the next screen; F1 and F7 set the mode back to 0.
    DebugPrintf("TEvMainWindow::DisplayIdentificationPVN\n");
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    // Each screen makes its own facade object, yet the mode set by one is read by another: the
    // state behind these objects is shared and outlives them.
    CFacadePVN pvn;
    pvn.repriseTrace(Context().GetVIN(), request->contexte);

    const std::vector<std::string> files = FindFiles(pvn.getPathFileCR() + "*.xml", false);
    int limit = pvn.getNbMaxCR();
    // A configured limit of 150 becomes 101, so 102 stored files refuse a new report, the most the
    // list of reports shows. With a limit of 50, 51 files refuse it.
    if (limit > kMaxListedReports) limit = kMaxListedReports - 1;
    if (static_cast<int>(files.size()) >= limit + 1) {
        MessageBoxT2K(this, "", "", "", TwoLines(132826, '.', 127863, '.'), "", 4, "", 0);
        answer->SetHitKey(Key(Key::_PREV));
        pvn.setModePVN(0);
        card->answer = std::move(answer);
        return;
    }

    // The internal name is given to the facade before the form runs, while type, VIN and mileage
    // are passed to the form itself.
    pvn.setVehicleInternalName(Context().GetNomInterne());
    auto life = LifeToken();
    auto form = std::make_unique<TEvSaisieIdPVN>(this, "", "", Context().GetVehicleType(), Context().GetVIN(),
                                                 Context().GetKM());
    const int key = form->Execute();
    if (!*life) {
        (void)form.release(); // the main window took its children with it
        return;
    }
    // Any key other than these three leaves the answer's key undefined and the mode as it was.
    if (key == VK_F1) {
        answer->SetHitKey(Key(Key::_PREV));
        DeleteTextWindow();
        pvn.setModePVN(0);
    } else if (key == VK_F7) {
        answer->SetHitKey(Key(Key::_RESTART));
        DeleteTextWindow();
        pvn.setModePVN(0);
    } else if (key == T2K_KEY_ENTER) {
        answer->SetHitKey(Key(Key::_VALID));
        std::string date, time, version;
        DateAndTime(date, time);
        if (!CVersionChecker().GetVersion(version)) version = "00.00";
        pvn.setInfoDivers(date, time, version);
        DeleteTextWindow();
        // This window is kept in m_pTextWindow and not closed here. A later screen takes it down
        // with DeleteTextWindow, as the report and the road test do.
        m_pTextWindow = new TStandardTextWindow(this, "", "", "", PhraseWith(82504, '.'), "", "");
        m_pTextWindow->ConfigureMessage(1, 1);
        m_pTextWindow->Create();
        m_pTextWindow->ShowWindow(SW_SHOW);
    }
    form.reset();
    card->answer = std::move(answer);
}

// --- "stop", "dcustop" ---

void TEvMainWindow::DisplayCRPVN(IdCard* card) {
    // Closes the trace, shows the report as a page and acts by mode once a key is given. In modes
    // 1 and 3 Enter keeps the report, in mode 2 it offers to print it and then deletes it. The
    // page in the temporary folder is deleted on each ending that leaves the main window alive.
    DebugPrintf("TEvMainWindow::DisplayCRPVN\n");
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    CFacadePVN pvn;
    // The trace is finished before the conversion below, so the page is made from a complete
    // report.
    pvn.finishTrace();
    MontreSablier();
    const int mode = pvn.getModePVN();
    CHtmlWindow* html = MakeHtmlWindow();
    if (mode == 1) html->setFKey(0, 2, 0);
    // Slot 1 is F2, put up for mode 3 alone.
    if (mode == 3) html->setFKey(1, 48, 1);
    ShowReportWindow(*html);

    const std::string report = pvn.getFileCRPVN();
    const std::string reportFolder = pvn.getPathFileCR();
    const std::string tempFolder = TempFolder();
    const std::string page = tempFolder + pvn.getFilenameCR(".htm");
    ConvertReport(report, page);
    // The answer names the report and the page, and the title is read from the page file, so these
    // lines must follow the conversion.
    answer->m_sSelection = report;
    answer->m_sTexte = page;
    answer->m_sTitre = PageTitle(page);
    html->openFile(page);
    html->UpdateWindow();
    CacheSablier();

    // The callbacks below hold these tokens by reference. They are declared before the options and
    // stay in scope until the page has run.
    auto life = LifeToken();
    auto htmlLife = html->LifeToken();
    const auto answerKey = [&](int key) {
        answer->SetHitKey(Key(key));
        card->answer = std::move(answer);
    };
    // F1 and a confirmed restart delete the report.
    reportpage::Options keys = FinishedReportKeys(
        answerKey, [&] { DeleteIn(report, reportFolder); },
        [&] {
            if (mode == 1 || mode == 3) {
                // The desktop copy is made while the page still exists; the temporary one is
                // deleted after the run.
                if (mode == 1) pvn.copyHtml2Desktop(page.c_str());
                DisplayWaitMessage(130398L, 1500, 1, html);
                if (!*life) return;
                if (mode == 1) FacadeClientHistoric().Pop(1);
            } else if (mode == 2) {
                // The page gives up its hold on the focus so that the question can take the keys.
                html->setKeepFocus(0);
                const int yes =
                    OuvreDialogue7("", TwoLines(127892, '.', 127893, ' ').c_str(), "", "printer.bmp", nullptr);
                if (!*life) return;
                if (yes && *htmlLife) html->printHTMLFile();
                // The report goes whether the technician printed it or not.
                DeleteIn(report, reportFolder);
            }
            // Reached in each mode once Enter's work is done, but not when the main window went
            // away during a message.
            pvn.cancelTrace();
        });
    keys.copy = [&] { CGATHA32_copy(page, pvn.getFileNameDCUExport(report)); };
    keys.afterPrint.setFocus = false;
    if (reportpage::Run(*this, *html, keys) == reportpage::End::MainGone) return;
    // Deleted before the file tests that follow, which is why the page's name is cleared from the
    // answer.
    DeleteIn(page, tempFolder);
    // The session trace names the page and the report the technician can open again: the page was
    // only shown (it is deleted now), and a report dropped by F1 or a restart is gone too.
    if (auto* given = card->answer ? dynamic_cast<StatusPVN*>(card->answer.get()) : nullptr) {
        if (!rt::FileExists(given->m_sTexte)) given->m_sTexte.clear();
        if (!rt::FileExists(given->m_sSelection)) given->m_sSelection.clear();
    }
    // Another screen may have replaced the window meanwhile. DeleteHtmlWindow acts on the member,
    // so the local pointer must be alive and still the same one.
    if (*htmlLife && html == m_pHtmlWindow) {
        html->showWindow(0);
        DeleteHtmlWindow();
    }
    DeleteTextWindow();
}

// --- "list", "dculist" ---

void TEvMainWindow::DisplayCRHtmlMemo(const std::string& xmlFile) {
    // Shows one stored report over the list and returns to it. It answers no card: that is left to
    // the list's method, which must test its life token after this call.
    DebugPrintf("TEvMainWindow::DisplayCRHtmlMemo\n");
    CFacadePVN pvn;
    MontreSablier();
    // A window left from before is used again, so its keys are reset before this page's own are
    // put up.
    if (!m_pHtmlWindow) MakeHtmlWindow();
    CHtmlWindow* html = m_pHtmlWindow;
    html->resetKeys();
    if (pvn.getModePVN() == 3) html->setFKey(1, 48, 1);
    reportpage::OfferKeys(*html);
    html->affichageValid(1);
    html->showWindow(1);
    html->refreshKeys();
    html->setKeepFocus(1);
    html->getKey(); // a key pressed before this page does not answer it
    const std::string tempFolder = TempFolder();
    const std::string page = tempFolder + "CR_PVN_tmp.htm";
    ConvertReport(xmlFile, page);
    html->openFile(page);
    html->UpdateWindow();
    CacheSablier();

    auto htmlLife = html->LifeToken();
    reportpage::Options keys;
    keys.answers = {T2K_KEY_ENTER, VK_F1};
    // Enter and F1 both just close the page, with nothing to record or delete.
    keys.answer = [](int) { return true; };
    keys.copy = [&] { CGATHA32_copy(page, pvn.getFileNameDCUExport(xmlFile)); };
    // The stored report stays without keep-focus after a question.
    keys.afterRestartRefused.keepFocus = false;
    keys.afterPrint.keepFocus = false;
    if (reportpage::Run(*this, *html, keys) == reportpage::End::MainGone) return;
    DeleteIn(page, tempFolder);
    if (*htmlLife && html == m_pHtmlWindow) DeleteHtmlWindow();
}

void TEvMainWindow::DisplayMemoCRPVN(IdCard* card) {
    // Runs the list of stored reports: Enter opens one, F2 exports them all, F5 and F6 delete, F8
    // and F9 print one or all. The files vector and the list keep the same order, so a row number
    // serves for both.
    DebugPrintf("TEvMainWindow::DisplayMemoCRPVN\n");
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    CFacadePVN pvn;
    auto life = LifeToken();
    auto* list = new TEvMemoCRPVN(this, "", "");
    auto listLife = list->LifeToken();
    const std::string reportFolder = pvn.getPathFileCR();
    const std::string pattern = reportFolder + "*.xml";
    // Newest first matters for the cut below as well as for the display.
    std::vector<std::string> files = FindFiles(pattern, true);
    DebugPrintf("Mode PVN : %d\n", pvn.getModePVN());
    DebugPrintf("l_sPathFileCR : %s\n", pattern.c_str());
    // With 110 files the message is shown and the first 102 are kept. As the newest come first,
    // the eight oldest are left out of the list but stay on disk.
    if (static_cast<int>(files.size()) > kMaxListedReports) {
        MessageBoxT2K(this, "", "", "", PhraseWith(132826, '.'), "", 4, "", 0);
        if (!*life) return;
        files.resize(kMaxListedReports);
    }
    list->initCRData(files);
    ShowStoredList(*list);

    const std::string tempFolder = TempFolder();
    const auto deleteReport = [&](const std::string& file) { DeleteIn(file, reportFolder); };
    // Each report printed goes into the session's trace by its line, as the list showed it.
    auto printOne = [&](size_t index, const std::string& page) {
        // The line is read before the page is shown, while the list can still give it; if the list
        // is gone, the file's name stands in.
        const std::string line = *listLife ? list->GetItem(static_cast<int>(index)) : files[index];
        if (!m_pHtmlWindow) MakeHtmlWindow();
        m_pHtmlWindow->affichageValid(0);
        m_pHtmlWindow->showWindow(1);
        ConvertReport(files[index], page);
        m_pHtmlWindow->openFile(page);
        // Printing alone adds the line: a report whose printing returns 0 leaves no mark in the
        // answer.
        if (m_pHtmlWindow->printHTMLFile()) answer->valeurs.push_back(line);
        // The page and its window last for one report, so printing all of them does not pile up
        // files.
        DeleteIn(page, tempFolder);
        DeleteHtmlWindow();
    };

    while (*listLife) {
        const int key = screenloop::WaitForKey(*list);
        if (!*life) return;
        if (key == T2K_NO_KEY || !*listLife) break;
        if (key == VK_F1) {
            // F1 is told apart here, in touche_fin, because the hit key set after the loop is
            // Valid for each ending.
            answer->touche_fin = Key(Key::_PREV);
            break;
        }
        const int selected = list->GetSelIndex();
        // Enter, F6, F8 and F9 need this test before they use the row as an index. F2 and F5 work
        // on the whole list and do without it.
        const bool valid = selected >= 0 && selected < static_cast<int>(files.size()) && !list->IsAucuneMemorisation();
        switch (key) {
        case T2K_KEY_ENTER:
            if (!valid) break;
            DisplayCRHtmlMemo(files[static_cast<size_t>(selected)]);
            if (!*life) return;
            answer->m_sTexte.clear();
            // The answer keeps the last report opened; opening a second one replaces the first.
            answer->m_sSelection = files[static_cast<size_t>(selected)];
            if (*listLife) list->SetFocus();
            break;
        case VK_F2:
            DisplayWaitMessage(130424L, 1500, 0, nullptr);
            if (!*life) return;
            // Each report is converted straight to its export name, with no temporary page in
            // between.
            for (const std::string& file : files) {
                CXmlToHtml converter(1, 0);
                converter.setHTMLFile(pvn.getFileNameDCUExport(file));
                converter.convertXMLFile(file);
            }
            DeleteWaitMessage(*listLife ? list : nullptr);
            break;
        case VK_F5:
            // False means the screen must stop here, with neither answer nor list to look after.
            if (!DeleteAllStored(*list, files, PhraseWith(127896, ' '), nullptr, life, listLife, deleteReport)) return;
            break;
        case VK_F6:
            if (!valid) break;
            if (!DeleteOneStored(*list, files, selected, false, PhraseWith(127895, ' '), nullptr, life, listLife,
                                 deleteReport))
                return;
            break;
        case VK_F8:
        case VK_F9: {
            if (!valid) break;
            MontreSablier();
            OuvreDialogue2("", GetDicoPhrase(125562).c_str());
            if (key == VK_F8) {
                printOne(static_cast<size_t>(selected), tempFolder + "CR_PVN_DCU_TMP.htm");
            } else {
                // The index goes into the page's name: the first three are CR_PVN_tmp0.htm,
                // CR_PVN_tmp1.htm and CR_PVN_tmp2.htm.
                for (size_t i = 0; i < files.size(); ++i)
                    printOne(i, tempFolder + "CR_PVN_tmp" + std::to_string(i) + ".htm");
            }
            if (!*life) return;
            // The dialog is closed and the hourglass removed only once the main window is known to
            // be there, then the list takes the keys again.
            FermeDialogue2();
            CacheSablier();
            if (*listLife) list->SetFocus();
            break;
        }
        default:
            break;
        }
    }
    // Leaving the list returns the facade to mode 0, whatever mode it was opened in.
    pvn.setModePVN(0);
    answer->SetHitKey(Key(Key::_VALID));
    card->answer = std::move(answer);
    if (*listLife) delete list;
}

// --- "dcu_razman" ---

void TEvMainWindow::DisplayRAZ_DCU(IdCard* card) {
    // Asks one question and waits for one key: F1 answers Previous and sets the indicator to 0, F3
    // answers Next and sets it to 1. Enter or the end of the wait leaves both the key and the
    // indicator as they were.
    DebugPrintf("TEvMainWindow::DisplayRAZ_DCU\n");
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    auto life = LifeToken();
    auto* window = new TStandardTextWindow(this, title, subtitle, "", PhraseWith(130419, '.'), "", "");
    // The window is a child made with new and can close by itself during the wait; the token
    // decides at the end whether it is still to be deleted.
    auto windowLife = window->LifeToken();
    window->affichagePrev(1);
    window->affichageRestart(__FILE__, __LINE__, 0, 0);
    window->setFKey(2, 30, 1);
    window->ConfigureMessage(1, 1);
    window->affichageValid(1); // Enter is read too: it answers without a key
    window->Create();
    window->ShowWindow(SW_SHOW);
    window->UpdateWindow();
    window->Invalidate();
    window->SetFocus();
    const int key = screenloop::WaitForKey(*window);
    if (!*life) return;
    CFacadePVN pvn;
    if (key == VK_F1) {
        answer->SetHitKey(Key(Key::_PREV));
        pvn.setRAZIndicateur(0);
    } else if (key == VK_F3) {
        answer->SetHitKey(Key(Key::_NEXT));
        pvn.setRAZIndicateur(1);
    }
    card->answer = std::move(answer);
    if (*windowLife) delete window;
}

// --- "demande_campagne", "preparation_manuelle" ---

void TEvMainWindow::DisplayDemandeCampagnePVN(IdCard* card) {
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    // The page is run by the helper, which also tells whether this window survived it; no member
    // is used before that test.
    const std::optional<int> key = ExecuteUrlPage(*this, 0);
    if (!key) return;
    CFacadePVN pvn;
    if (*key == VK_F1) {
        answer->SetHitKey(Key(Key::_PREV));
    } else if (*key == VK_F3) {
        // F3 and F4 both answer Valid. What differs is the value given to the facade, 1 or 0, so
        // the key in the answer does not show which was chosen.
        answer->SetHitKey(Key(Key::_VALID));
        pvn.setModernisation(1);
    } else if (*key == VK_F4) {
        answer->SetHitKey(Key(Key::_VALID));
        pvn.setModernisation(0);
    } else if (*key == VK_F7) {
        answer->SetHitKey(Key(Key::_RESTART));
    }
    // Called for each key, after the choice has been set. F1 and F7 set no choice, so the facade's
    // earlier value stands.
    pvn.setCampagneModernisation();
    card->answer = std::move(answer);
}

void TEvMainWindow::DisplayPreparationManuellePVN(IdCard* card) {
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    const std::optional<int> key = ExecuteUrlPage(*this, 1);
    if (!key) return;
    // Nothing but the key is taken from this page: Enter, F1 and F7 are translated and another
    // leaves it undefined.
    AnswerFormKey(*answer, *key);
    card->answer = std::move(answer);
}

// --- "dommages" ---

void TEvMainWindow::DisplayDamagesPVN(IdCard* card) {
    // Lets the technician edit the damage codes, starting from those the facade holds. F3 confirms
    // here, and it alone changes the facade and the report; F1 and F7 drop the edits.
    DebugPrintf("TEvMainWindow::DisplayDamagesPVN\n");
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    CFacadePVN pvn;
    auto life = LifeToken();
    int key = 0;
    std::vector<std::string> codes;
    {
        // Codes read back from the vehicle's stored report are shown as such.
        const std::string origin =
            pvn.getIsDamagePVNRepris()
                ? OurPhrase(998855, "Codes repris du rapport enregistré de ce véhicule : gardez, supprimez ou ajoutez")
                : std::string();
        TEvSaisieDamage form(this, "", origin, pvn.getDamagePVN());
        key = form.Execute();
        if (!*life) return;
        // Copied out because the form is destroyed at the end of this block.
        codes = form.getListeDommages();
    }
    if (key == VK_F1) {
        answer->SetHitKey(Key(Key::_PREV));
    } else if (key == VK_F7) {
        answer->SetHitKey(Key(Key::_RESTART));
    } else if (key == VK_F3) {
        answer->valeurs = codes;
        answer->SetHitKey(Key(Key::_VALID));
        pvn.setDamagePVN(codes);
        // The codes reach the report in progress: one CodeDommage each in a DOMMAGES block, which
        // takes the place of the one the report held (from a walk back, or its stored report).
        pvn.removeTraceElement(TAG_DOMMAGES);
        // Two codes give one open, two CodeDommage elements and one close. With no code the block
        // is still written, empty, after the old one has been removed.
        pvn.startTraceElement(TAG_DOMMAGES);
        for (const std::string& code : codes)
            pvn.storeTraceElement(TAG_CODE_DOMMAGE, code);
        pvn.endTraceElement(TAG_DOMMAGES);
    }
    card->answer = std::move(answer);
}

// --- "test_routier" ---

void TEvMainWindow::DisplayTestRoutierPVN(IdCard* card) {
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    // Answered before the message box, so the card has its answer even if the main window is
    // destroyed while the message is up. The history is popped only if the window is still there.
    answer->SetHitKey(Key(Key::_VALID));
    card->answer = std::move(answer);
    DeleteTextWindow();
    auto life = LifeToken();
    MessageBoxT2K(this, "", "", "", TwoLines(135906, '.', 135907, '.'), "", 4, "", 0);
    if (!*life) return;
    FacadeClientHistoric().Pop(1);
}

// --- "reprise" ---

void TEvMainWindow::DisplayReprisePVN(IdCard* card) {
    auto* request = card ? dynamic_cast<ParamPVN*>(card->request) : nullptr;
    if (!request) return;
    auto answer = NewAnswer(*request);
    CFacadePVN pvn;
    // The facade looks for a report in progress by the VIN. The result picks the message and
    // decides whether the screen waits for a key at all.
    const bool withReport = pvn.IsTempCRPVNExist(Context().GetVIN()) != 0;
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    if (withReport) {
        expander.concatCodeAndSymbol(82504, '.');
    } else {
        expander.concatCodeAndSymbol(139269, '.');
        expander.concatFreeText(" ");
        expander.concatCodeAndSymbol(139277, '.');
    }
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    DeleteTextWindow();
    auto* window = new TStandardTextWindow(this, title, subtitle, "", expander.getText(), "", "");
    // The member takes the window over, so it is later removed with DeleteTextWindow and not by a
    // direct delete.
    m_pTextWindow = window;
    window->ConfigureMessage(1, 1);
    if (!withReport) window->affichagePrev(1);
    window->Create();
    window->ShowWindow(SW_SHOW);
    // With a report to resume the card is answered Valid at once, and the wait message stays on
    // the screen while the program goes on.
    if (withReport) {
        answer->SetHitKey(Key(Key::_VALID));
        card->answer = std::move(answer);
        return;
    }
    auto life = LifeToken();
    auto windowLife = window->LifeToken();
    const int key = screenloop::WaitForKey(*window, {VK_F1});
    if (!*life) return;
    // Both tests are needed: the window may have closed, or the member may hold another one by
    // now.
    if (*windowLife && window == m_pTextWindow) DeleteTextWindow();
    // F1 gives Previous; a wait that ends otherwise answers with the key undefined.
    if (key == VK_F1) answer->SetHitKey(Key(Key::_PREV));
    card->answer = std::move(answer);
}

// --- Request 69: the battery-charge report ---

// --- 65 "test_batterie", 69 ---

void TEvMainWindow::DisplayTestBatterie(IdCard* card) {
    // Runs the battery test for two requests. In mode 5 it first opens a report and writes its
    // identification block, and answers with a StatusTestBatterie; in other modes it writes no
    // block and answers with a StatusPVN.
    DebugPrintf("TEvMainWindow::DisplayTestBatterie\n");
    if (!card || !card->request) return;
    // May be null: the battery-charge request is let through too, so the pointer is tested before
    // its command is read.
    auto* pvnRequest = dynamic_cast<ParamPVN*>(card->request);
    CFacadePVN pvn;
    const bool chargeReport = pvn.getModePVN() == 5;
    if (chargeReport) {
        // The battery-charge report opens with its identification.
        pvn.setVehicleInternalName(Context().GetNomInterne());
        pvn.setInfoVehiculeEx2(Context().GetVehicleType(), Context().GetVIN(), "");
        // The trace is opened before the first element is stored in it.
        pvn.openTrace();
        std::string date, time, version = getVersionVisu();
        DateAndTime(date, time);
        pvn.setInfoDivers(date, time, version);
        // Date, time, version, type and VIN are read back from the facade, so the block holds the
        // values as the facade keeps them.
        pvn.getInfoDivers(date, time, version);
        std::string vehicle, vin;
        pvn.getInfoVehicule(vehicle, vin);
        C_InfosUtilisateurVORI user("");
        // The user's details are loaded before RaisonSociale is read for the block.
        user.Charger();
        // The six values are stored between the start and the end of element 1, which keeps them
        // together in one block.
        pvn.startTraceElement(1);
        pvn.storeTraceElement(27, version);
        pvn.storeTraceElement(12, date);
        pvn.storeTraceElement(13, time);
        pvn.storeTraceElement(7, vehicle);
        pvn.storeTraceElement(8, vin);
        pvn.storeTraceElement(11, user.RaisonSociale);
        pvn.endTraceElement(1);
    }

    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    auto life = LifeToken();
    int key = 0;
    {
        CEvTestMidtronicsAuto test(this, title, subtitle);
        key = test.Execute();
    }
    if (!*life) return;

    // The common base type lets the last lines set the key and answer the card in the same way for
    // both kinds.
    std::unique_ptr<StatusWithHitKey> answer;
    if (chargeReport) {
        answer = std::make_unique<StatusTestBatterie>();
        pvn.setCREtatChargeBatterie();
    } else {
        auto status = std::make_unique<StatusPVN>();
        if (pvnRequest) status->m_sTypeActionPVN = pvnRequest->commande;
        answer = std::move(status);
    }
    AnswerFormKey(*answer, key);
    card->answer = std::move(answer);
}

void TEvMainWindow::DisplayCRChargeBatterie(IdCard* card) {
    // Shows the finished battery-charge report. Enter keeps the report and its page, F1 and a
    // confirmed restart delete both.
    DebugPrintf("TEvMainWindow::DisplayCRChargeBatterie\n");
    if (!card) return;
    auto answer = std::make_unique<StatusTestBatterie>();
    DebugPrintf("Fin initialisation param et status\n");
    CFacadePVN pvn;
    // The answer carries what the test found, for the session trace: the report's record is
    // emptied once the report is stored.
    stBatterie battery;
    pvn.getInfoBatterie(battery);
    answer->etat_charge = battery.iEtatCharge;
    answer->tension = battery.fTension;
    answer->code_mesure = battery.sCodeMesure;
    // The measures are copied into the answer above before the trace is finished.
    pvn.finishTrace();
    DebugPrintf("Finalisation Trace pour le CR PVN\n");
    MontreSablier();
    CHtmlWindow* html = MakeHtmlWindow();
    html->setFKey(0, 2, 1);
    ShowReportWindow(*html);
    DebugPrintf("Ajout des touches a la fenetre\n");

    const std::string reportFolder = pvn.getPathFileCR();
    // Unlike the preparation report's page, this one is written beside the report in its folder
    // and is not deleted after the run; that is why the deletion below names the report folder for
    // both files.
    const std::string page = reportFolder + pvn.getFilenameCR(".htm");
    const std::string report = pvn.getFileCRPVN();
    ConvertReport(report, page);
    DebugPrintf("Conversion XML vers HTML\n");
    html->openFile(page);
    DebugPrintf("Ouverture fichier HTML\n");
    html->UpdateWindow();
    CacheSablier();
    DebugPrintf("Attente action utilisateur\n");

    auto life = LifeToken();
    auto htmlLife = html->LifeToken();
    // The answer is moved into the card, so this can run once; the measures travel with it.
    const auto answerKey = [&](int key) {
        answer->SetHitKey(Key(key));
        card->answer = std::move(answer);
    };
    // F1 and a confirmed restart delete the report and its page.
    const auto drop = [&] {
        DeleteIn(report, reportFolder);
        DeleteIn(page, reportFolder);
    };
    const reportpage::Options keys = FinishedReportKeys(answerKey, drop, [&] {
        DisplayWaitMessage(130398L, 1500, 1, html);
        // The message takes 1500 in its call and the window may go meanwhile; the trace is then
        // left alone.
        if (!*life) return;
        pvn.cancelTrace();
    });
    if (reportpage::Run(*this, *html, keys) == reportpage::End::MainGone) return;
    if (*htmlLife && html == m_pHtmlWindow) {
        html->showWindow(0);
        DeleteHtmlWindow();
    }
    // Removes a wait message an earlier screen may have left in m_pTextWindow.
    DeleteTextWindow();
}
