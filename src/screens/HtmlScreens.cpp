// The HTML pages of the main window: the pages of the trees, the pages of a mechanical
// preparation, the coding help; and the messages that reach the main window from outside the
// diagnosis engine: a local RTX job, the desktop's language code and the PC identifier.
#include "base/CXmlToHtml.h"
#include "base/DebugPrintf.h"
#include "base/HtmlFile.h"
#include "base/Tokenizer.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "db/desktop_db.h"
#include "files/xpath.h"
#include "forms/dialogs.h"
#include "forms/donnees_rtx.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "screens/ReportPage.h"
#include "screens/ScreenLoop.h"
#include "screens/TEvMainWindow.h"
#include "tracelib/infooutil.h"
#include "winlib/htmlwindow.h"
#include "winlib/identification.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Where F3 and F4 go on the bar of a mechanical-preparation page, with their labels (yes, no).
constexpr int kSlotF3 = 2;
constexpr int kSlotF4 = 3;
constexpr eTouchId kLabelYes = 30;
constexpr eTouchId kLabelNo = 19;

// One text expanded alone.
std::string Expand(const std::string& coded) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander << coded;
    std::string text;
    expander >> text;
    return text;
}

// Whether the file-utility library finds the file.
bool Found(const std::string& path) {
    // The count covers what the library holds, so earlier hits are cleared first; otherwise one of
    // them could make a missing file look present.
    _CGATHA32_clearFiles();
    _CGATHA32_find(path);
    return _CGATHA32_getNbFiles() > 0;
}

// Yes/No and the validation key exclude each other: 1 offers F3 and F4 and removes validation, 0
// does the reverse. The bar is not redrawn here, so callers follow with refreshKeys().
void OfferYesNo(CHtmlWindow& window, int on) {
    window.setFKey(kSlotF3, kLabelYes, on);
    window.setFKey(kSlotF4, kLabelNo, on);
    window.affichageValid(on ? 0 : 1);
}

// The folder of a coding help and its file name, from the name given: every "__"-separated part
// but the last is a sub-folder of the help folder. False when the name is empty or a part of it
// is not a plain file name (it would lead out of the help folder).
bool HelpFolder(const std::string& name, std::string& folder) {
    LoadSetupPath("PathQovHelpFile=", "C:\\APP\\KASTORIN\\DOC\\Aidetlcd", folder);
    CTokens parts;
    CTokenizer("__").Tokenize(name, parts);
    // A failed check does not stop the work below: `folder` is filled in either way, and only the
    // return value tells whether the name was accepted.
    bool safe = !name.empty() && rt::IsSafeName(name) && !parts.IsTruncated() && parts.GetNumberOfTokens() > 0;
    // The last part is left out because the caller appends the whole name. For "A__B__c.xml" the
    // folder ends in "\A\B\" and the file looked for is "\A\B\A__B__c.xml".
    for (int i = 0; i + 1 < parts.GetNumberOfTokens(); ++i) {
        const std::string part = parts.GetToken(i);
        safe = safe && rt::IsSafeName(part);
        folder += "\\" + part;
    }
    folder += "\\";
    return safe;
}

} // namespace

// --- The HTML window ---

CHtmlWindow* TEvMainWindow::ShowHtmlWindow(const std::string* title, const std::string* left, const std::string* right,
                                           const std::string* help) {
    static const std::string kEmpty;
    // One window serves all the pages. A null text means empty when the window is created, but
    // "keep what is shown" when it is reused.
    if (!m_pHtmlWindow) {
        m_pHtmlWindow = new CHtmlWindow(this, title ? *title : kEmpty, left ? *left : kEmpty, right ? *right : kEmpty,
                                        help ? *help : kEmpty);
        m_pHtmlWindow->Create();
        m_pHtmlWindow->createHTMLControl();
    } else {
        if (title) m_pHtmlWindow->setTitre(*title);
        if (left) m_pHtmlWindow->setSSTitreGauche(*left);
        if (right) m_pHtmlWindow->setSSTitreDroite(*right);
        if (help) m_pHtmlWindow->setAide(*help);
        // A key pressed before this page was shown does not answer it.
        m_pHtmlWindow->getKey();
    }
    m_pHtmlWindow->showWindow(1);
    m_pHtmlWindow->refreshData();
    // From here on the page holds the focus; setKeepFocus(0) must be called before another window
    // is to take it, as the coding help does for its error window and print question.
    m_pHtmlWindow->setKeepFocus(1);
    m_pHtmlWindow->SetFocus();
    return m_pHtmlWindow;
}

