/*
 * Prints the coding-configuration request as its name, without the base line.
 */
#include "cards/RemoteRequests.h"

void ParamTelecodageConfig::Print(std::ostream& os) const { os << "ParamTelecodageConfig\n"; }
