#pragma once
// The stop signals (SIGINT from a terminal's Ctrl+C, SIGTERM from a session's shutdown, SIGHUP
// from a terminal closed) become a quit of the message loops, so that the program ends through its normal shutdown. The first
// stop signal also arms the bound of the end: when the process has not ended (or the program put
// the handlers back) within the bound, it is ended at once, whatever it waits on. The files of the
// user written before are whole: every one of them is written aside and renamed into place.

#include <cstdint>

namespace rt::win {

// Installs the program's own handlers in place of any that a library installed before; the
// handlers in place before are kept to be put back by RestoreStopSignals. Called again, it keeps
// a signal that arrived in between.
void QuitOnStopSignals();
// Lets the stop signals through to the calling thread, where the program's launcher held them
// while the program loaded: one that came meanwhile is taken by the handlers at once.
void LetStopSignalsThrough();
// Puts back the handlers that QuitOnStopSignals found (nothing when it was not called) and
// disarms the bound of the end. After KeepStopSignalsUntilExit, the program's handlers stay.
void RestoreStopSignals();
// The program's handlers stay until the process exits: a stop signal that comes once the program
// has ended in order (its handlers would be put back) no longer ends the process with the signal's
// status; it is taken by nobody, and the bound of the end still holds the rest of the exit.
void KeepStopSignalsUntilExit();
// Arms the bound of the end from here (the rest of the process's end), or disarms it.
void ArmEndBound();
void DisarmEndBound();
// The bound of the end, 10 seconds unless set; 0 or less sets it back.
void SetEndBound(long milliseconds);
// An end that comes otherwise than by a signal (the display gone) is taken as that stop signal:
// the loops quit at their next turn, the end is the same orderly one, under the same bound.
void StopAsBySignal(int signal);
// Takes a stop signal that arrived since the last call (true once per arrival).
bool TakeStopSignal();
// True once a stop signal was taken since QuitOnStopSignals: the loops ended on a signal.
bool QuitBySignal();
// True while a stop signal has arrived that no loop has taken yet.
bool StopSignalPending();
// The moment (platform clock) the stop signal arrived, noted by its handler: the one still to be
// taken, else the one last taken; 0 when none came.
uint64_t StopSignalMoment();

// While one lives, a write to the vehicle is under way (a download, a coding): the bound of the
// end does not cut it but waits for it, at most until its own deadline (from the scope's start),
// and says so on the standard error. The end then goes on under a bound of its own, counted from
// the write's end.
class VehicleWriteScope {
public:
    explicit VehicleWriteScope(long deadlineMs);
    ~VehicleWriteScope();
    VehicleWriteScope(const VehicleWriteScope&) = delete;
    VehicleWriteScope& operator=(const VehicleWriteScope&) = delete;

private:
    long long m_previousUntil;
};
// True while a VehicleWriteScope lives.
bool VehicleWriteUnderWay();
// When the last write to the vehicle ended, on the platform clock (0: none yet).
uint64_t VehicleWriteEndedAt();
// How long the write under way may still last, by its deadline: the most the end says it waits
// for it (0 when no write is under way).
long long VehicleWriteLeftMs();

} // namespace rt::win
