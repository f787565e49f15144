#pragma once
// The tool signature kept by the screen-forms library for its download dialog: a 24-bit number
// computed once at start-up and offered with the download date when software is written into
// an ECU.

// Keeps the signature (only its low 24 bits count). Always 1.
int saveSignature(unsigned long signature);

namespace rt {
// The signature kept last, 0 before the first saveSignature.
unsigned long SavedSignature();
} // namespace rt
