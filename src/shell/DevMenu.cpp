/*
 * Keeps the developer menu as one flat list and turns it into a Win32 menu bar. Nesting is carried
 * by order alone: a popup entry opens a level and an end entry closes it. The command lookup and
 * the menu builder both walk this list, so a change to the table reaches both. The number
 * formatting at the end stands apart and works on text, without using the menu.
 */
#include "shell/DevMenu.h"

#include "win/menu.h"

#include <cmath>
#include <cstdio>

namespace {
using K = DevMenuEntry::Kind;
// These short helpers let the table below read as an indented tree. Each P needs a matching E, or
// the entries after it land inside its popup.
constexpr DevMenuEntry P(const char* t) { return {K::Popup, 0, t}; }
constexpr DevMenuEntry I(int id, const char* t) { return {K::Item, id, t}; }
constexpr DevMenuEntry S{K::Separator, 0, nullptr};
constexpr DevMenuEntry E{K::EndPopup, 0, nullptr};
} // namespace

// The list is built on the first call and kept until the program ends, so the entry pointers given
// out by FindDevMenuCommand stay valid.
const std::vector<DevMenuEntry>& DevMenuResource() {
    // clang-format off
    static const std::vector<DevMenuEntry> menu = {
        P("&File"), I(114, "&Execute..."), E,
        P("&Zorvane"),
          P("&IHM Télécodage PVN"),
            P("Singleton"), I(144, "Create Instance"), I(145, "Delete Instance"), E,
            P("API IHM"), I(119, "Create"), I(120, "Destroy"),
              P("&AddItem"), I(128, "Item 1"), I(131, "Item 2"), I(132, "Item 3"), I(135, "Item 4"),
                I(136, "Item 5"), E,
              P("UpdateItem"), I(123, "Value1"), I(124, "Value2"), I(125, "Value3"), I(126, "Value4"),
                I(127, "Value5"), E,
              P("&SelectItem"), I(121, "Item 1"), I(122, "Item 2"), I(137, "Item 3"), I(139, "Item 4"),
                I(143, "Item 5"), E,
              P("&Help"), I(146, "Show Help"), I(147, "Hide Help"), E,
            E,
            P("API Context"),
              P("SetValue"), I(149, "Country"), I(150, "Ecu"), I(151, "Params"), I(167, "KM"), I(156, "VIN"),
                I(160, "OPR"), I(164, "MotorType"), E,
              P("GetValue"), I(152, "Country"), I(153, "Ecu"), I(154, "Params"), I(168, "KM"), I(161, "VIN"),
                I(162, "OPR"), I(163, "MotorType"), E,
              P("ResetValue"), I(155, "All"), I(159, "Params"), I(166, "KM"), E,
            E,
          E,
          I(115, "Test Window"), I(148, "AideTlcd"), S,
          I(103, "Ouvrir Dial IHM1"), I(104, "Ouvrir Dial IHM2"), I(105, "Fermer Dial IHM2"),
          I(107, "Ouvrir Dial IHM4"), I(108, "Ouvrir Dial IHM5"), I(109, "Ouvrir Dial IHM51"),
          I(129, "Ouvrir Dial IHM6"), I(138, "Ouvrir Dial IHM7"), I(140, "Ouvrir Dial IHM8"),
          I(141, "Ouvrir SaisieDigit"), S,
          I(116, "Boite Telecodage Message"), I(113, "Boite Telecodage Button"),
          I(142, "Boite Telecodage ListBox"), I(111, "Show Tele Dialog"), I(117, "DlgTele avec valeurs negatives"), S,
          I(157, "Ouvrir Dialog Tele"), I(158, "Ouvrir Dialog Choose Language"), S,
          I(110, "Progress Bar"), S,
          I(130, "Ouvrir RTEP"), S,
          I(133, "&OuvreDialGeneric"),
        E,
        P("&Mirvan"), I(106, "Batterie"), S, I(112, "Ouvre MPM"), I(118, "Is CD Indépendant"), E,
        P("&Help"), I(2009, "&About..."), E,
    };
    // clang-format on
    return menu;
}

const DevMenuEntry* FindDevMenuCommand(int id) {
    for (const DevMenuEntry& e : DevMenuResource())
        if (e.kind == DevMenuEntry::Item && e.id == id) return &e;
    return nullptr;
}

// Keeps a stack of the menus being filled, with the bar at the bottom and new entries going to the
// top one. Popups attached to the bar are destroyed with it by DestroyMenu.
HMENU BuildDevMenu() {
    HMENU bar = CreateMenu();
    std::vector<HMENU> open{bar};
    for (const DevMenuEntry& e : DevMenuResource()) {
        switch (e.kind) {
        case DevMenuEntry::Popup: {
            HMENU popup = CreatePopupMenu();
            // With MF_POPUP the id argument carries the handle of the submenu. The popup can be
            // attached while still empty and filled afterwards.
            AppendMenuA(open.back(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), e.text);
            open.push_back(popup);
            break;
        }
        case DevMenuEntry::Item: AppendMenuA(open.back(), MF_STRING, static_cast<UINT_PTR>(e.id), e.text); break;
        case DevMenuEntry::Separator: AppendMenuA(open.back(), MF_SEPARATOR, 0, nullptr); break;
        case DevMenuEntry::EndPopup:
            // The bar itself is never popped, so open.back() stays valid even after a surplus end
            // entry.
            if (open.size() > 1) open.pop_back();
            break;
        }
    }
    return bar;
}

// With -1.5, width 6 and 2 decimals: "1.500000" is split, the whole part becomes "000001", the
// decimals "50", and the result is "-000001.50".
std::string FormatDevTestValue(double value, int width, int decimals) {
    // The largest finite double prints as 309 digits, a separator and 6 decimals, which fits.
    char printed[512];
    std::snprintf(printed, sizeof printed, "%f", std::fabs(value));
    std::string text = printed;
    // The C locale decides whether "%f" prints a point or a comma, so both are accepted and the
    // one found is reused in the result.
    const size_t sep = text.find_first_of(".,");
    std::string whole = sep == std::string::npos ? text : text.substr(0, sep);
    if (static_cast<int>(whole.size()) < width) whole.insert(0, static_cast<size_t>(width) - whole.size(), '0');
    std::string result = whole;
    if (sep != std::string::npos) {
        if (decimals > 0) {
            std::string dec = text.substr(sep + 1);
            if (static_cast<int>(dec.size()) > decimals)
                dec.resize(static_cast<size_t>(decimals));
            else
                dec.append(static_cast<size_t>(decimals) - dec.size(), '0');
            result += text[sep] + dec;
        }
    } else if (decimals > 0) {
        result += "." + std::string(static_cast<size_t>(decimals), '0');
    }
    // Added after the padding, so the sign does not count towards `width`.
    if (value < 0) result.insert(0, "-");
    return result;
}
