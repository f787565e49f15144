#pragma once
// The reader of a fault-journal file (JDD). The file is binary, read from its first byte:
//
//   header      1 byte full flag, 4 bytes total mileage, 2 bytes number N of faults
//   N faults    first layout:  3 bytes fault code, 3 bytes family, 1 byte appearance (0 appeared),
//                              4 bytes mileage, 1 byte number of values, then each value as a type
//                              byte (1 to 4) followed by 1, 2, 4 or 4 (float) bytes
//               second layout: 1 byte fault type, 2 bytes fault code, 1 byte ECU code,
//                              1 byte appearance, 4 bytes mileage, 1 byte number of values, then
//                              each value as a type byte (1 to 20) followed by its bytes
//
// Integers are unsigned little-endian, floats IEEE single precision little-endian. The layout is
// not in the file: it follows from the vehicle's journal phase in the engine database (0 second
// layout, any other value first layout).
#include "cards/JDD_Data.h"

#include <cstdio>
#include <functional>
#include <string>

// Reads the journal file into out for the vehicle of that internal name. 1 when every record was
// read; 0 on any failure, with what was read before left in out.
int LireFichierJDD(const char* file, JDD_Data* out, std::string vehicle);
// The same in the layout of that phase (0 the second layout, any other value the first), for a
// file whose layout is known without the vehicle.
int LireFichierJDDPhase(const char* file, JDD_Data* out, int phase);

// The family of a two-character ECU code of the second layout.
using FamilleUCE = std::function<std::string(const std::string& codeUCE)>;

// The reading itself, from an open file, in the layout of out.m_iPhase; the families of the
// second layout come from `famille`, asked once for each ECU code. 1 or 0 as above.
int LireJournalJDD(std::FILE* file, JDD_Data& out, const FamilleUCE& famille);
