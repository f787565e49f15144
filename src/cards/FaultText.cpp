/*
 * Forwards a fault paragraph to the reader registered last, and answers -1 with the list untouched
 * while none is set.
 */
#include "cards/FaultText.h"

namespace {

FaultTextReader g_pFaultTextReader = nullptr;

} // namespace

int FaultTextToSheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico, ListString& p_Lignes) {
    if (!g_pFaultTextReader) return -1;
    return g_pFaultTextReader(p_Paragraphe, p_ppDico, p_Lignes);
}

void SetFaultTextReader(FaultTextReader p_pReader) { g_pFaultTextReader = p_pReader; }
