#pragma once
// Clicks of the script on the menus: the entry of a menu bar or of an open list found by its
// text, clicked in its middle through the window system's click input.
#include "display/headless/headless_display.h"

#include <string>

namespace menus {

// Where the entry with that text (with or without its '&' marks) shows, the open lists first;
// false when none does.
bool FindEntry(const std::string& text, int& x, int& y);
// A click on that entry when the program next waits; the script fails when it does not show.
void ClickMenu(HeadlessDisplay& display, const std::string& text);

} // namespace menus
