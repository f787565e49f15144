// The engine context, its moves through the trees, and the helpers of the builders and reactions.
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {

int AppendCard(List_IdCard* p_pList, GivenParam* p_pRequest, int p_iAddressee) {
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = p_iAddressee;
    card->request = p_pRequest;
    if (!p_pList || !p_pList->Add(card)) {
        delete card;
        return 0;
    }
    return 1;
}

ListString WithDefaultText(const ListString& p_Lines) {
    const std::string phrase = GetDicoPhrase(78759);
    ListString out;
    if (p_Lines.IsEmpty()) {
        out.Add(phrase);
        return out;
    }
    for (int i = 0; i < p_Lines.GetItemsInContainer(); ++i) {
        const std::string line = p_Lines[i] ? *p_Lines[i] : std::string();
        out.Add(i == 0 && line.empty() ? phrase : line);
    }
    return out;
}

void DebugText(const std::string& p_sText) { DebugStream::acqFlux("engine") << p_sText << "\n"; }

std::string JoinLines(const ListString& p_Lines) {
    std::string joined;
    for (int i = 0; i < p_Lines.GetItemsInContainer(); ++i) {
        if (i > 0) joined += "_";
        if (p_Lines[i]) joined += *p_Lines[i];
    }
    return joined;
}

int ToInt(const std::string& p_sText) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(p_sText.c_str(), &end, 10);
    if (end == p_sText.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

TreeCell* History::Next() {
    if (m_bLooped || !m_pAhead) return nullptr;
    m_pAhead = m_pAhead->Previous_Cell;
    if (!m_pAhead) return nullptr;
    if (++m_nSteps % 2 == 0) m_pBehind = m_pBehind->Previous_Cell;
    m_bLooped = m_pAhead == m_pBehind;
    return m_pAhead;
}

} // namespace engine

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
