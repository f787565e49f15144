// The common cell actions: the tree-title card, the answer of the last question, and the loading
// of trees (a menu tree that replaces the stack, a tree file stacked on the current cell).
#include "base/File_Sgml.h"
#include "cards/ScreenRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <memory>
#include <new>
#include <string_view>

namespace {
// The answer given at the question cell as the screens show it.
std::string AnswerForDisplay(const std::string& answer) {
    if (answer == Type_Of_Change::CteYES) return rt::Upper(GetDicoPhrase(Key::PHRASE_YES));
    if (answer == Type_Of_Change::CteNO) return rt::Upper(GetDicoPhrase(Key::PHRASE_NO));
    return answer;
}

// "menu" followed by "00", "01" or "02", without regard to case.
bool IsMenuTreeName(std::string_view name) {
    if (name.size() < 6 || !rt::StartsWithNoCase(name, "menu")) return false;
    const std::string_view level = name.substr(4, 2);
    return level == "00" || level == "01" || level == "02";
}

// A cell of the history that is no question: the walk for the last answer passes it.
bool PassedByAnswerWalk(const TreeCell& cell) {
    const TCellContent* c = cell.Content.get();
    if (!c) return false;
    return cell.Type_Of_Cell == PrimitivCell::CteTypeSARBRE || cell.Type_Of_Cell == PrimitivCell::CteTypeLIEN ||
           cell.Empty_Cell || c->AjoutContexte.charge || static_cast<const Lance&>(*c).Flag == 1 || c->m_bTrace ||
           c->m_bMemoris || c->m_bImprim || c->m_bLangue;
}
} // namespace

Action_Do::Action_Do(int) : MContexte(0) {}

Action_Do::~Action_Do() = default;

