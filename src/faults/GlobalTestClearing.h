#pragma once
// The global test's line of a family whose faults were cleared after the test read them: the
// faults it lists are no longer the ECU's, and the line says they were cleared.
#include <string>

class SetOfResultatsTestGlobal;

// The state a cleared family's line shows, as its phrase ("$PH$..."), which the session trace
// keeps to print it in its own language.
std::string FaultsClearedState();
// The family of that name (its ECU family code) had its faults cleared; no family of that name
// changes nothing.
void MarkFamilyFaultsCleared(SetOfResultatsTestGlobal& p_Results, const std::string& p_sFamily);
// The clearings `p_From` holds, carried onto the same families of `p_To`.
void CarryFaultClearings(const SetOfResultatsTestGlobal& p_From, SetOfResultatsTestGlobal& p_To);
