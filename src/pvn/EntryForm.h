#pragma once
// The run of an entry form, the same for every form that asks the technician to type lines (the
// new-vehicle report's identification, damage and battery voltage, the assistance request's
// customer and complementary data): the form is made and shown with the entry box on its current
// line, then it waits for the key that ends it and goes away.
#include "forms/formulaire.h"

#include <functional>
#include <string>
#include <vector>

namespace entryform {

struct Run {
    // Whether the key read after a message ends the form (27 when the message brought none).
    std::function<bool(int key)> ends;
    // When the wait ends without such a key (the program quits, the window goes): true answers the
    // last key read, false answers 27.
    bool lastKeyRead = false;
    // The entry box is made before the form shows, then given the keyboard once it shows; else it
    // is made once the form shows.
    bool entryBeforeShow = false;
    // The help zone shows the current line's help from the start.
    bool help = true;
    // Answered when the form cannot be made.
    int notCreated = T2K_NO_KEY;
    // Runs once the form is made, before its entry box (e.g. the line to start on).
    std::function<void()> created;
    // Runs once the wait has ended, the form still there, just before it goes.
    std::function<void()> ending;
};

// Makes the form's list of lines, from right to left in such a language; for SetupWindow.
TEvFormulaireList* NewList(TEvFormulaire& form);

// The keys of a form that is completed before it is sent: F1, F7 and F8 (print); Enter is offered
// once the form is complete. `file` and `line` name the caller in the traces of the keys.
void KeysUntilComplete(TEvFormulaire& form, const char* file, int line);

// What the entry box of the current line holds and how it takes what is typed.
struct Entry {
    std::string text;
    // Free text when empty or when it holds '|' or '*'; else each character is checked against it.
    // Its length is the most the box takes.
    std::string mask;
    // The dictionary context of the box's checker.
    std::string context;
    bool readOnly = false;
    // Makes the box the first time (a plain entry box when none).
    std::function<TEvFormulaireEdit*(const std::string& text, const TRect& where, int maxLength)> make;
};

// The text without its leading spaces.
std::string WithoutLeadingSpaces(std::string text);

// The entry of a line holding `value` (opened without its leading spaces) in `mask`.
Entry LineEntry(const std::string& value, const std::string& mask);

// Opens the form's entry box `box` (made the first time) on the current line as `entry` says, and
// gives it the keyboard when the form shows.
void PlaceEntry(TEvFormulaire& form, TEvFormulaireEdit*& box, const Entry& entry);

// Moves the form's list one line (VK_UP or VK_DOWN; nothing without a list) and opens the entry
// box and the help on the line it reaches.
void MoveLine(TEvFormulaire& form, TEvFormulaireList* list, UINT key);

// Hands the value of each line marked changed among the first `count` to `save` (line, value);
// then every line is unmarked and the form unmodified. Nothing when the form is unmodified.
void SaveChangedLines(int& modified, int count, int* changed, const std::string* values,
                      const std::function<void(int line, const std::string& value)>& save);

// A run that ends on one of `keys`, the other things as Run has them.
Run EndingOn(std::vector<int> keys);

// Runs `form` as `run` says; answers the key that ended it (see Run::lastKeyRead). A form deleted
// while it waits is left alone.
int Execute(TEvFormulaire& form, const Run& run);

} // namespace entryform
