/*
 * Gives read access to the program's single coding session through plain functions. They all go
 * through PVNCodingState, and the item texts also pass the index check of ItemAt.
 */
#include "forms/pvn_coding.h"

namespace {
// Null for a negative index or one past the end; the pointer holds only until the item list
// changes.
const PVNCodingItem* ItemAt(int i) {
    const std::vector<PVNCodingItem>& items = PVNCodingState().items;
    if (i < 0 || static_cast<size_t>(i) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(i)];
}
} // namespace

PVNCodingSession& PVNCodingState() {
    // Built on first use, so callers need no set-up step.
    static PVNCodingSession session;
    return session;
}

int IsStartSessionPVN() { return PVNCodingState().ouverte ? 1 : 0; }
int IsTelecodagePVNAnnule() { return PVNCodingState().annulee ? 1 : 0; }
// Assigning a fresh session resets the flags, texts and items together.
void closeTelecodagePVN() { PVNCodingState() = PVNCodingSession(); }
std::string getTitreEcran() { return PVNCodingState().titre; }
std::string getResult() { return PVNCodingState().resultat; }
int getNbElement() { return static_cast<int>(PVNCodingState().items.size()); }

std::string getLibelleItem(int i) {
    const PVNCodingItem* item = ItemAt(i);
    return item ? item->libelle : std::string();
}
std::string getValeurItem(int i) {
    const PVNCodingItem* item = ItemAt(i);
    return item ? item->valeur : std::string();
}
std::string getTypeItem(int i) {
    const PVNCodingItem* item = ItemAt(i);
    return item ? item->type : std::string();
}
std::string getStatusItem(int i) {
    const PVNCodingItem* item = ItemAt(i);
    return item ? item->status : std::string();
}
