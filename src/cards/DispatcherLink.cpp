/*
 * Holds one process-wide link and one query function, both null until set; while no query is set,
 * the simulation test answers 0.
 */
#include "cards/DispatcherLink.h"

namespace {
DispatcherLink* g_pDispatcherLink = nullptr;
int (*g_pTraceSimulatingQuery)() = nullptr;
} // namespace

DispatcherLink* DispatcherLink::Get() { return g_pDispatcherLink; }

void DispatcherLink::Set(DispatcherLink* link) { g_pDispatcherLink = link; }

int DispatcherLink::IsTraceSimulating() { return g_pTraceSimulatingQuery ? g_pTraceSimulatingQuery() : 0; }

void DispatcherLink::SetTraceSimulatingQuery(int (*query)()) { g_pTraceSimulatingQuery = query; }
