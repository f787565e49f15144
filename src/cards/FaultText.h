#pragma once
// The sentences of a fault documented by its cell: the fault's "<par" paragraph turned into
// display lines (and their raw twins) with the tree's paragraph reader.
#include "base/ListString.h"

class SGMLTextMultiLine;
class TDictionnaire;

// Appends the paragraph's display line and raw line to the list; 1, or -1 (nothing appended)
// when the paragraph cannot be read.
int FaultTextToSheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico, ListString& p_Lignes);
