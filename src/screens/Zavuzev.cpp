// The system-diagnosis (ZAVUZEV) screens: the wait, the notification, the symptom list and the
// family found.
#include "base/DebugPrintf.h"
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "forms/dialogs.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "screens/ScreenLoop.h"
#include "screens/TEvMainWindow.h"
#include "winlib/textwindow.h"
#include "winlib/zavuzev.h"

#include <vector>

using namespace screenloop;

namespace {

// Where the keys of the ZAVUZEV screens go on the bar: YES on F3, NO on F4, the refusal of the
// system diagnosis on F5 (where it is answered), NEXT on F2.
const std::vector<KeyOnBar> kPlaces = {
    {Key::_YES, 2, 30},
    {Key::_NO, 3, 19},
    {Key::_NO_ZAVUZEV, 4, 19},
    {Key::_NEXT_ZAVUZEV, 1, 18},
};

std::string Expand(const std::string& coded) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander << coded;
    return expander.getText();
}

// Null entries are left out, so the result can be shorter than the array.
std::vector<std::string> Texts(const StringArray& array) {
    std::vector<std::string> out;
    for (int i = 0; i < array.GetItemsInContainer(); ++i)
        if (const std::string* s = array[i]) out.push_back(*s);
    return out;
}

// Dispatches the messages already waiting and returns; handlers run inside this call and may
// destroy windows.
void PumpOnce(TWindow& window) {
    if (TApplication* app = window.GetApplication()) app->PumpWaitingMessages();
}

} // namespace

// --- The wait ---

void TEvMainWindow::DisplayAttente(IdCard* card, const std::string& title, const std::string& subtitle) {
    DebugPrintf("TEvMainWindow::DisplayAttente\n");
    // A repeated call for the card already on show changes nothing, so the window is not built
    // again.
    if (IsAnswered(card) || card == m_pAttenteCard) return;
    auto* request = dynamic_cast<ParamIfcAttente*>(card->request);
    if (!request) return;
    // An earlier wait still open gets its answer before its card is replaced.
    FinInterfaceAttente(0);
    m_pAttenteCard = card;
    // A key left from the previous wait must not answer this one.
    s_iLastAttenteKey = T2K_NO_KEY;
    auto* window = new TAttenteWindow(this, title, subtitle, request->wait_text_1, request->wait_text_2,
                                      request->wait_value_1, request->wait_value_2);
    OfferKeys(*window, request->keys, {Key::_PREV, Key::_NO_ZAVUZEV, Key::_RESTART}, kPlaces);
    window->Create();
    window->ShowWindow(SW_SHOW);
    NouveauWinOverMainWin(nullptr);
    // The new window is already up when the old one goes, and the member takes the new one only
    // afterwards, so this call cannot concern it.
    DeleteAttenteWindow();
    m_pAttenteWindow = window;
    window->UpdateWindow();
    PumpOnce(*this);
}

// One turn of the wait, which does not block: the caller repeats it. A key is only remembered
// here, and the card is answered later by FinInterfaceAttente.
void TEvMainWindow::PollAttente() {
    if (!m_pAttenteCard || !m_pAttenteWindow) return;
    int key = m_pAttenteWindow->getKey();
    if (key != T2K_NO_KEY) {
        s_iLastAttenteKey = key;
        // A turn that finds a key neither advances the bar nor tests the timeout; a later key
        // replaces the one remembered.
        return;
    }
    m_pAttenteWindow->UpdateBarreProgression(1, 0);
    if (m_pAttenteWindow->IsTimeout()) FinInterfaceAttente(1);
}

// Answers the card of the open wait. With timeout 0 the last key remembered goes into the answer;
// with timeout 1 that key is dropped. The window stays until DeleteAttenteWindow.
void TEvMainWindow::FinInterfaceAttente(int timeout) {
    DebugPrintf("TEvMainWindow::FinInterfaceAttente\n");
    if (!m_pAttenteCard || !m_pAttenteWindow) return;
    if (timeout == 0) m_pAttenteWindow->UpdateBarreProgression(1, 1);
    auto* answer = new StatusIfcAttente;
    answer->is_timeout = timeout;
    if (timeout == 0) {
        // These keys must match the places given by kPlaces: index 4 of the bar is F5, so VK_F5 is
        // read as _NO_ZAVUZEV. Without a listed key the answer keeps its default.
        switch (s_iLastAttenteKey) {
        case VK_F1: answer->touche_appuyee = Key(Key::_PREV); break;
        case VK_F5: answer->touche_appuyee = Key(Key::_NO_ZAVUZEV); break;
        case VK_F7: answer->touche_appuyee = Key(Key::_RESTART); break;
        default: break;
        }
    }
    m_pAttenteCard->answer.reset(answer);
    s_iLastAttenteKey = T2K_NO_KEY;
    // Cleared before the pump, so a handler that comes back here finds no open wait and cannot
    // answer the card twice.
    m_pAttenteCard = nullptr;
    PumpOnce(*this);
}

// --- The notification ---

