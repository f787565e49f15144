#pragma once
// The sentences of a fault documented by its cell: the fault's "<par" paragraph turned into
// display lines (and their raw twins) by the tree's paragraph reader. The trees stand above the
// cards, so they hand their reader over at start-up.
#include "base/ListString.h"

class SGMLTextMultiLine;
class TDictionnaire;

// Appends the paragraph's display line and raw line to the list; 1, or -1 (nothing appended)
// when the paragraph cannot be read.
int FaultTextToSheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico, ListString& p_Lignes);

// The reader behind FaultTextToSheet; without one, no paragraph can be read.
using FaultTextReader = int (*)(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico,
                                ListString& p_Lignes);
void SetFaultTextReader(FaultTextReader p_pReader);
