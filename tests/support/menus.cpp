/*
 * Finds a menu entry by its text among the cells the window system reports, and scripts clicks on
 * it. ClickMenu queues a check, then a click, and each looks the entry up through FindEntry when
 * it runs.
 */
#include "support/menus.h"

#include "win/menu.h"
#include "win/winsys.h"

#include <algorithm>
#include <vector>

namespace menus {

bool FindEntry(const std::string& text, int& x, int& y) {
    std::vector<rt::win::MenuCell> cells;
    auto lists = rt::win::OpenMenuLists();
    // Walked backwards, as the windows are below: when several entries share the text, find_if
    // takes the one from the last list.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        cells.insert(cells.end(), it->cells.begin(), it->cells.end());
    auto order = rt::win::VisibleWindowsInOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& c : rt::win::MenuBarCells(*it))
            cells.push_back(c);
    auto found = std::find_if(cells.begin(), cells.end(), [&](const rt::win::MenuCell& c) {
        return !c.separator && (c.text == text || rt::win::MenuTextShown(c.text) == text);
    });
    if (found == cells.end()) return false;
    // The middle of the cell: left 10 and right 50 give 30.
    x = (found->rect.left + found->rect.right) / 2;
    y = (found->rect.top + found->rect.bottom) / 2;
    return true;
}

void ClickMenu(HeadlessDisplay& display, const std::string& text) {
    int x = 0, y = 0;
    display.Check("the menu entry \"" + text + "\" shows", [text] {
        int x = 0, y = 0;
        return FindEntry(text, x, y);
    });
    // Looked up again here, because the position found by the check is not kept.
    display.Do("click on \"" + text + "\"", [text, x, y]() mutable {
        if (FindEntry(text, x, y)) rt::win::PostClickInput(x, y);
    });
}

} // namespace menus
