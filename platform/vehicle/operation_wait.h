#pragma once
// How long an operation of the driver may run, and the one wait for its end. The program's wait
// (which keeps the screens drawn and sees a stop) stands above this layer: it is handed down here
// once, and the library's own functions (downloads, codings) wait through it too.
#include "vehicle/DllComDynamique.h"

#include <cstdint>

namespace rt::vehicle {

// The longest a started operation may run: the setup's "TimeoutCom=" seconds (default 1800; a
// negative value counts as 0). The setting is read here only.
int DelaiOperationS();

// The driver is asked to wait this long at most for the end of an operation; it answers as soon
// as the operation ends, so that its pace is the wait's pace. A driver that answers "still
// running" earlier is asked again only once this long has passed since the last ask.
constexpr uint32_t kPasAttenteMs = 100;

// Once the program is ending, what it still waits for (a session's close, a query of the
// interface) is waited for this long at most, inside the end's own bound.
constexpr uint32_t kAttenteFinProgrammeMs = 2000;

// The wait for the end of a started operation: its final state (1 never; 0 a failure), the
// statistics of its last status and the size of its result.
using AttenteOperation = T_COM_State (*)(int32_t handle, T_CMStats& stats, int* size);

// Hands down the program's wait; null goes back to the plain wait.
void SetAttenteOperation(AttenteOperation attente);

// Waits for the operation through the wait handed down; without one, asks the driver, one pace
// at a time, until the operation ends or its deadline passes (then state 0, traced).
T_COM_State AttendreOperation(int32_t handle, T_CMStats& stats, int* size);

} // namespace rt::vehicle
