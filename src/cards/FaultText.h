#pragma once
// The sentences of a fault documented by its cell: the fault's "<par" paragraph turned into
// display lines (and their raw twins) with the tree's paragraph reader.
#include "base/ListString.h"

class SGMLTextMultiLine;
class TDictionnaire;

// Appends the lines of the paragraph to the list; 1, or -1 when the paragraph cannot be read.
// Until the tree's paragraph reader is there, each line of the paragraph becomes one line of
// the list, expanded through the phrase dictionary.
int FaultTextToSheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico, ListString& p_Lignes);
