#include "tree/ExecTextualMethods.h"

int Exec_Textual_Methods::Load(TCellContent*, Contexte*, TDictionnaire**, int) { return -1; }