// The member is cleared before the delete, so whatever runs during destruction no longer finds the
// dying window. Calling this with no window does nothing.
void TEvMainWindow::DeleteHtmlWindow() {
    CHtmlWindow* window = m_pHtmlWindow;
    m_pHtmlWindow = nullptr;
    if (!window) return;
    window->setKeepFocus(0);
    delete window;
}

// Asks whether to print; the caller takes any non-zero result as yes. One expander builds both
// texts, so it is cleared in between, or the question would start with the details.
int TEvMainWindow::ConfirmHtmlPrint() {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander.concatCodeStarAndSymbol(125095, "", '.');
    expander.goToLine(1);
    expander.concatCodeStarAndSymbol(46843, "F1", '.');
    const std::string details = expander.getText();
    const std::string caption = GetDicoPhrase(84165);
    expander.clearText();
    expander.concatCodeStarAndSymbol(125094, "", '?');
    const std::string question = expander.getText();
    return OuvreDialogue7(caption.c_str(), question.c_str(), details.c_str(), "printer.bmp", nullptr);
}

// --- Screen request 25: a page of the trees ---

void TEvMainWindow::DisplayHtmlFile(IdCard* card, const std::string&, const std::string&) {
    // Shows the page, then lets reportpage::Run drive the keys. The card is answered only inside
    // the two callbacks below; any other end leaves it without a new answer.
    DebugPrintf("TEvMainWindow::DisplayHtmlFile\n");
    auto* request = card ? dynamic_cast<ParamHTMLFile*>(card->request) : nullptr;
    if (!request) return;
    auto answer = std::make_unique<StatusHTMLFile>();
    MontreSablier();
    const CHtmlFile& page = *request->page;
    // The request's page is const, so its name and texts are copied into a default page. That copy
    // supplies the path in the pages' folder and the empty page used as a last resort.
    CHtmlFileDefaut blank(page.getNomFichier());
    blank.setTitreEcran(page.getTitreEcran());
    blank.setSSTitre(page.getSSTitre());
    blank.setSSTitreDroite(page.getSSTitreDroite());
    blank.setTexteEncode(page.getTexteEncode());
    blank.BuildPath();
    const std::string title = Expand(blank.getTitreEcran());
    const std::string left = Expand(blank.getSSTitre());
    const std::string right = Expand(blank.getSSTitreDroite());
    const std::string help = Expand(blank.getTexteEncode());

    CHtmlWindow* html = ShowHtmlWindow(&title, &left, &right, &help);
    // Keys left by the previous page are dropped before this one offers its own; the bar is
    // refreshed last, when the set is complete.
    html->resetKeys();
    html->affichageValid(1);
    reportpage::OfferKeys(*html);
    html->refreshKeys();
    // A page of a tree carries its name only: its path is the one of the pages' folder.
    const std::string path = !page.getCheminFichier().empty() ? page.getCheminFichier() : blank.getCheminFichier();
    // When the file is not found the empty page opens instead, with the same titles and keys, so
    // the user can still leave normally.
    html->openFile(Found(path) ? path : blank.cheminFichierVide());
    html->UpdateWindow();
    CacheSablier();

    // Taken before the key loop, because the window may be destroyed while the loop runs and the
    // raw pointer would not show it.
    auto htmlLife = html->LifeToken();
    reportpage::Options keys;
    keys.answers = {T2K_KEY_ENTER, VK_F1};
    // Enter gives _VALID and F1 gives _PREV. Both callbacks move the same answer to the card, so
    // `answer` is null afterwards and must not be used again.
    keys.answer = [&](int key) {
        answer->SetHitKey(Key(key == T2K_KEY_ENTER ? Key::_VALID : Key::_PREV));
        card->answer = std::move(answer);
        return true;
    };
    keys.restart = [&] {
        answer->SetHitKey(Key(Key::_RESTART));
        card->answer = std::move(answer);
    };
    keys.restartNeedsPage = true;
    // The program quits or the page is closed: no answer.
    if (reportpage::Run(*this, *html, keys) == reportpage::End::MainGone) return;
    // Deletes the window only if it still exists and is still the current one. The pointer alone
    // would not do, since a later window could get the same address.
    if (*htmlLife && html == m_pHtmlWindow) DeleteHtmlWindow();
}

