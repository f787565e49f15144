/*
 * Holds the single program-wide link and answers through it, giving null while none is set; the
 * pointer is only borrowed and never deleted here.
 */
#include "screens/ApplicationLink.h"

namespace {
ApplicationLink* g_pApplicationLink = nullptr;
} // namespace

ApplicationLink* ApplicationLink::Get() { return g_pApplicationLink; }

void ApplicationLink::Set(ApplicationLink* link) { g_pApplicationLink = link; }

VOQ_Manager* ApplicationLink::ProgramDispatcher() { return g_pApplicationLink ? g_pApplicationLink->Dispatcher() : nullptr; }

TEvMainWindow* ApplicationLink::ProgramMainWindow() {
    return g_pApplicationLink ? g_pApplicationLink->MainWindow() : nullptr;
}
