// The keys a cell offers (SetOfKeyWithTools::SetKeysForNode): the key set is a basic type, and
// what it takes is read from the cell, its tree and its content.
#include "base/SetOfKeyWithTools.h"

#include "tree/CellContent.h"
#include "tree/Tree.h"

int SetOfKeyWithTools::SetKeysForNode(TreeCell* p_pCell) {
    Add(Key::_RESTART);
    Add(Key::_PRINT);
    Add(Key::_ZAVUZEV);
    if (!p_pCell) return 0;
    const std::string& type = p_pCell->Type_Of_Cell;
    if (type == PrimitivCell::CteTypeNOTYPE) return 0;

    TCellContent* content = p_pCell->Content.get();
    const int kind = p_pCell->Owner_Tree ? p_pCell->Owner_Tree->Kind : 0;
    const auto help = [&] {
        Add(Key::_HELP);
        if (content) content->HelpAvailable = content->Aide ? 1 : 0;
    };
    const auto previous = [&] {
        if (p_pCell->Previous_Cell) Add(Key::_PREV);
    };
    const auto treeKind = [&] {
        if (kind == 2 || kind == 6 || kind == 7) {
            Add(Key::_F5);
            Add(Key::_F2);
        }
    };

    if (type == PrimitivCell::CteTypeSARBRE) {
        // nothing more
    } else if (type == PrimitivCell::CteTypeFIRST) {
        Add(Key::_NEXT);
        help();
        previous();
        treeKind();
    } else if (type == PrimitivCell::CteTypeLIEN) {
        // nothing more
    } else if (type == PrimitivCell::CteTypeACT) {
        help();
        Add(Key::_PREV);
        Add(Key::_VALID);
        treeKind();
    } else if (type == PrimitivCell::CteTypeTEST) {
        help();
        Add(Key::_PREV);
        Add(Key::_YES);
        Add(Key::_NO);
        treeKind();
    } else if (type == PrimitivCell::CteTypeRES) {
        help();
        previous();
        const bool valid = kind == 1 || kind == 5 || kind == 6 || kind == 7 ||
                           (kind == 2 && (p_pCell->HasPreviousMenu() || p_pCell->HasPendingGosub()));
        if (valid) Add(Key::_VALID);
        treeKind();
    }

    // A cell that unloads the context without loading another cannot be stepped back from.
    if (content && content->AjoutContexte.decharge && !content->AjoutContexte.charge) Remove(Key::_PREV);
    return 0;
}
