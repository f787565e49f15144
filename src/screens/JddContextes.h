#pragma once
// The context page of a phase-2 fault-journal entry: the values frozen when the fault appeared or
// disappeared, decoded into labelled rows and shown in their display order.
#include "cards/JDD_Data.h"

#include <string>
#include <vector>

// The text of one associated value; for a packed status byte, `sousIndex` chooses the field.
std::string FormaterVAPhase2(const JDD_VarAss& va, int sousIndex);

// One row of the context page: label, value, unit, help and display rank (1 to 25; 0 not shown).
struct LigneContexteJDD {
    std::string titre;
    std::string valeur;
    std::string unite;
    std::string aide;
    int rang = 0;
};

// The rows of an entry: the mileage row first, then the rows of each value at their places. A
// value that is not shown keeps its row, empty. The table grows with the values: nothing dropped.
std::vector<LigneContexteJDD> LignesContexteJDDPhase2(const JDD_Defaut& defaut);

// The rows to show, by display rank, rows of one rank in row order; an empty title reads "NULL".
std::vector<LigneContexteJDD> LignesAffichees(const std::vector<LigneContexteJDD>& lignes);

// Shows the context page of event `evenement` of the journal under the screen's title, with the
// help text given, until Enter, F1 or F7 (or the end of the message loops); 1 when left with F7.
int AfficherContextesJDDPhase2(const JDD_Data& journal, int evenement, const std::string& titre,
                               const std::string& aide);

// Joins a value with its unit: in place of the unit's "*" when it has one, else after the unit
// in right-to-left languages and before it otherwise, with a blank between.
void AjouterUnite(std::string& valeur, const std::string& unite);
