#pragma once
// The fixture of the GTK display's tests that open the display for each test: it runs on the real
// clock (every wait of the tests has a deadline, gtk_test::kWaitMs) and is the program's display
// backend while the test runs.
#include "display/gtk/gtk_display.h"
#include "runtime/clock.h"
#include "runtime/display.h"
#include "support/installation.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace gtk_test {

class DisplayTest : public InstallationTest {
protected:
    // A fixture that prepares more after it returns stops when it failed (HasFatalFailure).
    void SetUp() override {
        rt::UseVirtualClock(false);
        std::string error;
        display = GtkDisplay::Open(error);
        ASSERT_TRUE(display) << error;
        rt::SetDisplayBackend(display.get());
    }
    void TearDown() override {
        rt::SetDisplayBackend(nullptr);
        display.reset();
    }
    // The display's top-level window as GDK knows it.
    GdkWindow* Toplevel() const;

    std::unique_ptr<GtkDisplay> display;
};

} // namespace gtk_test
