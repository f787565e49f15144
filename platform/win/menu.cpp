// Menus, the menu bar of a top-level window and the popup lists opened from it by clicks, and
// the clicks of the user routed to the menus or to the window under them.
#include "win/menu.h"
#include "runtime/canvas.h"
#include "runtime/clock.h"
#include "win/state.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstring>

using namespace rt::win::detail;

namespace {

// The bar's height (the one AdjustWindowRect counts), an item's height in a list, a separator's.
constexpr int kBarHeight = 20;
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
// Texts are laid out with the fixed metrics of this font height, with room around them.
constexpr int kTextHeight = 14;
// Added to the text width of each title: a title 30 pixels wide takes a cell of 46.
constexpr int kBarPadding = 16;
// Added once to the widest item's text, not to each item, so that all rows of a list have one
// width.
constexpr int kListPadding = 40;

// The handle is a key looked up in the table, not an address, so a null or destroyed one gives
// nullptr. The pointer returned is good only until that menu is erased.
MenuRec* FindMenu(HMENU menu) {
    auto& m = S().menus;
    auto it = m.find(reinterpret_cast<uintptr_t>(menu));
    return it == m.end() ? nullptr : &it->second;
}

// Handles come from a counter that moves on with each menu, so a stale handle does not come to
// name a newer menu.
HMENU NewMenu() {
    State& s = S();
    uintptr_t handle = s.nextMenu++;
    s.menus[handle] = MenuRec{};
    return reinterpret_cast<HMENU>(handle);
}

// Measures the text as shown, so "&File" is as wide as "File".
int TextWidth(const std::string& text) {
    rt::CanvasFont font;
    font.height = kTextHeight;
    int w = 0, h = 0;
    rt::FixedTextMetrics(rt::win::MenuTextShown(text), font, w, h);
    return w;
}

// Leaves `open` and `hot` false: they depend on the open chain, and MenuBarCells and OpenMenuLists
// set them afterwards.
rt::win::MenuCell CellOf(const MenuItemRec& item, RECT rect) {
    rt::win::MenuCell c;
    c.rect = rect;
    c.text = item.text;
    c.separator = (item.flags & MF_SEPARATOR) != 0;
    c.popup = item.popup;
    c.id = item.popup || c.separator ? 0 : item.id;
    return c;
}

// The cells of a popup list whose top left corner is there.
rt::win::MenuList LayOutList(const MenuRec& menu, int left, int top) {
    // The width needs a pass of its own before any cell is placed, since each row spans the widest
    // one. With a widest text of 60 the rows are 100 wide; an item, a separator and an item from y
    // = 20 take 20-40, 40-48 and 48-68.
    int width = 0;
    for (auto& item : menu.items)
        width = std::max(width, TextWidth(item.text));
    width += kListPadding;
    rt::win::MenuList list;
    int y = top;
    for (auto& item : menu.items) {
        int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        list.cells.push_back(CellOf(item, RECT{left, y, left + width, y + h}));
        y += h;
    }
    list.rect = RECT{left, top, left + width, y};
    return list;
}

// Right and bottom edges are outside, so two cells that touch never both hold a point: between
// rows 20-40 and 40-48, y = 40 belongs to the second.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// To be called after a change to what the menus show (items, open lists, hot item); whoever
// compares MenuSerial would otherwise keep the old picture.
void Changed() { ++S().menuSerial; }

// The letter marked by '&' in a menu text, in capitals (0 without one).
UINT MarkedLetter(const std::string& text) {
    // The bound leaves out the last character: a '&' that ends the text marks nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // A doubled '&' is a literal one, so both are stepped over: "R&&D &Log" gives 'L', not
        // '&'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i + 1]);
        // In capitals because the virtual key code of a letter is its capital in ASCII, which lets
        // the callers compare the result with `vk` directly.
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    }
    return 0;
}

bool Selectable(const MenuItemRec& item) { return (item.flags & MF_SEPARATOR) == 0; }