void TEvMainWindow::DisplayNotification(IdCard* card, const std::string& title, const std::string& subtitle) {
    DebugPrintf("TEvMainWindow::DisplayNotification\n");
    if (IsAnswered(card)) return;
    auto* request = dynamic_cast<ParamIfcNotification*>(card->request);
    if (!request) return;
    const bool fromMDiag = card->caller == IdCard::MDIAG;
    const bool waits = request->wait_for_key != 0;
    // Only a notification of the MDiag module ends the wait; one from another caller leaves it
    // open.
    if (fromMDiag) FinInterfaceAttente(0);

    TStandardTextWindow* window;
    // A message starting with '@' is coded and is expanded; other text is shown unchanged, and an
    // empty message gives way to the list of lines.
    if (!request->message.empty() && request->message[0] == '@') {
        window = new TStandardTextWindow(this, title, subtitle, "", Expand(request->message), Expand(request->title),
                                         "");
    } else if (!request->message.empty()) {
        window = new TStandardTextWindow(this, title, subtitle, "", request->message, request->title, "");
    } else {
        window = new TStandardTextWindow(this, title, subtitle, "", request->lines, Expand(request->title), "");
    }
    if (waits)
        OfferKeys(*window, request->keys,
                  {Key::_PREV, Key::_VALID, Key::_RESTART, Key::_PRINT, Key::_YES, Key::_NO, Key::_NO_ZAVUZEV},
                  kPlaces);
    // The token can still be read after the window is gone, which the pump or the key loop may
    // bring about.
    auto life = window->LifeToken();
    window->Create();
    window->ShowWindow(SW_SHOW);
    DeleteTextWindow();
    // One owner: a notification of the MDiag module is held over the main window, another one
    // that does not wait is the message window.
    if (!waits && !fromMDiag) m_pTextWindow = window;
    window->UpdateWindow();
    PumpOnce(*this);
    if (fromMDiag && *life) {
        NouveauWinOverMainWin(window);
        DeleteAttenteWindow();
    }

    // A notification that does not wait is answered at once with no key.
    int windowKey = T2K_NO_KEY;
    if (waits && *life) {
        SourisNormale();
        windowKey = WaitForKey(*window);
    }
    auto* answer = new StatusIfcNotification;
    answer->touche_appuyee = Key(TranslateKey(windowKey, {{VK_F3, Key::_YES},
                                                          {VK_F4, Key::_NO},
                                                          {VK_F5, Key::_NO_ZAVUZEV}}));
    card->answer.reset(answer);
    // The waiting window of another caller was handed to no one, so it is deleted here unless it
    // has already gone.
    if (waits && !fromMDiag && *life) delete window;
}

// --- The lists ---

void TEvMainWindow::DisplayListeSymptomes(IdCard* card, const std::string& title, const std::string& subtitle) {
    DebugPrintf("TEvMainWindow::DisplayListeSymptomes\n");
    if (IsAnswered(card)) return;
    auto* request = dynamic_cast<ParamIfcSymptomes*>(card->request);
    if (!request) return;
    // The open wait is answered first, while its window stays up until the list is shown.
    FinInterfaceAttente(0);
    auto* window =
        new TSymptomeWindow(this, title, subtitle, Texts(request->symptoms), request->selected, request->text);
    OfferKeys(*window, request->keys, {Key::_PREV, Key::_NO_ZAVUZEV, Key::_VALID, Key::_RESTART}, kPlaces);
    auto life = window->LifeToken();
    ShowScreen(*window);
    if (*life) NouveauWinOverMainWin(window);
    DeleteAttenteWindow();
    // Blocks until a key comes. A window that died before then counts as no key, and the card
    // still gets an answer.
    int windowKey = *life ? WaitForKey(*window) : T2K_NO_KEY;
    auto* answer = new StatusIfcSymptomes;
    answer->touche_appuyee = Key(TranslateKey(windowKey, {{VK_F5, Key::_NO_ZAVUZEV}}));
    // The choice is read only after Enter and from a live window; otherwise the answer keeps its
    // default selection.
    if (windowKey == T2K_KEY_ENTER && *life) answer->item_selectionne = window->GetItemChoisi();
    card->answer.reset(answer);
}

// Follows the same order as the symptom list: end the wait, show the window, delete the wait
// window, block for a key, then answer.
void TEvMainWindow::DisplayFamilleTrouvee(IdCard* card, const std::string& title, const std::string& subtitle) {
    DebugPrintf("TEvMainWindow::DisplayFamilleTrouvee\n");
    if (IsAnswered(card)) return;
    auto* request = dynamic_cast<ParamIfcFamilleTrouvee*>(card->request);
    if (!request) return;
    FinInterfaceAttente(0);
    auto* window = new TFamilleTrouveeWindow(this, title, subtitle, Texts(request->faults), request->fault_values,
                                             request->text_1, request->text_2);
    OfferKeys(*window, request->keys, {Key::_NEXT_ZAVUZEV, Key::_NO_ZAVUZEV, Key::_VALID, Key::_RESTART}, kPlaces);
    auto life = window->LifeToken();
    ShowScreen(*window);
    if (*life) NouveauWinOverMainWin(window);
    DeleteAttenteWindow();
    int windowKey = *life ? WaitForKey(*window) : T2K_NO_KEY;
    auto* answer = new StatusIfcFamilleTrouvee;
    // F2 and F5 agree with kPlaces, where _NEXT_ZAVUZEV has index 1 and _NO_ZAVUZEV index 4; a
    // change there must be made here too.
    answer->touche_appuyee =
        Key(TranslateKey(windowKey, {{VK_F2, Key::_NEXT_ZAVUZEV}, {VK_F5, Key::_NO_ZAVUZEV}}));
    if (windowKey == T2K_KEY_ENTER && *life) answer->item_selectionne = window->GetItemChoisi();
    // The card takes ownership of the answer, which is filled in completely before it is handed
    // over.
    card->answer.reset(answer);
}
