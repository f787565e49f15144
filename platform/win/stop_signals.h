#pragma once
// The stop signals (SIGINT from a terminal's Ctrl+C, SIGTERM from a session's shutdown) become a
// quit of the message loops, so that the program ends through its normal shutdown.

namespace rt::win {

// Installs the program's own handlers in place of any that a library installed before; the
// handlers in place before are kept to be put back by RestoreStopSignals.
void QuitOnStopSignals();
// Puts back the handlers that QuitOnStopSignals found; nothing when it was not called.
void RestoreStopSignals();
// Takes a stop signal that arrived since the last call (true once per arrival).
bool TakeStopSignal();
// True once a stop signal was taken since QuitOnStopSignals: the loops ended on a signal.
bool QuitBySignal();

} // namespace rt::win
