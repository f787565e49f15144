// The engine context and its moves through the trees.
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

MContexte::MContexte(int) {}

MContexte::~MContexte() = default;

void MContexte::TraceLine(const std::string& p_sLine) {
    if (!Trace) return;
    Trace->AddLigne(p_sLine);
    Trace->AddLigne("");
}

TreeCell* MContexte::MoveNext(const std::string& p_sAnswer) {
    if (!Current_Cell) return nullptr;
    Tree* tree = Current_Cell->Owner_Tree;
    if (!tree) {
        engine::DebugText("RefTree");
        return nullptr;
    }
    TreeCell* next = tree->NextCell(Current_Cell, Context, p_sAnswer);
    if (!next) {
        engine::DebugText("CelluleSuivante");
        return nullptr;
    }
    Current_Cell = next;
    m_bBackWithinTree = false;
    if (m_bCarryingBack) m_pCarriedTo = next;
    return next;
}

TreeCell* MContexte::MoveBack() {
    if (!Current_Cell) return nullptr;
    Tree* tree = Current_Cell->Owner_Tree;
    if (!tree) {
        engine::DebugText("RefTree");
        return nullptr;
    }
    if (!Current_Cell->Previous_Cell) {
        engine::DebugText("CellulePrecedente");
        return nullptr;
    }
    TreeCell* previous = tree->FormerCell(Current_Cell, Context, 0);
    if (!previous) {
        engine::DebugText("CellulePrecedente");
        return nullptr;
    }
    // The tree left may be unloaded by the step: only its address is compared.
    m_bBackWithinTree = previous->Owner_Tree == tree;
    Current_Cell = previous;
    return previous;
}

void MContexte::PopAllTrees() {
    // Each back step undoes what its cell pushed on the context and unloads the trees left.
    while (Current_Cell && Current_Cell->Previous_Cell && Current_Cell->Owner_Tree) {
        TreeCell* previous = Current_Cell->Owner_Tree->FormerCell(Current_Cell, Context, 0);
        if (!previous || previous == Current_Cell) break;
        Current_Cell = previous;
    }
    Current_Cell = nullptr;
    delete Root_Tree;
    Root_Tree = nullptr;
}
