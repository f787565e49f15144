#include "cards/FaultText.h"

#include "tree/TreeTextualMethods.h"

int FaultTextToSheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico, ListString& p_Lignes) {
    return Tree_Textual_Methods::ParTextual_To_Sheet(p_Paragraphe, p_ppDico, p_Lignes);
}
