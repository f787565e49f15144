#pragma once
// Menus (a bar or a popup list of items, separators and popups), the menu bar of a top-level
// window and the lists opened from it by clicks, and the user's clicks as the display backends
// hand them to the window system.
#include "win/winuser.h"

#include <cstdint>
#include <string>
#include <vector>

// Menus: a bar or a popup list of items (a text and a command), separators and popups. A menu
// destroyed takes its popups with it.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYPOSITION = 0x0400;
// Posted to the bar's window when one of its lists opens (wParam the list's menu, lParam the
// position of its item): the loops that wait see the menus move.
constexpr UINT WM_INITMENUPOPUP = 0x0117;
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Appends an item: its command (MF_STRING), its popup list (MF_POPUP) or a separator.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
// The command of the item at that position; (UINT)-1 for a popup or a position out of range.
UINT GetMenuItemID(HMENU menu, int pos);
HMENU GetSubMenu(HMENU menu, int pos);
// The text of an item (by position with MF_BYPOSITION, else by command); its length.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);

namespace rt::win {

// --- Menu bars and their popup lists ---
// One entry of a menu bar or of an open list, on the screen ('&' marks are kept in the text).
struct MenuCell {
    RECT rect{};
    std::string text;
    UINT id = 0;
    HMENU popup = nullptr;
    bool separator = false;
    bool open = false; // a popup whose list is open
    bool hot = false;  // the item the keyboard points at
};
struct MenuList {
    RECT rect{};
    std::vector<MenuCell> cells;
};
// The band of a top-level window's menu bar on the screen (empty without a menu) and its cells.
RECT MenuBarRect(HWND hwnd);
std::vector<MenuCell> MenuBarCells(HWND hwnd);
// The popup lists open now, from the bar's outwards.
std::vector<MenuList> OpenMenuLists();
// A press of the left button at a screen point, for the menus: a popup's title opens its list
// (its items below a bar's title, to the side of a list's), an item closes the lists and posts
// WM_COMMAND with its command to the bar's window, a press elsewhere closes them. True when the
// menus took the press.
bool MenuClick(int x, int y);
void CloseMenus();
// Moves whenever the menus' look changes.
uint64_t MenuSerial();
// A click of the user at a screen point: the menus take it first; else the window under it
// (enabled, in its client area) gets WM_LBUTTONDOWN and WM_LBUTTONUP, then for a double-click
// WM_LBUTTONDBLCLK and WM_LBUTTONUP. Pressed now, or at `pressedAt` on the platform clock (a click
// taken late is judged by when it was pressed).
void PostClickInput(int x, int y);
void PostClickInput(int x, int y, uint64_t pressedAt, bool doubleClick = false);
// A menu text as shown: without its '&' marks ("&&" shows one '&').
std::string MenuTextShown(const std::string& text);

} // namespace rt::win
