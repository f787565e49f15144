#pragma once
// The context page of a second-layout fault-journal event: the values frozen when the fault
// appeared or disappeared, decoded into labelled rows and shown in their display order. The words
// come from the dictionary named (the current language's when empty).
#include "cards/JDD_Data.h"

#include <string>
#include <vector>

// The text of one associated value; for a packed status byte, `sousIndex` chooses the field.
std::string FormaterVAPhase2(const JDD_VarAss& va, int sousIndex, const std::string& dictionnaire = std::string());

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
std::vector<LigneContexteJDD> LignesContexteJDDPhase2(const JDD_Defaut& defaut,
                                                      const std::string& dictionnaire = std::string());

// The rows to show, by display rank, rows of one rank in row order; an empty title reads "NULL".
std::vector<LigneContexteJDD> LignesAffichees(const std::vector<LigneContexteJDD>& lignes);

// Joins a value with its unit: in place of the unit's "*" when it has one, else after the unit
// in a right-to-left language and before it otherwise, with a blank between.
void JoindreUnite(std::string& valeur, const std::string& unite, bool droiteAGauche);
