#include "win/children.h"

#include "runtime/display.h"
#include "runtime/process.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <cstdio>
#include <deque>

namespace {

std::deque<rt::OpenerFailure>& Untold() {
    static std::deque<rt::OpenerFailure> failures;
    return failures;
}

UINT_PTR g_tellTimer = 0;
rt::win::OpenerFailureText g_openerFailureText = nullptr;

// Runs from a dispatch, where a box may wait for its answer.
void Tell(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_tellTimer = 0;
    while (!Untold().empty()) {
        const rt::OpenerFailure failure = Untold().front();
        Untold().pop_front();
        if (failure.code == SE_ERR_NOASSOC && g_openerFailureText)
            MessageBoxA(nullptr, g_openerFailureText(failure.target).c_str(), "Erreur", MB_OK);
        else
            rt::win::TellShellExecuteFailure(static_cast<unsigned>(failure.code));
    }
}

} // namespace

namespace rt::win {

void ReapChildren() {
    if (!rt::HasRunningProcesses()) return;
    for (const rt::OpenerFailure& failure : rt::ReapEndedProcesses())
        Untold().push_back(failure);
    if (!Untold().empty() && !ThreadTimerRuns(g_tellTimer)) g_tellTimer = SetTimer(nullptr, 0, 0, &Tell);
}

void SetOpenerFailureText(OpenerFailureText text) { g_openerFailureText = text; }

void TellShellExecuteFailure(unsigned code) {
    char text[64];
    std::snprintf(text, sizeof text, "ShellExecute erreur: %u", code);
    MessageBoxA(nullptr, text, "Erreur", MB_OK);
}

} // namespace rt::win