// --- Screen request 25: a page of a mechanical preparation ---

void TEvMainWindow::DisplayHtmlPrepaMeca(IdCard* card, const std::string&, const std::string&) {
    // Like DisplayHtmlFile, but the window outlives the call so that a run of pages shares it, and
    // the user may judge the page with F3 or F4.
    DebugPrintf("TEvMainWindow::DisplayHtmlPrepaMeca\n");
    auto* request = card ? dynamic_cast<ParamHTMLFile*>(card->request) : nullptr;
    if (!request) return;
    MontreSablier();
    auto answer = std::make_unique<StatusHTMLFile>();
    const CHtmlFile& page = *request->page;
    CHtmlPVNPrepaMeca prepa(page.getNomFichier());
    prepa.setTitreEcran(page.getTitreEcran());
    prepa.setLibelle(page.getLibelle());
    prepa.setSSTitreDroite(page.getSSTitreDroite());
    prepa.setTexteEncode(page.getTexteEncode());
    prepa.BuildPath();
    const std::string title = Expand(prepa.getTitreEcran()) + " - " + prepa.getSSTitreDroite();
    const std::string help = Expand(prepa.getTexteEncode());

    static const std::string kEmpty;
    // On a reused window the null side titles leave those of the page before; a new window starts
    // with both empty.
    CHtmlWindow* html = m_pHtmlWindow ? ShowHtmlWindow(&title, nullptr, nullptr, &help)
                                      : ShowHtmlWindow(&title, &kEmpty, &kEmpty, &help);
    // A page with help text asks for yes or no; one without it only needs validating.
    OfferYesNo(*html, help.empty() ? 0 : 1);
    reportpage::OfferKeys(*html);
    html->refreshKeys();
    // Three files are tried in order: the page's own, the one from cheminFrancais(), then the one
    // from cheminFichierMD(), which is opened without a search.
    if (Found(prepa.getCheminFichier())) {
        html->openFile(prepa.getCheminFichier());
    } else if (const std::string french = prepa.cheminFrancais(); Found(french)) {
        html->openFile(french);
    } else {
        html->openFile(prepa.cheminFichierMD());
        // Takes back the yes/no offered above: on the replacement page there is nothing to judge,
        // so Enter is offered even when there is help text.
        OfferYesNo(*html, 0);
        html->refreshKeys();
        html->refreshData();
    }
    html->UpdateWindow();
    CacheSablier();

    // The page's place decides what becomes of the window. F1 on the first page deletes it, and
    // going forward from the last page only hides it. In between it stays up and the next page
    // reuses it.
    const bool first = prepa.isPremierePage() != 0;
    const bool last = prepa.isDernierePage() != 0;
    reportpage::Options keys;
    keys.answers = {T2K_KEY_ENTER, VK_F1, VK_F3, VK_F4};
    keys.answer = [&](int key) {
        if (key == VK_F1) {
            answer->SetHitKey(Key(Key::_PREV));
            if (first) DeleteHtmlWindow();
        } else {
            if (key == VK_F3) {
                // Yes and no are recorded twice, as the hit key and as "OK" or "NOK" in
                // `resultat`; Enter leaves `resultat` untouched.
                answer->SetHitKey(Key(Key::_YES));
                answer->resultat = "OK";
            } else if (key == VK_F4) {
                answer->SetHitKey(Key(Key::_NO));
                answer->resultat = "NOK";
            } else {
                answer->SetHitKey(Key(Key::_VALID));
            }
            if (last) html->showWindow(0);
        }
        card->answer = std::move(answer);
        return true;
    };
    keys.restart = [&] {
        // A restart drops the window from whichever page it comes, unlike the other keys.
        answer->SetHitKey(Key(Key::_RESTART));
        DeleteHtmlWindow();
        card->answer = std::move(answer);
    };
    keys.restartNeedsPage = true;
    // The program quits or the page is closed: no answer; the window stays for the next page.
    reportpage::Run(*this, *html, keys);
}

