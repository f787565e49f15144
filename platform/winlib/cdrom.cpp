/*
 * Reads neither argument, so even an empty path gets 1.
 */
#include "winlib/cdrom.h"

int VerifyFileOnCDROM(const std::string&, int) { return 1; }
