// A key that goes nowhere while the program is busy is said in the debug trace, with when it was
// pressed, what the program waits for and the screen it was typed on; a key the screen acts on or
// takes as its way out is not.
#include "runtime/clock.h"
#include "support/installation.h"
#include "win/key_rule.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <gtest/gtest.h>
#include <string>

namespace {

LRESULT BusyScreenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == rt::win::WM_KEYWHILEBUSY)
        return wParam == VK_F1 ? rt::win::KeyLeavesWhileBusy : rt::win::KeyDroppedWhileBusy;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class BusyKeyTraceTest : public InstallationTest {
protected:
    // A screen shown, drawn and given the keyboard.
    static HWND ShowScreen() {
        rt::win::ResetWindowSystem();
        rt::win::WindowShape shape;
        shape.className = "Screen";
        shape.text = "the screen";
        shape.style = WS_POPUP;
        shape.width = 200;
        shape.height = 100;
        shape.proc = &BusyScreenProc;
        HWND screen = rt::win::CreateWindowRecord(shape);
        ShowWindow(screen, SW_SHOW);
        SetFocus(screen);
        UpdateWindow(screen);
        return screen;
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST_F(BusyKeyTraceTest, AKeyDroppedWhileBusyLeavesItsLine) {
    HWND screen = ShowScreen();
    const std::string before = inst.Debug();
    {
        inst.Display().PressKey('A');
        inst.Display().PressKey(VK_F1);
        rt::win::WaitFor vehicle;
        vehicle.label = "the vehicle";
        vehicle.busy = true;
        vehicle.deadlineMs = 300;
        EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Deadline);
        EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "the keys were typed";
    }
    const std::string trace = inst.Debug().substr(before.size());
    const std::string dropped = "key " + std::to_string('A') + " pressed at ";
    EXPECT_EQ(Count(trace, dropped), 1u) << trace;
    EXPECT_NE(trace.find("goes nowhere: busy, waits for the vehicle (not taken by Screen \"the screen\""),
              std::string::npos)
        << trace;
    EXPECT_EQ(Count(trace, "key " + std::to_string(VK_F1) + " pressed at "), 0u) << "F1 is the way out: " << trace;
    DestroyWindow(screen);
}

// A click that goes nowhere leaves its line too: one made while the program is busy, and one
// pressed before its screen was drawn. Its release and the pointer's moves leave none.
TEST_F(BusyKeyTraceTest, AClickThatGoesNowhereLeavesItsLine) {
    HWND screen = ShowScreen();
    const auto click = [screen](uint64_t pressedAt) {
        rt::win::PostClickMessage(screen, WM_MOUSEMOVE, 0, 0, pressedAt);
        rt::win::PostClickMessage(screen, WM_LBUTTONDOWN, 1, 0, pressedAt);
        rt::win::PostClickMessage(screen, WM_LBUTTONUP, 0, 0, pressedAt);
    };
    const std::string before = inst.Debug();
    inst.Display().Do("a click while busy", [&] { click(rt::NowMs()); });
    rt::win::WaitFor vehicle;
    vehicle.label = "the vehicle";
    vehicle.busy = true;
    vehicle.deadlineMs = 300;
    EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Deadline);
    const std::string busyTrace = inst.Debug().substr(before.size());
    EXPECT_EQ(Count(busyTrace, "click pressed at "), 1u) << busyTrace;
    EXPECT_NE(busyTrace.find("goes nowhere: busy, waits for the vehicle: Screen \"the screen\""), std::string::npos)
        << busyTrace;

    // Pressed before the screen was drawn again.
    rt::win::NewScreen(screen);
    InvalidateRect(screen, nullptr, TRUE);
    UpdateWindow(screen);
    const uint64_t pressed = rt::NowMs() - 1;
    const std::string middle = inst.Debug();
    click(pressed);
    rt::win::WaitFor technician;
    technician.label = "the technician";
    technician.window = screen;
    technician.deadlineMs = 300;
    EXPECT_EQ(rt::win::ModalWait(technician), rt::win::WaitEnd::Deadline);
    const std::string ruleTrace = inst.Debug().substr(middle.size());
    EXPECT_EQ(Count(ruleTrace, "click pressed at " + std::to_string(pressed)), 1u) << ruleTrace;
    EXPECT_NE(ruleTrace.find("goes nowhere: not drawn then: Screen \"the screen\""), std::string::npos) << ruleTrace;
    DestroyWindow(screen);
}

} // namespace
