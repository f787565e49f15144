#pragma once
// What the technician is told when the vehicle interface's driver cannot be used: the library
// that Veholink.ini names and why, in place of the interface's connection advice.
#include "vehicle/DllComDynamique.h"

#include <string>

// The lines of the message (separated by '\n'); empty when the driver is not known to be unusable.
std::string TextePiloteInutilisable(const PiloteInutilisable& panne);
