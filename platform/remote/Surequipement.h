#pragma once
// The server-services library's over-equipment record writer (equipment added to a vehicle,
// kept by the maker's remote services per VIN and equipment code). The data side only: the
// outcome of the last write, "no error" until a write is made.
#include "remote/ServerError.h"

class Surequipement {
public:
    const ServerError& getErrorInfo() const { return m_oErreur; }

private:
    ServerError m_oErreur;
};
