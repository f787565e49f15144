#pragma once
// The developer test menu (menu resource 100): its popups, items and separators in order, and the
// value formatting of its parameter-window test.
#include "win/winuser.h"

#include <string>
#include <vector>

struct DevMenuEntry {
    enum Kind { Popup, Item, Separator, EndPopup };
    Kind kind;
    int id;           // the command of an item (0 otherwise)
    const char* text; // the menu text (null for a separator or the end of a popup)
};

// Menu resource 100: a popup's entries follow it up to its EndPopup.
const std::vector<DevMenuEntry>& DevMenuResource();
// The item of a command of the menu, null when the menu has none.
const DevMenuEntry* FindDevMenuCommand(int id);
// A menu bar built from the resource, with its popup lists.
HMENU BuildDevMenu();

// Formats a value for a width.decimals format: the absolute value printed with "%f", the integer
// part padded on the left with "0" to `width` digits, the decimals cut or padded to `decimals`
// (none: no separator), then "-" in front of a negative value.
std::string FormatDevTestValue(double value, int width, int decimals);
