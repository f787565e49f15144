/*
 * Walks the requested keys in their order and, for each, searches the table from its top until a
 * row counts, then calls the window operation that row stands for.
 */
#include "faults/KeyBarTable.h"

namespace keybar {

namespace {

void Show(TT2KWindow& window, const Row& row, const char* file, int line) {
    switch (row.shows) {
    case Shows::FKey:
        window.setFKey(row.position, row.label, 1);
        break;
    case Shows::Prev:
        window.affichagePrev(1);
        break;
    case Shows::Valid:
        window.affichageValid(1);
        break;
    case Shows::Restart:
        window.affichageRestart(file, line, 1, 0);
        break;
    case Shows::Print:
        window.affichagePrint(1);
        break;
    }
}

} // namespace

void PutUp(TT2KWindow& window, const SetOfKey* keys, Table table, const char* file, int line) {
    if (!keys) return;
    for (int i = 0; i < keys->GetItemsInContainer(); ++i) {
        const Key* key = (*keys)[i];
        if (!key) continue;
        for (const Row& row : table) {
            if (row.key != key->code || (row.when && !row.when())) continue;
            Show(window, row, file, line);
            // The first row that counts ends the search, so a row with a condition must stand
            // before an unconditional row of the same key.
            break;
        }
    }
}

} // namespace keybar
