#pragma once
// The keys a diagnostic-tree cell offers. The set holds no data of its own beside its keys; the
// cards carry it, so it is a basic type. What a cell offers is read from the cell, so
// SetKeysForNode lives with the cells (tree/CellKeys.cpp) and is called from the trees and above.
#include "base/Key.h"

class TreeCell;

class SetOfKeyWithTools : public SetOfKey {
public:
    SetOfKeyWithTools() = default;
    SetOfKeyWithTools(const SetOfKeyWithTools&) = default;
    SetOfKeyWithTools& operator=(const SetOfKeyWithTools&) = default;
    ~SetOfKeyWithTools() override = default;

    // Appends the keys the cell offers, by its type, the kind of its tree, its history and its
    // content, and sets the content's help-available flag on the cells that offer help.
    // Returns 0.
    int SetKeysForNode(TreeCell* p_pCell);
};
