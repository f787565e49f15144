/*
 * Answers a version request with a constant; the parameter is unnamed because it is not used.
 */
#include "base/VersionChecker.h"

int CVersionChecker::GetVersion(std::string&) { return 1; }
