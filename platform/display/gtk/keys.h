#pragma once
// GTK key events as the platform's keys: Windows virtual-key codes and the character that
// TranslateMessage makes of a key-down.
#include "runtime/wintypes.h"

#include <gdk/gdk.h>

namespace gtkdisplay {

// The virtual key of a key event (0: a key the platform does not know). Letters are 65 to 90
// and digits 48 to 57 whatever the shift state and the layout (a key that gives a digit at any
// level, as the top row of a French keyboard, is that digit).
UINT VirtualKeyOf(const GdkEventKey& event);
// The Windows-1252 character a key-down types (0: none).
unsigned char TypedCharOf(const GdkEventKey& event);

} // namespace gtkdisplay
