#include "display_test.h"

// After the program's headers: X11's own macros (None, Status...) would rename their words.
#include <gdk/gdkx.h>

namespace gtk_test {

GdkWindow* DisplayTest::Toplevel() const {
    return gdk_x11_window_lookup_for_display(gdk_display_get_default(), display->XWindowId());
}

} // namespace gtk_test