// --- Message 0x7E9: the coding help ---

LRESULT TEvMainWindow::OnDisplayHelpTlcd(WPARAM, LPARAM lParam) {
    const char* given = reinterpret_cast<const char*>(lParam);
    // A null pointer becomes an empty name, which HelpFolder refuses, so the user ends up on the
    // error window.
    const std::string name = given ? given : "";
    DebugPrintf("----------------TEvMainWindow::OnDisplayHelpTlcd\n");
    DebugPrintf("Fichier transmis : %s\n", name.c_str());
    MontreSablier();
    auto life = LifeToken();
    CHtmlWindow* html = ShowHtmlWindow(nullptr, nullptr, nullptr, nullptr);
    html->resetKeys();
    html->affichageValid(0);
    html->affichageRestart(__FILE__, __LINE__, 0, 1);
    // The keys of the loop below, which the window library reports only when on its bar.
    html->affichagePrev(1);
    html->affichagePrint(1);
    html->refreshKeys();
    auto htmlLife = html->LifeToken();

    CXmlToHtml converter(1, 0);
    std::string folder;
    const bool safe = HelpFolder(name, folder);
    // The converted page is a temporary file next to the help file, under one fixed name for all
    // helps of that folder.
    const std::string page = folder + "AIDE_TELECODAGE_tmp.htm";
    converter.setHTMLFile(page);
    const std::string xml = folder + name;
    // Stays 0 unless the file exists, converts and opens. Zero brings up the error window, blocks
    // printing and is also what the sender of the message gets back.
    LRESULT result = 0;
    // Opened only to learn whether the file is there; it is closed before the converter, which
    // works from the path, reads it.
    std::FILE* file = safe ? rt::OpenFile(xml, "rb") : nullptr;
    if (!file) {
        DebugPrintf("Fichier absent\n");
    } else {
        std::fclose(file);
        if (converter.convertXMLFile(xml)) {
            DebugPrintf("Conversion OK\n");
            result = html->openFile(page);
        }
        html->UpdateWindow();
    }

    std::unique_ptr<TStandardTextWindow> error;
    std::shared_ptr<const bool> errorLife;
    if (result == 0) {
        // The page must let go of the focus first, or it would compete with the error window for
        // the keys.
        html->setKeepFocus(0);
        error = std::make_unique<TStandardTextWindow>(
            nullptr, "", "", "", "Erreur lors du chargement du fichier.\nContacter l'Assistance Technique.",
            Expand("@P76670-THESAU"), "");
        errorLife = error->LifeToken();
        error->affichagePrev(1);
        error->affichagePrint(1);
        error->ConfigureMessage(1, 1);
        error->Create();
        error->ShowWindow(SW_SHOW);
        error->UpdateWindow();
        error->SetFocus();
    }
    CacheSablier();

    // The loop listens to the error window if there is one, otherwise to the page.
    TT2KWindow* shown = error ? static_cast<TT2KWindow*>(error.get()) : html;
    auto shownLife = shown->LifeToken();
    while (*life && *shownLife) {
        const int key = screenloop::WaitForKey(*shown, {VK_F1, VK_F8});
        // Either window may have vanished during the wait, so both tokens are tested again before
        // anything is touched. F1 and the absence of a key end the loop; F8 goes on to the print
        // question.
        if (!*life || !*shownLife || key == T2K_NO_KEY || key == VK_F1) break;
        if (*htmlLife) html->setKeepFocus(0);
        const int yes = ConfirmHtmlPrint();
        if (!*life || !*shownLife) break;
        // A yes prints only if the page was really opened and its window is still there.
        if (yes && result != 0 && *htmlLife) html->printHTMLFile();
        shown->SetFocus();
    }

    // Removed only after the loop, since F8 may ask to print the page as long as the loop lasts.
    rt::RemoveFile(page);
    if (*life && *htmlLife && html == m_pHtmlWindow) DeleteHtmlWindow();
    // If the error window has already destroyed itself, release() gives up the pointer without a
    // delete; the reset() below would otherwise free it a second time.
    if (error && !*errorLife) error.release(); // already gone
    error.reset();
    DebugPrintf("----------------/TEvMainWindow::OnDisplayHelpTlcd\n");
    return result;
}

