// Readers still to be written: each fails its element until it is.
#include "tree/ExecTextualMethods.h"

#include <string>

// ----------------------------------------------------------------
// ----------------------------------------------------------------
// ----------------------------------------------------------------

int Exec_Textual_Methods::LoadTelecodage(EnvTelecodage*, TDictionnaire**, int) { return -1; }
int Exec_Textual_Methods::LoadTestActionneur(TestAct*, TDictionnaire**, int) { return -1; }
int Exec_Textual_Methods::LoadExecFuncAppli(ExecFuncAppli*, TDictionnaire**, int) { return -1; }
int Exec_Textual_Methods::LoadAjoutContexte(Ajout_Contexte*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadSaisie(Saisie*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadListeMin(SetTypeMin*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadEltMin(EltTypeMin*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadCharge(Charge*) { return -1; }
int Exec_Textual_Methods::LoadDecharge() { return -1; }
int Exec_Textual_Methods::LoadListeType(SetOfContexte_Items*) { return -1; }
int Exec_Textual_Methods::LoadTypeTourisme(SetOfContexte_Items*) { return -1; }
int Exec_Textual_Methods::LoadTypeUtilitaire(SetOfContexte_Items*) { return -1; }
int Exec_Textual_Methods::LoadContexteItem(Contexte_Items*) { return -1; }
int Exec_Textual_Methods::LoadChoixPays(TCellContent*) { return -1; }
int Exec_Textual_Methods::LoadHTMLFile(TCellContent*) { return -1; }
int Exec_Textual_Methods::LoadEncodedText(std::string&) { return -1; }
int Exec_Textual_Methods::LoadZavuzev(LanceZAVUZEV*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadEtatSymptome(EtatSymptomeZAVUZEV*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadMesuAutonome(MesureAutonome*) { return -1; }
