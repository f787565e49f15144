#pragma once
// The context page of a phase-2 fault-journal entry: the values frozen when the fault appeared or
// disappeared, decoded into labelled rows (cards/JDD_Contextes.h) and shown in their display order.
#include "cards/JDD_Contextes.h"
#include "cards/JDD_Data.h"

#include <string>

// Shows the context page of event `evenement` of the journal under the screen's title, with the
// help text given, until Enter, F1 or F7 (or the end of the message loops); 1 when left with F7.
int AfficherContextesJDDPhase2(const JDD_Data& journal, int evenement, const std::string& titre,
                               const std::string& aide);

// Joins a value with its unit as the screens show it (JoindreUnite in the display's direction).
void AjouterUnite(std::string& valeur, const std::string& unite);