// --- Message 0x7EA: a local RTX job ---

LRESULT TEvMainWindow::OnLocalRtX(WPARAM, LPARAM lParam) {
    auto* record = reinterpret_cast<DonneesRTX*>(lParam);
    if (!record) return 0;
    // The VIN is asked for only when the record has none and the screen is enabled. What is
    // entered is written back to the record, so the sender sees it too.
    if (record->m_sVIN.empty() && DonneesRTX::AfficherEcranVin() == 1) {
        std::string title, subtitle;
        GetScreenTitles(title, subtitle);
        std::string vin = record->m_sVIN;
        Dble_Saisie_VIN::Display_Dble_Saisie_VIN(ZORVANE_GlobalExternalData::gObj()->getMainWindow(), title, subtitle,
                                                 vin, "", 1, 3);
        record->m_sVIN = vin;
    }
    record->DebugOut();
    // Only a VIN of exactly 17 characters starts a job. With 16 or 18 nothing runs, and the return
    // value is 0 in both cases.
    if (record->m_sVIN.size() == 17) {
        LocalRtX job;
        job.setVehicle(record->m_sVIN);
        job.setEcu(record->m_sECU[0], record->m_sECU[1], record->m_sECU[2], record->m_sECU[3], record->m_sECU[4]);
        job.setEmf(record->m_sEMF[0], record->m_sEMF[1]);
        job.setReferenceTable(record->m_sTableReference);
        TIArrayAsVector<std::string> first(30, 0, 30), second(30, 0, 30);
        record->GetService(first, second);
        // Pairs are taken up to the shorter list and at most nine: lists of 12 and 10 give indexes
        // 0 to 8. A pair with a null half is skipped and not replaced by a later one.
        for (int i = 0; i < first.GetItemsInContainer() && i < second.GetItemsInContainer() && i < 9; ++i)
            if (first[i] && second[i]) job.addService(*first[i], *second[i]);
        job.execute();
    }
    return 0;
}

// --- Message 0x69A: the desktop's language code ---

LRESULT TEvMainWindow::OnGetJavaCodeFromRZ2000Code(WPARAM wParam, LPARAM lParam) {
    // The buffer works both ways: it brings the tool's code in and takes the Java code out, and
    // wParam is its size in bytes.
    char* buffer = reinterpret_cast<char*>(lParam);
    const size_t size = static_cast<size_t>(wParam);
    // The tool's code, read no further than the buffer goes.
    const std::string code = buffer ? std::string(buffer, strnlen(buffer, size)) : std::string();
    DebugPrintf("TEvMainWindow::OnGetJavaCodeFromRZ2000Code\n");
    DebugPrintf("l_tailleCodeLang=%d\n", static_cast<int>(wParam));
    DebugPrintf("l_codeLang=%s\n", code.c_str());
    if (!buffer) {
        DebugPrintf("l_codeLang == NULL\n");
        return 0;
    }
    DebugPrintf("Code RZ2000: %s\n", code.c_str());
    std::string java;
    BdD_Bureau desktop;
    // If the base does not open, `java` stays empty and the sender gets an empty string, not its
    // own code back.
    if (desktop.open("") == 1) {
        desktop.getCodeJava(java, code);
        desktop.close();
    }
    // A size of 0 must not get in, because size - 1 would wrap to a huge value. With size 8 and a
    // 10-character code, 7 characters are copied and the last byte keeps the zero from memset.
    if (size > 0) {
        std::memset(buffer, 0, size);
        std::memcpy(buffer, java.data(), std::min(java.size(), size - 1));
        DebugPrintf("Code Java: %s\n", buffer);
    }
    return 0;
}

// --- Message 0xBD9: the PC identifier ---

LRESULT TEvMainWindow::OnSetIdPC(WPARAM wParam, LPARAM lParam) {
    // The identifier is read as a zero-terminated string; wParam is only logged. A null pointer
    // changes nothing.
    const char* id = reinterpret_cast<const char*>(lParam);
    if (!id) return 0;
    DebugPrintf("Taille max de l'Id PC = %d\n", static_cast<int>(wParam));
    DebugPrintf("Id PC enregistré dans InfoTool.xml = %s\n", id);
    InfoOutilXML info;
    info.setValue(id);
    return 0;
}
