#pragma once
// The programs the program started (a browser, the desktop's opener, a printer's queue) are
// reaped as the message loops turn, and a failure that the desktop's opener reports after it has
// started is told to the user, as the shell's failure to open would have been.

namespace rt::win {

// Reaps the ended children; each failure of an opener is shown, from the next dispatch of the loop
// that runs, in the message box of a failed shell execution (caption "Erreur", "ShellExecute
// erreur: <code>").
void ReapChildren();
// The message box of a failed shell execution: caption "Erreur", "ShellExecute erreur: <code>".
void TellShellExecuteFailure(unsigned code);

} // namespace rt::win
