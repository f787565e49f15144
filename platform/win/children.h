#pragma once
// The programs the program started (a browser, the desktop's opener, a printer's queue) are
// reaped as the message loops turn, and a failure that the desktop's opener reports after it has
// started is told to the user, as the shell's failure to open would have been.
#include <string>

namespace rt::win {

// Reaps the ended children; each failure of an opener is shown, from the next dispatch of the loop
// that runs, in a box of caption "Erreur": when nothing could open what it was given (no browser
// for an address...), the text of the link below, which says what is missing; otherwise, or
// without the link, the box of a failed shell execution ("ShellExecute erreur: <code>").
void ReapChildren();

// The text that says that no installed program can open the target. The dictionary of phrases,
// above this layer, hands it down once (phrases/opener_failure.cpp); null goes back to the shell's
// box.
using OpenerFailureText = std::string (*)(const std::string& target);
void SetOpenerFailureText(OpenerFailureText text);
// The message box of a failed shell execution: caption "Erreur", "ShellExecute erreur: <code>".
void TellShellExecuteFailure(unsigned code);

} // namespace rt::win
