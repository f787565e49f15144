/*
 * Keeps the program's single ComLink pointer, which Set replaces without deleting.
 */
#include "base/ComLink.h"

namespace {
ComLink* g_pComLink = nullptr;
} // namespace

ComLink* ComLink::Get() { return g_pComLink; }

void ComLink::Set(ComLink* link) { g_pComLink = link; }