// The next item that can be chosen from `from` on (backwards when `step` is -1), round the list;
// -1 when there is none.
int NextSelectable(const MenuRec& menu, int from, int step) {
    // An empty menu never enters the loop, so nothing is divided by zero and the answer is -1.
    const int n = static_cast<int>(menu.items.size());
    for (int k = 0; k < n; ++k) {
        // The second modulo brings negative positions back into range, so callers may pass one
        // step past either end: with 3 items, -1 becomes 2 and 3 becomes 0.
        const int i = ((from + step * k) % n + n) % n;
        if (Selectable(menu.items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

// The top-level window the keys go to, when it shows a menu bar and takes input.
HWND BarWindow() {
    // The keys may belong to a control deep inside the window; the climb goes on through WS_CHILD
    // parents until it meets a top-level window or runs out.
    HWND w = rt::win::KeyTarget();
    while (w && (GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_CHILD)))
        w = GetParent(w);
    auto r = w ? FindRec(w) : nullptr;
    // The window can still hold the handle of a menu since destroyed, hence the lookup besides the
    // null test.
    return r && r->menu && FindMenu(r->menu) && IsWindowEnabled(w) ? w : nullptr;
}

// Opens the list of a popup from the last open list (or from the bar), the keyboard on its first item.
void OpenPopup(HWND owner, HMENU popup, int pos) {
    State& s = S();
    s.menuOwner = owner;
    // The first entry's position counts in the bar, each later one's in the list before it. This
    // only appends, so whoever opens a title of the bar must have emptied the chain first.
    s.menuChain.emplace_back(popup, pos);
    MenuRec* m = FindMenu(popup);
    s.menuHot = m ? NextSelectable(*m, 0, 1) : -1;
    Changed();
    // Posted rather than sent, so the owner hears of it from its message loop, once the menu state
    // is settled.
    PostMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), static_cast<LPARAM>(pos));
}

// Carries out an item of a menu: a popup opens its list, a command closes the lists and goes to
// the bar's window.
void Choose(HWND owner, const MenuItemRec& item, int pos) {
    if (item.popup) {
        OpenPopup(owner, item.popup, pos);
        return;
    }
    // Closing clears the chain and the owner kept in the state, but neither the `owner` parameter
    // nor the menu record that `item` refers to, so both still serve for the post.
    rt::win::CloseMenus();
    PostMessageA(owner, WM_COMMAND, item.id, 0);
}

// Opens the bar's title at that position, or the next one that can be chosen in that direction.
void OpenTitle(HWND bar, int pos, int step) {
    auto r = FindRec(bar);
    MenuRec* m = r ? FindMenu(r->menu) : nullptr;
    // The chain has to be empty here, or the popup opened by Choose would count as nested in the
    // old list instead of standing under the bar.
    rt::win::CloseMenus();
    if (!m) return;
    const int at = NextSelectable(*m, pos, step);
    if (at >= 0) Choose(bar, m->items[static_cast<size_t>(at)], at);
}

// The bar's title that holds the open lists.
int OpenTitlePosition() { return S().menuChain.empty() ? -1 : S().menuChain.front().second; }

// A key pressed while the lists are open.
void KeyInLists(UINT vk) {
    State& s = S();
    const HWND owner = s.menuOwner;
    // The keyboard works on the innermost list. The chain must not be empty; MenuKey sees to that
    // before it calls.
    MenuRec* m = FindMenu(s.menuChain.back().first);
    if (!m) {
        rt::win::CloseMenus();
        return;
    }
    const int n = static_cast<int>(m->items.size());
    // No item is hot (-1) in a list opened by a click, until an arrow key picks one.
    const bool hotValid = s.menuHot >= 0 && s.menuHot < n;
    switch (vk) {
    case VK_ESCAPE:
    case VK_F10:
        rt::win::CloseMenus();
        return;
    case VK_DOWN:
    case VK_UP: {
        const int step = vk == VK_DOWN ? 1 : -1;
        // Without a hot item Down starts at the first and Up at the last. Otherwise the step may
        // leave the range and NextSelectable wraps it: in 5 items, Down from 4 asks for 5 and
        // lands on 0, or on the next item that is no separator.
        const int at = NextSelectable(*m, hotValid ? s.menuHot + step : (step > 0 ? 0 : n - 1), step);
        // A list with a single item that can be chosen comes back to the same one; the serial then
        // stays, as the picture does.
        if (at != s.menuHot) {
            s.menuHot = at;
            Changed();
        }
        return;
    }
    case VK_RIGHT:
        if (hotValid && m->items[static_cast<size_t>(s.menuHot)].popup) {
            Choose(owner, m->items[static_cast<size_t>(s.menuHot)], s.menuHot);
            return;
        }
        // The position is worked out before the call, as OpenTitle empties the chain it is read
        // from. Past the last title it wraps: in a bar of 3, 2 + 1 goes to 0.
        OpenTitle(owner, OpenTitlePosition() + 1, 1);
        return;
    case VK_LEFT:
        if (s.menuChain.size() > 1) {
            // Taken before the pop: the position of the closed list is the item of its parent that
            // opened it, and the keyboard returns there.
            s.menuHot = s.menuChain.back().second;
            s.menuChain.pop_back();
            Changed();
            return;
        }
        OpenTitle(owner, OpenTitlePosition() - 1, -1);
        return;
    case VK_RETURN:
        // With no hot item Enter does nothing and the lists stay open.
        if (hotValid) Choose(owner, m->items[static_cast<size_t>(s.menuHot)], s.menuHot);
        return;
    default:
        // The first item with that letter wins. A key that matches nothing changes nothing, yet
        // MenuKey still reports it as taken.
        for (int i = 0; i < n; ++i) {
            const MenuItemRec& item = m->items[static_cast<size_t>(i)];
            if (Selectable(item) && MarkedLetter(item.text) == vk) {
                Choose(owner, item, i);
                return;
            }
        }
    }
}

} // namespace

