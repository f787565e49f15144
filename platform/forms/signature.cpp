/*
 * Keeps one number in a process-wide variable, masked to 24 bits.
 */
#include "forms/signature.h"

namespace {
unsigned long g_signature = 0;
}

int saveSignature(unsigned long signature) {
    g_signature = signature & 0xFFFFFFUL;
    return 1;
}

unsigned long rt::SavedSignature() { return g_signature; }
