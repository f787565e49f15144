#include "win/children.h"

#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/process.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <cstdio>

namespace {

rt::win::OpenerFailureText g_openerFailureText = nullptr;
rt::win::OpenerFailureLine g_openerFailureLine = nullptr;

std::string ShellExecuteFailureText(unsigned code) {
    char text[64];
    std::snprintf(text, sizeof text, "ShellExecute erreur: %u", code);
    return text;
}

std::string FailureText(const rt::OpenerFailure& failure) {
    if (failure.code == SE_ERR_NOASSOC && g_openerFailureText) return g_openerFailureText(failure.target);
    return ShellExecuteFailureText(static_cast<unsigned>(failure.code));
}

// The opener failed as it started: told at once, from the call that started it, over the screen
// that asked for it.
void TellAtOnce(const rt::OpenerFailure& failure) {
    MessageBoxA(nullptr, FailureText(failure).c_str(), "Erreur", MB_OK);
}

[[maybe_unused]] const bool g_tellsAtOnce = (rt::SetOpenerFailureTeller(&TellAtOnce), true);

} // namespace

namespace rt::win {

void ReapChildren() {
    if (!rt::HasRunningProcesses()) return;
    // Ended long after its start: the screen that asked for it may be gone, and a read or a write
    // may run. A box would stand over a later screen and hold what runs under it: a line says it.
    for (const rt::OpenerFailure& failure : rt::ReapEndedProcesses()) {
        const std::string text = FailureText(failure);
        DebugStream::acqFlux("ShellExecute") << "told late, on a line: " << text << "\n";
        if (g_openerFailureLine) g_openerFailureLine(text);
    }
}

void SetOpenerFailureText(OpenerFailureText text) { g_openerFailureText = text; }
void SetOpenerFailureLine(OpenerFailureLine line) { g_openerFailureLine = line; }

void TellShellExecuteFailure(unsigned code) {
    MessageBoxA(nullptr, ShellExecuteFailureText(code).c_str(), "Erreur", MB_OK);
}

} // namespace rt::win
