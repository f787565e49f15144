/*
 * Finds the trace manager through the window's application, and gives null when a link on the way
 * is missing.
 */
#include "shell/SessionTrace.h"

#include "dispatch/VOQ_Manager.h"
#include "framework/window.h"
#include "shell/mirvanApp.h"

CTraceManager* SessionTraceManager(const TWindow* window) {
    auto* app = dynamic_cast<mirvanApp*>(window ? window->GetApplication() : nullptr);
    return app && app->m_pVoqManager ? app->m_pVoqManager->m_pTrace : nullptr;
}
