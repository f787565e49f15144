#include "win/children.h"

#include "runtime/display.h"
#include "runtime/process.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <cstdio>
#include <deque>

namespace {

std::deque<int>& Untold() {
    static std::deque<int> codes;
    return codes;
}

UINT_PTR g_tellTimer = 0;

// Runs from a dispatch, where a box may wait for its answer.
void Tell(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_tellTimer = 0;
    while (!Untold().empty()) {
        const int code = Untold().front();
        Untold().pop_front();
        rt::win::TellShellExecuteFailure(static_cast<unsigned>(code));
    }
}

} // namespace

namespace rt::win {

void ReapChildren() {
    if (!rt::HasRunningProcesses()) return;
    for (const rt::OpenerFailure& failure : rt::ReapEndedProcesses())
        Untold().push_back(failure.code);
    if (!Untold().empty() && !ThreadTimerRuns(g_tellTimer)) g_tellTimer = SetTimer(nullptr, 0, 0, &Tell);
}

void TellShellExecuteFailure(unsigned code) {
    char text[64];
    std::snprintf(text, sizeof text, "ShellExecute erreur: %u", code);
    MessageBoxA(nullptr, text, "Erreur", MB_OK);
}

} // namespace rt::win
