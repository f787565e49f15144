/*
 * Turns a GTK key event into a Windows virtual-key code and, separately, into the single code page
 * 1252 byte it types. Both answers use 0 for none, and neither relies on the other: an arrow key
 * has a code but no character. Nothing is kept between events.
 */
#include "display/gtk/keys.h"

#include "runtime/text.h"
#include "win/winuser.h"

#include <string>

namespace gtkdisplay {

namespace {

// Windows gives letters and digits their ASCII codes, capitals for letters, so both 'a' and 'A'
// give 0x41. Keypad digits give the same codes as the top row.
UINT LetterOrDigit(guint keyval) {
    guint upper = gdk_keyval_to_upper(keyval);
    if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) return 'A' + (upper - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return '0' + (keyval - GDK_KEY_KP_0);
    return 0;
}

UINT NamedKey(guint keyval) {
    // Both ranges are contiguous, so an offset is enough: F3 gives VK_F1 + 2.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return VK_F1 + (keyval - GDK_KEY_F1);
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return VK_RETURN;
    case GDK_KEY_Escape:
        return VK_ESCAPE;
    case GDK_KEY_BackSpace:
        return VK_BACK;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
        return VK_TAB;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return VK_SPACE;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return VK_PRIOR;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return VK_NEXT;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return VK_END;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return VK_HOME;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return VK_LEFT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return VK_UP;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return VK_RIGHT;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return VK_DOWN;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return VK_DELETE;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return VK_MENU;
    default:
        return 0;
    }
}

} // namespace

UINT VirtualKeyOf(const GdkEventKey& event) {
    if (UINT k = NamedKey(event.keyval)) return k;
    if (UINT k = LetterOrDigit(event.keyval)) return k;
    // The other symbols of the same key: a digit or a letter there names the key.
    GdkKeymap* keymap =
        gdk_keymap_get_for_display(event.window ? gdk_window_get_display(event.window) : gdk_display_get_default());
    guint* keyvals = nullptr;
    gint count = 0;
    UINT found = 0;
    // The keymap lists the key's symbols for every layout group and shift level, and the first
    // letter or digit wins. On a French layout the key typing '&' also carries '1', so it gives
    // '1'.
    if (keymap && gdk_keymap_get_entries_for_keycode(keymap, event.hardware_keycode, nullptr, &keyvals, &count)) {
        for (gint i = 0; i < count && !found; ++i)
            found = LetterOrDigit(keyvals[i]);
        g_free(keyvals);
    }
    if (found) return found;
    // A key that types something but bears no letter or digit still gets a nonzero code.
    return gdk_keyval_to_unicode(event.keyval) ? VK_OEM_8 : 0;
}

unsigned char TypedCharOf(const GdkEventKey& event) {
    if (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return 0;
    // These must be answered before the test below, which drops control characters.
    switch (event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return '\r';
    case GDK_KEY_BackSpace:
        return '\b';
    case GDK_KEY_Tab:
        return '\t';
    case GDK_KEY_Escape:
        return 27;
    default:
        break;
    }
    gunichar u = gdk_keyval_to_unicode(event.keyval);
    if (u < 0x20 || u == 0x7F) return 0;
    // g_unichar_to_utf8 writes up to six bytes and no terminator, hence the explicit length.
    char utf8[8] = {};
    int n = g_unichar_to_utf8(u, utf8);
    std::string cp = rt::Utf8ToCp1252(std::string(utf8, static_cast<size_t>(n)));
    if (cp.size() != 1 || (cp[0] == '?' && u != '?')) return 0;
    return static_cast<unsigned char>(cp[0]);
}

} // namespace gtkdisplay
