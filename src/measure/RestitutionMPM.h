#pragma once
// The stored parameter screens shown again in a parameter window, and printed without showing them.
#include "measure/TParamIHM.h"

#include <string>
#include <vector>

class TWindow;

// Shows the stored screen of the params file and the data file in a parameter window in replay
// mode, until the technician closes it. False when a window of the module had to be closed first
// or the stored screen could not be read whole.
bool RestitutionNewFenetreParam(const std::string& fichierParam, const std::string& fichierDonnees,
                                TWindow* fenetrePrincipale);
// Prints the parameter screen stored in the slot, whose files lie in `dossier`; true when
// something was printed. Screens stored with simple storage are not printed.
bool PrintBufferMPM(TWindow* fenetrePrincipale, int slot, const std::string& dossier);
// The values, the labels (with their colon) and the units of rows read without data-base link.
void BuildMpmPrintDataParamWithOutDB(const TTabParamIHM& params, std::vector<std::string>& valeurs,
                                     std::vector<std::string>& libelles, std::vector<std::string>& unites);
// One line of a data-base-linked params file, "<k> #<identifier> #<database number>"; false when
// it is not one.
bool LireLigneLiee(const std::string& ligne, std::string& identifiant, int& numBd);
