#pragma once
// The action engine: loads the root tree, then makes one step per clock tick over the card
// list: it reacts to the answered cards, which may move the current cell, then builds the
// requests of the current cell.
//
// The engine owns what LoadTree made (the diagnosis context, the dictionary, the TRACE.TXT
// writer and the trees); a second LoadTree frees the first one's, the destructor frees them all.
// An engine made on a copy of another engine's context owns nothing.
#include "base/TEOutput.h"
#include "engine/TreeManager.h"

#include <string>

class List_IdCard;

class MoteurSGML : public TreeManager, public TEOutput {
public:
    explicit MoteurSGML(int p_iFlag = 0);
    MoteurSGML(const MContexte& p_Contexte, int p_iFlag);
    ~MoteurSGML() override;
    MoteurSGML(const MoteurSGML&) = delete;
    MoteurSGML& operator=(const MoteurSGML&) = delete;

    // Loads the root tree of that logical name: 1 (the current cell may be null when no cell
    // applies), -1 when an object cannot be made or the tree cannot be opened or read.
    int LoadTree(const std::string& p_sName);
    // One engine step: 1 done, 0 interrupted (content unreadable, a reaction or the builder
    // failed, or the program is quitting), -1 engine not ready.
    int OneRun(List_IdCard* p_pList);

private:
    void FreeObjects();

    bool m_bOwner = true;
};
