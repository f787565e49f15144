#include "cards/FaultText.h"

#include "base/SGMLTextMultiLine.h"
#include "phrases/phrases.h"

int FaultTextToSheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire**, ListString& p_Lignes) {
    for (int i = 0; i < p_Paragraphe.GetNbLines(); ++i) {
        const char* line = p_Paragraphe.GetLine(i);
        p_Lignes.Add(CSentenceExpander::Expand(line ? line : ""));
    }
    return 1;
}
