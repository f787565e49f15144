/*
 * Small steps that a screen method strings together around one window: offer the keys, show the
 * window, wait for a key, turn it into an answer code, close. They keep no state between calls;
 * everything they act on is handed in.
 */
#include "screens/ScreenLoop.h"

#include "framework/application.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"

#include <algorithm>

namespace screenloop {

void OfferKeys(TT2KWindow& window, const SetOfKey& keys, const std::vector<int>& handled,
               const std::vector<KeyOnBar>& places) {
    for (int i = 0; i < keys.GetItemsInContainer(); ++i) {
        const Key* key = keys[i];
        if (!key || std::find(handled.begin(), handled.end(), key->code) == handled.end()) continue;
        switch (key->code) {
        case Key::_PREV: window.affichagePrev(1); continue;
        case Key::_VALID: window.affichageValid(1); continue;
        case Key::_RESTART: window.affichageRestart(__FILE__, __LINE__, 1, 0); continue;
        case Key::_PRINT: window.affichagePrint(1); continue;
        default: break;
        }
        // A handled key without a place in the list is silently left off the bar.
        for (const KeyOnBar& place : places)
            if (place.key == key->code) window.setFKey(place.position, place.label, 1);
    }
}

// Creating, showing and pumping can each run handlers that delete the window, so the life token is
// read after them and the window is not touched once it is false.
bool ShowScreen(TT2KWindow& window) {
    auto life = window.LifeToken();
    if (!window.Create() || !*life) return false;
    window.ShowWindow(SW_SHOW);
    if (!*life) return false;
    window.UpdateWindow();
    if (TApplication* app = window.GetApplication()) app->PumpWaitingMessages();
    return *life;
}

int WaitForKey(TT2KWindow& window, const std::vector<int>& accepted) { return window.WaitKey(accepted); }

int TranslateKey(int windowKey, const std::vector<KeyTranslation>& more) {
    switch (windowKey) {
    case T2K_KEY_ENTER: return Key::_VALID;
    case VK_F1: return Key::_PREV;
    case VK_F7: return Key::_RESTART;
    default: break;
    }
    // The three fixed keys are decided above, so an entry for F1 here has no effect; among
    // duplicates the first wins.
    for (const KeyTranslation& t : more)
        if (t.first == windowKey) return t.second;
    return Key::_UNDEFINED;
}

void CloseScreen(TEvMainWindow& main, TWindow* window) {
    if (window && window != main.GetWinOverMainWin()) delete window;
}

} // namespace screenloop