int Action_Do::PushTitleCard(List_IdCard* p_pList, const ListString& p_Titles) {
    if (!Current_Cell) return -1;
    auto* request = new ParamTitleTree;
    request->title_lines = p_Titles;
    m_ShownTitles = p_Titles;
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_Do::GetPreviousAnswer(std::string& p_sType, std::string& p_sAnswer) {
    if (!Current_Cell) return 0;
    engine::History history(Current_Cell);
    while (TreeCell* cell = history.Next()) {
        if (PassedByAnswerWalk(*cell)) continue;
        if (cell->Content && cell->Content->m_bDesactiv) {
            // Passing a cell that switched TRACE.TXT off switches it on again.
            cell->Content->FinDesactiv();
            Trace::Reactiver();
            continue;
        }
        p_sType = cell->Type_Of_Cell;
        p_sAnswer = AnswerForDisplay(cell->Change);
        return 1;
    }
    return 0;
}

int Action_Do::IsMenuCell(const std::string& p_sTreeName, const TreeCell* p_pCell) {
    if (!Current_Cell || Tree::RetourArriere) return 0;
    TreeCell* previous = Current_Cell->Previous_Cell;
    if (!previous) return 0;
    if (!IsMenuTreeName(p_sTreeName)) return 0;
    if (p_pCell && p_pCell->Owner_Tree == previous->Owner_Tree) return 0;
    // The first cell of the root tree (the end of the history) is not compared.
    engine::History history(Current_Cell);
    for (TreeCell* w = history.Next(); w; w = history.Next())
        if (w->Previous_Cell && w->Owner_Tree && rt::EqualNoCase(w->Owner_Tree->Name, p_sTreeName)) return 1;
    return 0;
}

void Action_Do::ReplaceTreeStack(TreeCell* p_pFirst) {
    // Each back step undoes what its cell pushed on the context and unloads the trees it leaves.
    while (Current_Cell && Current_Cell->Previous_Cell && Current_Cell->Owner_Tree) {
        TreeCell* previous = Current_Cell->Owner_Tree->FormerCell(Current_Cell, Context, 0);
        if (!previous || previous == Current_Cell) break;
        Current_Cell = previous;
    }
    Current_Cell = nullptr;
    if (!p_pFirst || p_pFirst->Owner_Tree != Root_Tree) delete Root_Tree;
    Root_Tree = p_pFirst ? p_pFirst->Owner_Tree : nullptr;
    if (p_pFirst) p_pFirst->Previous_Cell = nullptr;
    Current_Cell = p_pFirst;
}

void Action_Do::LoadSubTree(const std::string& p_sName, int p_iOpenFlag) {
    ENGINE_SCOPE("Action_Do::LoadSubTree");
    if (!Current_Cell || !Current_Cell->Owner_Tree) {
        engine::DebugText("RefTree");
        return;
    }
    // The name may be a text of a tree that the load below unloads.
    const std::string name = p_sName;
    std::unique_ptr<Tree> tree(Current_Cell->Owner_Tree->BuildTree(name, p_iOpenFlag));
    if (!tree) return;
    TraceLine("$TECH$$FCT$$FET$$TL$" + name);
    tree->Kind = 2;
    tree->Titles = ListString();
    TreeCell* first = tree->SearchFirstCell(Context);
    if (!first) {
        // Unwinding would leave no current cell: the stack stays as it is.
        engine::DebugText("LoadSubTree: no first cell in " + name);
        return;
    }
    Last_Tree_Name = name;
    tree.release();
    ReplaceTreeStack(first);
}

int Action_Do::LoadTreeFile(const std::string& p_sName, int p_iKind) {
    ENGINE_SCOPE("Action_Do::LoadTreeFile");
    const std::string name = p_sName;
    const int cd = p_iKind == 6 || p_iKind == 7 ? 1 : 0;
    DebugStream::acqFlux("engine").Format("LoadTreeFile %s kind %d CD %d\n", name.c_str(), p_iKind, cd);
    File_Sgml file;
    if (!file.Open(name, cd) || file.fail()) return -1;
    TraceLine("$TECH$$FCT$$FET$$TL$" + name);
    Last_Tree_Name = name;
    std::unique_ptr<Tree> tree(new (std::nothrow) Tree);
    if (!tree) return -1;
    tree->Kind = p_iKind;
    if (Current_Cell && Current_Cell->Owner_Tree) tree->Titles = Current_Cell->Owner_Tree->Titles;
    if (LoadSgmlTree(nullptr, &file, tree.get()) < 1) return -1;
    if (!Current_Cell) return -1;
    Current_Cell->Sub_Tree = std::move(tree);
    if (!Context) return 1;
    TreeCell* first = Current_Cell->Sub_Tree->SearchFirstCell(Context);
    if (!first) return -1;
    first->First_Cell = 1;
    Current_Cell->First_Cell = 1;
    first->Previous_Cell = Current_Cell;
    Current_Cell = first;
    return 1;
}

int Action_Do::MenuReturnCheck(List_IdCard* p_pList, int p_iOpenFlag) {
    if (!Current_Cell || !Current_Cell->Owner_Tree) return 0;
    const std::string name = Current_Cell->Owner_Tree->Name;
    if (IsMenuCell(name, Current_Cell) != 1) return 0;
    PushTitleCard(p_pList, ListString());
    LoadSubTree(name, p_iOpenFlag);
    return 1;
}

int Action_Do::MenuLevelFlag() const {
    if (!Current_Cell || !Current_Cell->Owner_Tree) return 0;
    const int kind = Current_Cell->Owner_Tree->Kind;
    return kind == 6 || kind == 7 ? 1 : 0;
}

void Action_Do::CopyPreviousTitles() {
    if (!Current_Cell || !Current_Cell->Owner_Tree) return;
    const TreeCell* previous = Current_Cell->Previous_Cell;
    if (!previous || !previous->Owner_Tree || previous->Owner_Tree == Current_Cell->Owner_Tree) return;
    Current_Cell->Owner_Tree->Titles = previous->Owner_Tree->Titles;
}

void Action_Do::KeepTitlesOfOpenedTree(List_IdCard* p_pList, int p_iKey) {
    if (p_iKey != Key::_F5) {
        CopyPreviousTitles();
        return;
    }
    if (Current_Cell && Current_Cell->Owner_Tree) Current_Cell->Owner_Tree->Titles = ListString();
    PushTitleCard(p_pList, ListString());
}

int Action_Do::ReadCurrentContent() {
    if (!Current_Cell) return -1;
    if (Current_Cell->Content) return 1;
    const int read =
        Current_Cell->LoadContent(Context, &Dico, Current_Cell->Type_Of_Cell == PrimitivCell::CteTypeRES ? 1 : 0);
    // A half-read content is never built on: the cell stays without one and the next step reads
    // it again.
    if (read < 1) Current_Cell->Content.reset();
    return read;
}