namespace rt::win::detail {
bool MenusOpen() { return !S().menuChain.empty(); }

// Returns true when the menus take the key. With `act` false it only answers and changes no state.
// `menuKeysDown` holds the keys whose press the menus took, so that each release goes the same way
// as its press.
bool MenuKey(UINT vk, bool down, bool act) {
    State& s = S();
    auto& held = s.menuKeysDown;
    const bool wasDown = std::find(held.begin(), held.end(), vk) != held.end();
    if (!down) {
        // The press went to a window, so the release belongs to it too.
        if (!wasDown) return false;
        if (!act) return true;
        held.erase(std::find(held.begin(), held.end(), vk));
        // Alt alone: the bar's first list, or the lists closed.
        if (vk == VK_MENU && s.menuAltAlone) {
            s.menuAltAlone = false;
            if (!s.menuChain.empty())
                CloseMenus();
            else if (HWND bar = BarWindow())
                OpenTitle(bar, 0, 1);
        }
        return true;
    }
    if (!s.menuChain.empty() && !IsWindow(s.menuOwner)) {
        if (!act) return true;
        CloseMenus();
    }
    // Lists whose window is gone were closed just above, so the key is then judged as if none had
    // been open.
    const bool open = !s.menuChain.empty();
    // Known from the presses taken here, which works because an Alt press is always taken, even
    // without a bar.
    const bool altHeld = std::find(held.begin(), held.end(), VK_MENU) != held.end();
    const HWND bar = open ? s.menuOwner : BarWindow();
    // Alt belongs to the menus alone: no window takes it.
    if (!open && vk != VK_MENU && (!bar || (!altHeld && vk != VK_F10))) return false;
    if (!act) return true;
    // Repeats of a held key are not added again; the release erases one entry, and a second would
    // leave the key held for good.
    if (!wasDown) held.push_back(vk);
    if (vk == VK_MENU) {
        // Only a fresh press sets the mark; a repeat keeps it as it is. Alt, F, a repeat of Alt,
        // then Alt released: F cleared the mark, the repeat does not restore it, and the release
        // opens nothing.
        s.menuAltAlone = !wasDown || s.menuAltAlone;
        return true;
    }
    s.menuAltAlone = false;
    if (open) {
        // While a list is open each key stops here, even one the list has no use for, so nothing
        // is typed into the window beneath.
        KeyInLists(vk);
        return true;
    }
    if (vk == VK_F10) {
        OpenTitle(bar, 0, 1);
        return true;
    }
    // Alt with the marked letter of a title.
    auto r = FindRec(bar);
    MenuRec* m = r ? FindMenu(r->menu) : nullptr;
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (Selectable(m->items[i]) && MarkedLetter(m->items[i].text) == vk) {
            OpenTitle(bar, static_cast<int>(i), 1);
            break;
        }
    // Alt with a letter that no title carries is taken as well, and does nothing.
    return true;
}
} // namespace rt::win::detail

