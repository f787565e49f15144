#pragma once
// The screen loop: how a screen method shows its window over the main window, waits for one of
// its keys and answers its card.
//   1. a card that already holds an answer is not shown again (IsAnswered);
//   2. titles (TEvMainWindow::GetScreenTitles);
//   3. the screen's window, with the main window as parent;
//   4. the keys of the request that the screen handles are put up on the bar (OfferKeys);
//   5. the window is created, shown, painted, and the waiting messages run (ShowScreen);
//   6. messages of every window are dispatched until the window reports a key (WaitForKey);
//   7. the window key becomes the answer key (TranslateKey);
//   8. the answer is set on the card;
//   9. the window is deleted unless it was registered over the main window (CloseScreen).
#include "base/Key.h"
#include "cards/IdCard.h"
#include "forms/t2kwindow.h"

#include <utility>
#include <vector>

class TEvMainWindow;

namespace screenloop {

// Where a key of a request goes on the bar: position (0 is F1) and label.
struct KeyOnBar {
    int key;
    int position;
    eTouchId label;
};

// Window key -> answer key, beyond the three every screen knows (Enter, F1, F7).
using KeyTranslation = std::pair<int, int>;

inline bool IsAnswered(const IdCard* card) { return !card || card->answer != nullptr; }

// Puts up, in the order of the set, each key of the set that the screen handles: Key::_PREV on
// F1, Key::_VALID on Enter, Key::_RESTART on F7, Key::_PRINT on F8, the others where `places`
// puts them. Keys not handled are not offered.
void OfferKeys(TT2KWindow& window, const SetOfKey& keys, const std::vector<int>& handled,
               const std::vector<KeyOnBar>& places);
// Creates, shows and paints the window, then runs the waiting messages; false when it could not
// be created.
bool ShowScreen(TT2KWindow& window);
// Dispatches the messages of every window until the window reports one of `accepted` (any key
// when empty). Answers the key, or 27 when the message loops end or the window goes away.
int WaitForKey(TT2KWindow& window, const std::vector<int>& accepted = {});
// Enter -> Key::_VALID, F1 -> Key::_PREV, F7 -> Key::_RESTART, then `more`; anything else
// (27 included) -> Key::_UNDEFINED.
int TranslateKey(int windowKey, const std::vector<KeyTranslation>& more = {});
// Deletes the window unless the main window holds it over itself.
void CloseScreen(TEvMainWindow& main, TWindow* window);

} // namespace screenloop
