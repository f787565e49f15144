// Readers still to be written: each fails its element until it is.
#include "tree/ExecTextualMethods.h"

#include <string>

// Answers -1 for the readers of the "<exec" block, zone and fault readings, clearings, global
// tests and remote download. None of them touches its arguments or moves the line index, so the
// payload stays as the caller prepared it and the current line is still the one it stood on. A
// caller must therefore stop on the result rather than loop until the index advances.
int Exec_Textual_Methods::LoadExec(Exec*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadLectureZi(LectureZi*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadLectureZiFlash(LectureZiFlash*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadEtat(Etat*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadArret(ListString*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadNonReco(ListString*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadErreur(ListString*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadIdentification(Exec*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadTchgtCalcDistance(TelechargementCalcDistance*) { return -1; }
// When one of these gets a real body elsewhere, its line here has to go, since a second definition
// of the same member breaks the link.
int Exec_Textual_Methods::LoadLectureDef(cLectureDefauts*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadDef(cLectureDefauts*, int) { return -1; }
int Exec_Textual_Methods::LoadEffacementDef(ClearDef*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadRetour(ClearDef*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadOk(ClearDef*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadNotOk(ClearDef*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadTestGlobal(TestGlobal*, TDictionnaire**) { return -1; }
int Exec_Textual_Methods::LoadTgFamille(TestGlobal*) { return -1; }
int Exec_Textual_Methods::LoadFonction(TestGlobal*, TDictionnaire**) { return -1; }

// ----------------------------------------------------------------
// ----------------------------------------------------------------
// ----------------------------------------------------------------
