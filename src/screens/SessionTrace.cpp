/*
 * Finds the dispatcher through the application of a window and reads from it the session trace and
 * the vehicle being diagnosed. Both functions tolerate a null window, a missing link and a missing
 * dispatcher.
 */
#include "screens/SessionTrace.h"

#include "dispatch/VOQ_Manager.h"
#include "framework/window.h"
#include "screens/ApplicationLink.h"
#include "tree/Contexte.h"

CTraceManager* SessionTraceManager(const TWindow* window) {
    ApplicationLink* link = ApplicationLink::Get();
    VOQ_Manager* voq = link && window ? link->DispatcherOf(window->GetApplication()) : nullptr;
    return voq ? voq->m_pTrace : nullptr;
}

SessionVehicle SessionTraceVehicle(const TWindow* window) {
    SessionVehicle vehicle;
    ApplicationLink* link = ApplicationLink::Get();
    VOQ_Manager* voq = link && window ? link->DispatcherOf(window->GetApplication()) : nullptr;
    const Contexte* context = voq ? voq->m_oMoteurSGML.Context : nullptr;
    // Without a context the defaults go back: empty texts, serial and dam 0.
    if (!context) return vehicle;
    vehicle.vin = context->GetVIN();
    vehicle.km = context->GetKM();
    vehicle.serial = context->GetSerialNumber();
    vehicle.dam = context->IsDAMPresent();
    return vehicle;
}
