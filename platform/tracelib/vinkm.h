#pragma once
// The session-trace library's vehicle identity: the VIN and mileage entry shown to the
// technician, and the identity the library keeps for the trace it memorises.
#include <string>

// Asks for the VIN (17 characters, letters and digits, upper-cased) and the mileage (digits,
// at most 7) over the program's main window; both fields start with the texts given. Up, Down
// and Tab move between the fields, Enter confirms, F1 leaves. Answers 1 when confirmed (the
// texts then hold what was entered), 0 otherwise (the texts are left as they were). The other
// values mean nothing here.
int SaisieVINKM(std::string& vin, std::string& km, std::string& other, int entryType, int option);

// The identity of the running trace, recorded in its heading when one is open.
void SetVIN(const std::string& vin);
void SetKM(const std::string& km);
// Writes the running trace, stamped with the non-empty texts given, to "traceta.xml" of the
// folder of "PathTraceMemorise="; mode 0 with a slot from 1 to 10 also stores it as that slot
// ("TraceS<n>.xml"), mode 1 touches no slot. Non-zero when a running trace was written.
int CopyTrToMemo(int slot, const std::string& vin, const std::string& km, const std::string& dam, int mode);

namespace rt::tracelib {
struct TraceIdentity {
    std::string vin;
    std::string km;
    std::string memoVin;
    std::string memoKm;
    std::string memoOther;
    int memorised = 0;
};
const TraceIdentity& Identity();
void ResetIdentity();
// Keeps the identity of a memorisation asked for.
void NoteMemorisation(const std::string& vin, const std::string& km, const std::string& other);
} // namespace rt::tracelib
