#pragma once
// The screen library's boxes built on the coding dialog: the yes/no confirmation, the list of
// labelled values answered by a key, and the choice of a language.
#include "forms/dlgtele.h"

#include <string>
#include <utility>
#include <vector>

// A question over the window that has the keyboard (or the main window): F3 yes, F4 no. 1 for
// yes, 0 for no or when the message loops end first.
int DoDlgConfirm(const char* text, TWindow* parent = nullptr);

// A coding dialog shown modally: a title, lines of a label and a text, a help text, the keys of
// the mask; the six labels name the function keys 8, 16, 32, 64, 128 and 256 in that order
// (missing or empty labels keep the key's own). Answers the key pressed, 0 when the message loops
// end first.
unsigned ShowTeleDialog(const std::string& title, unsigned mask, const std::vector<std::string>& keyLabels,
                        const std::vector<std::pair<std::string, std::string>>& lines, const std::string& help);

// A list of languages to choose from, `count` entries of the array, `selected` the entry offered
// first. Enter answers the entry chosen (its index), F1 gives up (-1); -1 as well when there is no
// entry or the message loops end first.
int DoDlgChooseLanguage(const std::string& title, const char* const* entries, int count, int selected);
