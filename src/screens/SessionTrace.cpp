#include "screens/SessionTrace.h"

#include "dispatch/VOQ_Manager.h"
#include "framework/window.h"
#include "screens/ApplicationLink.h"

CTraceManager* SessionTraceManager(const TWindow* window) {
    ApplicationLink* link = ApplicationLink::Get();
    VOQ_Manager* voq = link && window ? link->DispatcherOf(window->GetApplication()) : nullptr;
    return voq ? voq->m_pTrace : nullptr;
}
