#pragma once
// The screen library's cursors, its wait box, its boxes and its yes/no question.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

// The wait cursor (hourglass) while the program works, and back to the normal cursor.
void SourisAttente();
void SourisNormale();
void MontreSablier();
void CacheSablier();
// True while the wait cursor is shown.
bool IsWaitCursorShown();

// The single wait box: a window over the others showing a text, without keys; opening it again
// replaces its text. It does not take the keyboard.
void OuvreDialogue2(const char* caption, const char* text);
void FermeDialogue2();
// The wait box's window while it is open (null otherwise).
TWindow* GetDialogue2();

// The single box that asks the technician for something while the program goes on testing (the
// interface to connect, the ignition to switch on): two texts and a picture, Enter as its key.
// Each Enter sets *answer to 1; the caller reads and clears it between its tests. Opening it
// again replaces its texts and answer variable.
void OuvreDialogue5(int* answer, const char* caption, const char* text, const char* secondText, const char* picture);
void FermeDialogue5();
// The box's window while it is open (null otherwise).
TWindow* GetDialogue5();
// Handles the window messages already waiting, without waiting for more.
void ActiveMessage();
// Waits for the next window message and handles it; false once the message loops must end.
bool AttendMessage();
// A message box over the main window (the global one of the library): a caption and a text,
// closed by Enter.
void OuvreDialogue1(const char* caption, const char* text);

// A yes/no question (F3 yes, F4 no, F1 back: no) over the parent; non-zero for yes. Null texts are empty;
// the picture names a file of the library's pictures.
int OuvreDialogue7(const char* caption, const char* text, const char* secondText, const char* picture, TWindow* parent);
// The same question before a deletion or a send, with the danger picture, and under it what it
// acts on (none when empty); true for yes. Like every question, it takes no key pressed before it
// was drawn, nor one in its first moments (it is marked SetKeysAct).
bool AskBeforeActing(const std::string& question, TWindow* parent, const std::string& what = "");

// An information box over the main window: a caption, a text, a value and a second text. The
// keys: "O" Enter only (answers 1); otherwise F3 yes (1) and F4 no (0). 0 when the message loops
// end first.
int OuvreDialogue4(const char* caption, const char* text, const char* value, const char* secondText, const char* keys);
// A box over the main window: a picture of the library's pictures and two texts, closed by Enter.
void OuvreDialogue6(const char* picture, const char* text, const char* secondText);
// A box over the main window: a caption and three texts, closed by Enter.
void OuvreDialogue8(const char* caption, const char* text, const char* secondText, const char* thirdText);
// A digit entry over the main window, titled by a phrase of the dictionary. It starts with the
// digits of `initial`, keeps at most `maxDigits` digits (Backspace removes the last one), Enter
// answers the entry, F1 (or the end of the message loops) answers the starting value.
std::string OuvreSaisieDigit(const char* initial, int maxDigits, long titlePhrase);

// Whether a box of the given keys asks (its answer may act, so its keys act): every box but one
// that Enter alone closes, which only tells something.
bool BoxAsks(const std::vector<int>& keys);

// The key layouts of the library's boxes:
//   1 F3 yes, F4 no; 2 and 4 and 5 Enter; 3 F1 back, F3 yes, F4 no; 6 F1 back, Enter;
//   7 F1 back, F2 memorise, F5 print; any other Enter.
using eTouchesDispo = int;
// Puts a layout's keys on the bar of a window; answers the keys that end the box.
std::vector<int> ShowKeyLayout(TT2KWindow& window, eTouchesDispo layout);

// A system message box (MessageBoxA's texts and MB_ type) shown as a box of the library over the
// owner's window, answered by keys: MB_OK Enter; MB_OKCANCEL Enter, F1 cancel; MB_YESNO F3 yes,
// F4 no; MB_YESNOCANCEL F3 yes, F4 no, F1 cancel; MB_RETRYCANCEL F3 retry, F1 cancel;
// MB_ABORTRETRYIGNORE F1 abort, F3 retry, F4 ignore. Answers IDOK .. IDNO; when the message loops
// end before a key, the answer that commits to nothing (cancel, no, abort; OK for MB_OK).
int ShowSystemBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// A box of the library: lines of text and a picture in the main zone, keys on the bar.
class TT2KBoxWindow : public TT2KWindow {
public:
    TT2KBoxWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                  std::vector<std::string> lines, const std::string& picture);
    void PaintZonePrincipale(TDC& dc) override;
    const std::vector<std::string>& Lines() const { return m_Lines; }
    const std::string& Picture() const { return m_sPicture; }
    void SetLines(std::vector<std::string> lines);
    // The height the lines take in a main zone `width` wide, its margins included.
    int LinesHeight(TDC& dc, int width) const;

protected:
    bool TakesProgramHeading() const override { return false; }

private:
    std::vector<std::string> m_Lines;
    std::string m_sPicture;
};