// Both kinds are the same record; what makes one a bar or a list is whether a window holds it or
// an item opens it.
HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuRec* m = FindMenu(menu);
    if (!m) return FALSE;
    MenuItemRec item;
    item.flags = flags;
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        // A popup has to exist already when it is attached; otherwise nothing is appended.
        if (!FindMenu(item.popup)) return FALSE;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    m->items.push_back(std::move(item));
    Changed();
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    MenuRec* m = FindMenu(menu);
    if (!m) return FALSE;
    // Copied out first, because erasing the menu destroys the items that name its popups.
    std::vector<HMENU> popups;
    for (auto& item : m->items)
        if (item.popup) popups.push_back(item.popup);
    // Erased before its popups are destroyed, so a popup reached twice finds no record and the
    // recursion ends.
    S().menus.erase(reinterpret_cast<uintptr_t>(menu));
    for (HMENU p : popups)
        DestroyMenu(p);
    auto& chain = S().menuChain;
    // One missing menu anywhere in the chain closes all the lists, since each list is placed from
    // the one before it.
    if (std::any_of(chain.begin(), chain.end(), [&](auto& c) { return !FindMenu(c.first); })) rt::win::CloseMenus();
    Changed();
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

int GetMenuItemCount(HMENU menu) {
    MenuRec* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    MenuRec* m = FindMenu(menu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const MenuItemRec& item = m->items[static_cast<size_t>(pos)];
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    MenuRec* m = FindMenu(menu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[static_cast<size_t>(pos)].popup;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    MenuRec* m = FindMenu(menu);
    if (!m) return 0;
    const MenuItemRec* found = nullptr;
    if (flags & MF_BYPOSITION) {
        // `item` is unsigned, so a negative position arrives as a huge one and fails this test
        // too.
        if (item < m->items.size()) found = &m->items[item];
    } else {
        // Searches this menu's own items, not those of its popups; if several share the command,
        // the last is found.
        for (auto& i : m->items)
            if (!i.popup && !(i.flags & MF_SEPARATOR) && i.id == item) found = &i;
    }
    if (!found) return 0;
    int n = static_cast<int>(found->text.size());
    // The length returned is that of the text copied: 10 characters into a buffer of 5 give 4 and
    // a terminator, and 4 is returned. Without a buffer it is the full length, so a caller can ask
    // for the size first.
    if (buffer && maxCount > 0) {
        n = std::min(n, maxCount - 1);
        std::memcpy(buffer, found->text.data(), static_cast<size_t>(n));
        buffer[n] = '\0';
    }
    return n;
}

namespace rt::win {

std::string MenuTextShown(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps onto the character after the mark and copies it whatever it is, which is how "&&"
        // leaves one '&'. A '&' at the very end is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

RECT MenuBarRect(HWND hwnd) {
    auto r = FindRec(hwnd);
    if (!r || !r->menu || IsChildStyle(*r)) return RECT{};
    POINT origin{0, 0};
    // The band lies just above the client area: with the client's origin at (100, 120) it runs
    // from y = 100 to 120.
    ClientToScreen(hwnd, &origin);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The client area ends where the scroll bar begins, so its width is added when the window has
    // a range to scroll.
    int right = origin.x + client.right;
    if (r->scrollMin < r->scrollMax) right += GetSystemMetrics(SM_CXVSCROLL);
    return RECT{origin.x, origin.y - kBarHeight, right, origin.y};
}

std::vector<MenuCell> MenuBarCells(HWND hwnd) {
    std::vector<MenuCell> cells;
    auto r = FindRec(hwnd);
    MenuRec* m = r ? FindMenu(r->menu) : nullptr;
    if (!m) return cells;
    RECT band = MenuBarRect(hwnd);
    int x = band.left + 4;
    const auto& chain = S().menuChain;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& item = m->items[i];
        int w = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : TextWidth(item.text) + kBarPadding;
        MenuCell c = CellOf(item, RECT{x, band.top, x + w, band.bottom});
        // Only the first entry of the chain is a position in the bar, and it counts only for the
        // window that owns the lists.
        c.open = S().menuOwner == hwnd && !chain.empty() && chain[0].second == static_cast<int>(i);
        cells.push_back(std::move(c));
        x += w;
    }
    return cells;
}

// Nothing of the layout is stored: it is worked out anew from the chain, each level placed from
// the one before. It stops at the first level that no longer fits the menus, so fewer lists than
// entries can come back.
std::vector<MenuList> OpenMenuLists() {
    std::vector<MenuList> lists;
    const State& s = S();
    if (s.menuChain.empty()) return lists;
    std::vector<MenuCell> bar = MenuBarCells(s.menuOwner);
    for (size_t level = 0; level < s.menuChain.size(); ++level) {
        auto [menu, pos] = s.menuChain[level];
        MenuRec* m = FindMenu(menu);
        if (!m) break;
        MenuList list;
        if (level == 0) {
            if (pos < 0 || pos >= static_cast<int>(bar.size())) break;
            const RECT& title = bar[static_cast<size_t>(pos)].rect;
            list = LayOutList(*m, title.left, title.bottom);
        } else {
            const MenuList& parent = lists.back();
            if (pos < 0 || pos >= static_cast<int>(parent.cells.size())) break;
            const RECT& from = parent.cells[static_cast<size_t>(pos)].rect;
            list = LayOutList(*m, parent.rect.right, from.top);
            // Kept for the test below: on a screen 800 wide, a parent from 500 to 700 and a list
            // of 150 would end at 850, so the list goes to 350-500 instead.
            int width = list.rect.right - list.rect.left;
            // No room on the right: the list opens on the left of its parent.
            if (list.rect.right > GetSystemMetrics(SM_CXSCREEN) && parent.rect.left - width >= 0)
                list = LayOutList(*m, parent.rect.left - width, from.top);
        }
        // Done before the push, while the last list is still the parent.
        if (level > 0) lists.back().cells[static_cast<size_t>(pos)].open = true;
        lists.push_back(std::move(list));
    }
    // The hot item belongs to the innermost list; had the layout stopped early, the mark would
    // fall on an outer one.
    if (!lists.empty() && lists.size() == s.menuChain.size() && s.menuHot >= 0 &&
        s.menuHot < static_cast<int>(lists.back().cells.size()))
        lists.back().cells[static_cast<size_t>(s.menuHot)].hot = true;
    return lists;
}

void CloseMenus() {
    State& s = S();
    // With nothing open the serial stays put, so callers may close freely without causing a
    // redraw.
    if (s.menuChain.empty() && !s.menuOwner) return;
    s.menuChain.clear();
    s.menuOwner = nullptr;
    s.menuHot = -1;
    Changed();
}

uint64_t MenuSerial() { return S().menuSerial; }

bool MenuClick(int x, int y) {
    State& s = S();
    if (!s.menuChain.empty() && !IsWindow(s.menuOwner)) CloseMenus();
    std::vector<MenuList> lists = OpenMenuLists();
    // Innermost first: a later list can lie over an earlier one, and the press belongs to the one
    // on top.
    for (size_t level = lists.size(); level-- > 0;) {
        if (!Inside(lists[level].rect, x, y)) continue;
        const auto& cells = lists[level].cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            const MenuCell& c = cells[i];
            if (!Inside(c.rect, x, y) || c.separator) continue;
            if (c.popup) {
                // Drops the lists deeper than the one pressed before adding the new one: with
                // three open, a popup pressed in the first leaves that one and its own list.
                s.menuChain.resize(level + 1);
                s.menuChain.emplace_back(c.popup, static_cast<int>(i));
                s.menuHot = -1;
                Changed();
                PostMessageA(s.menuOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(c.popup), static_cast<LPARAM>(i));
            } else {
                // Saved because CloseMenus clears it; `c` stays good, being part of the local copy
                // of the layout.
                HWND owner = s.menuOwner;
                CloseMenus();
                PostMessageA(owner, WM_COMMAND, c.id, 0);
            }
            return true;
        }
        // Inside a list but on no item, a separator for instance: the press is taken and the lists
        // stay open.
        return true;
    }
    // The bars, from the window on top down; a window over a bar hides it.
    std::vector<HWND> order = VisibleWindowsInOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        HWND hwnd = *it;
        auto r = FindRec(hwnd);
        if (!r || IsChildStyle(*r)) continue;
        RECT band = MenuBarRect(hwnd);
        if (r->menu && Inside(band, x, y) && IsWindowEnabled(hwnd)) {
            std::vector<MenuCell> cells = MenuBarCells(hwnd);
            for (size_t i = 0; i < cells.size(); ++i) {
                const MenuCell& c = cells[i];
                if (!Inside(c.rect, x, y) || c.separator) continue;
                // A press on the title whose list is open closes that list and does not open it
                // again.
                bool wasOpen = c.open;
                CloseMenus();
                if (c.popup && !wasOpen) {
                    s.menuOwner = hwnd;
                    s.menuChain.emplace_back(c.popup, static_cast<int>(i));
                    Changed();
                    PostMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(c.popup), static_cast<LPARAM>(i));
                } else if (!c.popup) {
                    PostMessageA(hwnd, WM_COMMAND, c.id, 0);
                }
                return true;
            }
            CloseMenus();
            return true;
        }
        // The window covers whatever lies below it, so no bar further down can have been pressed.
        if (Inside(r->rect, x, y)) break;
    }
    // With no list open the press is left to the windows. Otherwise it serves only to close the
    // lists, and the window under it never sees it.
    if (s.menuChain.empty()) return false;
    CloseMenus();
    return true;
}

