#pragma once
// The programs the program started (a browser, the desktop's opener, a printer's queue) are
// reaped as the message loops turn. A failure the desktop's opener reports is told to the user,
// as the shell's failure to open would have been: at once, from the call that started it, when
// the opener fails as it starts (rt::kOpenerVerdictMs); on a line that holds nothing when it comes
// later.
#include <string>

namespace rt::win {

// The failure of an opener met as it starts is shown in a box of caption "Erreur", over the
// screen that asked for it: when nothing could open what it was given (no browser for an
// address...), the text of the link below, which says what is missing; otherwise, or without the
// link, the text of a failed shell execution ("ShellExecute erreur: <code>").
// Reaps the ended children; the failure of an opener that ended later, the same text, is said on
// the line below (and in the debug trace), never in a box: the screen that asked for it may be
// gone, and a box would hold what runs under the screen shown (a read, a write).
void ReapChildren();

// The text that says that no installed program can open the target. The dictionary of phrases,
// above this layer, hands it down once (phrases/opener_failure.cpp); null goes back to the shell's
// text.
using OpenerFailureText = std::string (*)(const std::string& target);
void SetOpenerFailureText(OpenerFailureText text);
// Says a late failure on the screen shown, on a line that holds nothing; handed down by the
// screens' library (forms/t2kwindow.cpp). None: the debug trace alone says it.
using OpenerFailureLine = void (*)(const std::string& text);
void SetOpenerFailureLine(OpenerFailureLine line);
// The message box of a failed shell execution: caption "Erreur", "ShellExecute erreur: <code>".
void TellShellExecuteFailure(unsigned code);

} // namespace rt::win
