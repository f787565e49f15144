#pragma once
// The keys of a request put up on a screen's function-key bar from a table: each key of the set
// that the table has a row for goes up where its row says, in the order of the set. The fault
// lists, the menus and the stored-screens list keep their places in tables and share this
// routine.
#include "base/Key.h"
#include "forms/t2kwindow.h"

#include <initializer_list>

namespace keybar {

// What a row puts up.
enum class Shows {
    FKey,    // `label` on the function key `position` (0 is F1)
    Prev,    // the previous key (affichagePrev)
    Valid,   // Enter (affichageValid)
    Restart, // the restart key (affichageRestart)
    Print,   // the print key (affichagePrint)
};

struct Row {
    int key;                  // the code of the request's key (Key::_...)
    Shows shows;              // what it puts up
    int position = 0;         // Shows::FKey: the function key
    eTouchId label = 0;       // Shows::FKey: its label
    bool (*when)() = nullptr; // the row counts only while this answers true (always when null)
};

using Table = std::initializer_list<Row>;

// Puts up, in the order of `keys` (none when null), each key that `table` has a row for; a key
// with several rows takes the first that counts. `file` and `line` name the caller in the restart
// key's debug line.
void PutUp(TT2KWindow& window, const SetOfKey* keys, Table table, const char* file = __builtin_FILE(),
           int line = __builtin_LINE());

} // namespace keybar