void PostClickInput(int x, int y) { PostClickInput(x, y, rt::NowMs()); }

void PostClickInput(int x, int y, uint64_t pressedAt, bool doubleClick) {
    if (MenuClick(x, y)) return;
    std::vector<HWND> order = VisibleWindowsInOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        HWND hwnd = *it;
        // The part of the window that shows: its rectangle inside its parents' client areas.
        RECT visible{};
        GetWindowRect(hwnd, &visible);
        for (HWND w = hwnd; IsWindow(w) && (GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_CHILD));) {
            HWND parent = GetParent(w);
            if (!parent) break;
            POINT o{0, 0};
            ClientToScreen(parent, &o);
            RECT c{};
            GetClientRect(parent, &c);
            // Cuts the rectangle to each parent's client area in turn: a child from 90 to 200 in a
            // client area from 100 to 180 shows 100 to 180. A child wholly outside ends with its
            // edges crossed, and no point is inside it.
            visible = RECT{std::max(visible.left, o.x), std::max(visible.top, o.y),
                           std::min(visible.right, o.x + c.right), std::min(visible.bottom, o.y + c.bottom)};
            w = parent;
        }
        if (!Inside(visible, x, y)) continue;
        // One disabled window, from this one up to its top-level window, swallows the click; it
        // does not fall through to a window below.
        for (HWND w = hwnd; w;
             w = (GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) ? GetParent(w) : nullptr)
            if (!IsWindowEnabled(w)) return;
        POINT p{x, y};
        ScreenToClient(hwnd, &p);
        RECT c{};
        GetClientRect(hwnd, &c);
        // On the frame rather than the client area: the click ends here without a message.
        if (!Inside(c, p.x, p.y)) return;
        // x goes in the low 16 bits and y in the high ones: (10, 3) gives 3 * 65536 + 10 = 196618.
        auto lParam = static_cast<LPARAM>((static_cast<uint32_t>(p.y & 0xFFFF) << 16) | (p.x & 0xFFFF));
        // Each message of the click carries the same press moment, so the queue judges press and
        // release alike.
        PostClickMessage(hwnd, WM_LBUTTONDOWN, 1, lParam, pressedAt);
        PostClickMessage(hwnd, WM_LBUTTONUP, 0, lParam, pressedAt);
        if (doubleClick) {
            PostClickMessage(hwnd, WM_LBUTTONDBLCLK, 1, lParam, pressedAt);
            PostClickMessage(hwnd, WM_LBUTTONUP, 0, lParam, pressedAt);
        }
        return;
    }
}

} // namespace rt::win
