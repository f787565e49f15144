#pragma once
// The state of the coding dialog of the new-vehicle preparation, as the session trace reads it:
// whether a coding session is open, whether the coding was cancelled, the screen title, the
// result text and the coded items. The coding dialog fills it; nothing opens a session yet.
#include <string>
#include <vector>

struct PVNCodingItem {
    std::string libelle;
    std::string valeur;
    std::string type;
    std::string status; // "KO" for an item that failed
};

struct PVNCodingSession {
    int ouverte = 0; // a coding session is open
    int annulee = 0; // the coding was cancelled
    std::string titre;
    std::string resultat;
    std::vector<PVNCodingItem> items;
};

// The one coding session of the program, filled by the coding dialog.
PVNCodingSession& PVNCodingState();

// 1 while a coding session is open.
int IsStartSessionPVN();
// 1 when the coding was cancelled.
int IsTelecodagePVNAnnule();
// Closes the session and forgets its results.
void closeTelecodagePVN();
std::string getTitreEcran();
std::string getResult();
int getNbElement();
// The texts of item i; empty for an index outside the items.
std::string getLibelleItem(int i);
std::string getValeurItem(int i);
std::string getTypeItem(int i);
std::string getStatusItem(int i);
