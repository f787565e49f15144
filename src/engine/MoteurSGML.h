#pragma once
// The action engine as the dispatcher sees it: the engine context (current cell, diagnosis
// context, dictionary, TRACE.TXT writer), the root tree's loading and the engine step. This
// form loads the root tree and stands on its first cell; its step builds no request.
#include <memory>
#include <string>

class Contexte;
class List_IdCard;
class TDictionnaire;
class Trace;
class Tree;
class TreeCell;

class MContexte {
public:
    MContexte() = default;
    MContexte(const MContexte&) = delete;
    MContexte& operator=(const MContexte&) = delete;

    TreeCell* Current_Cell = nullptr; // the cell the engine stands on; null until a tree is loaded
    Contexte* m_pContexte = nullptr;
    TDictionnaire* m_pDico = nullptr;
    Trace* m_pTrace = nullptr;
};

class Action_Do : public virtual MContexte {
public:
    std::string m_sLastTreeName; // the logical name of the tree loaded last
};

class MoteurSGML : public Action_Do {
public:
    MoteurSGML();
    ~MoteurSGML();

    // Makes the context, the dictionary, the TRACE.TXT writer and the tree of that logical name,
    // and stands on its first applicable cell (null when none applies). 1, or -1 when the tree
    // cannot be opened or read.
    int LoadTree(const std::string& p_sName);
    // One engine step over the card list: 1, or -1 when the engine is not ready.
    int OneRun(List_IdCard* p_pList);

private:
    std::unique_ptr<Contexte> m_oContexte;
    std::unique_ptr<TDictionnaire> m_oDico;
    std::unique_ptr<Trace> m_oTrace;
    std::unique_ptr<Tree> m_oRootTree;
};
