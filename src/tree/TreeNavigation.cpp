// Moving through the trees: forward along the destinations written in the cells' opening tags,
// into linked trees and called sub-trees, out of them at a result cell, and back along the
// diagnosis history.
//
// Destinations read from a cell's opening tag:
//   destl, destc           the next cell (FIRST, ACT and empty cells; the return point of a
//                          SOUS ARBRE cell)
//   destouil, destouic     the next cell after the answer YES (TEST)
//   destnonl, destnonc     the next cell after the answer NO (TEST)
//   numfich (or nomfich)   the tree a LIEN cell links to or a SOUS ARBRE cell calls
//
// A history that comes back on itself (a tree whose destinations loop) is walked once: the
// history tests stop when they meet a cell again, and a back step leaves the cell it steps out of
// without a previous cell, so back walks always end.
#include "tree/Tree.h"

#include "base/ComLink.h"
#include "base/StringTripperParams.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "runtime/text.h"
#include "tree/ApplicLoader.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Trace.h"

#include <memory>
#include <string>

namespace {
// The deepest nesting of sub-tree calls: far beyond any real tree, it stops a tree that calls
// itself before it takes the memory of the machine.
constexpr int kMaxCallDepth = 256;

void DebugLine(const char* text) { DebugStream::acqFlux("../Src/Moteur/WCELL") << text << "\n"; }

// The opening tag line of the cell (null for an empty block).
const char* OpeningLine(const TreeCell& cell) { return cell.Cell_Text->GetLine(0); }

int KindOf(const TreeCell& cell) { return cell.Owner_Tree ? cell.Owner_Tree->Kind : 0; }

using PreviousCells = PreviousCellsOf<const TreeCell>;

// A cell the engine passes through without the user seeing it: the back step goes on past it.
bool IsPassThrough(const TreeCell& cell) {
    if (cell.Type_Of_Cell == PrimitivCell::CteTypeLIEN || cell.Type_Of_Cell == PrimitivCell::CteTypeSARBRE ||
        cell.Empty_Cell)
        return true;
    const TCellContent* c = cell.Content.get();
    if (!c) return false;
    return c->m_bTrace || c->m_bMemoris || c->m_bImprim || c->m_bLangue || c->m_bDesactiv || c->AjoutContexte.charge ||
           static_cast<const Lance&>(*c).Flag == 1;
}

// The screen-forms library's context forgets the ECU and engine types.
void ForgetCalculator() {
    CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    context->SetCalculatorType("");
    context->SetMotorType("");
}

// Undoes what the cell's content pushed onto the context, by the first part of it that is set.
void UndoContent(TreeCell& cell, Contexte* x) {
    TCellContent& c = *cell.Content;
    Ajout_Contexte& ajout = c.AjoutContexte;
    Exec& exec = c.ExecDatas;
    if (ajout.liste_min) {
        if (x) x->PopMinDescrs();
    } else if (exec.LectureZi || exec.ZiPushed) {
        if (x) x->PopZiDescrs();
        ForgetCalculator();
    } else if (ajout.saisie) {
        if (x) x->PopCommercialNum();
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        context->SetVIN("");
        context->SetKM("");
    } else if (ajout.liste_type) {
        if (x) x->PopCommercialType();
    } else if (ajout.charge || ajout.decharge) {
        if (x) x->PopChargeDescrs();
        if (x && ajout.charge && ajout.decharge) x->PopChargeDescrs();
    } else if (exec.LectureZiFlash) {
        if (x) x->PopFlashDescrs();
    } else if (exec.TestGlobal) {
        if (exec.TestGlobal->zi_pushed) {
            if (x) x->PopZiDescrs();
            ForgetCalculator();
            exec.TestGlobal->zi_pushed = 0;
        }
        if (x && exec.TestGlobal->fonction) x->PopFonction();
    } else if (exec.Identification) {
        FacadeClientHistoric history;
        history.Pop(4);
        if (x) x->PopIdentification();
    } else if (exec.IsTelecodageAuto) {
        if (x) x->PopTlcdgResult();
    } else if (exec.IsTchgtCalcDistance) {
        if (x) x->PopTlchgtResult();
    } else if (cell.Type_Of_Cell == PrimitivCell::CteTypeSARBRE) {
        if (x) x->PopGosub();
    } else if (exec.LectureDefauts) {
        if (x) x->SetCodeDefaut("00Z");
    }
}

// A walk of a result cell back along the history, one back step at a time. The caller's slot
// goes along: a step may unload the tree of the cell the walk started from.
class BackWalk {
public:
    BackWalk(TreeCell*& slot, Contexte* x) : m_rpSlot(slot), m_pContexte(x) {}

    // The cell reached by a back step from `cell`; null when the walk ends there: Failed() when
    // the cell has no owner tree (the operation gives none), else the history goes no further.
    TreeCell* Step(TreeCell* cell, int oneStep) {
        Tree* tree = cell->Owner_Tree;
        if (!tree) {
            m_bFailed = true;
            return nullptr;
        }
        if (!cell->Previous_Cell) {
            Tree::RetourArriere = 1;
            return nullptr;
        }
        TreeCell* slot = cell;
        TreeCell* reached = tree->FormerCell(slot, m_pContexte, oneStep);
        Tree::RetourArriere = 1;
        m_rpSlot = reached;
        return reached;
    }
    bool Failed() const { return m_bFailed; }
    // What the operation gives when the walk ended on `cell` without reaching its goal.
    TreeCell* End(TreeCell* cell) const { return m_bFailed ? nullptr : cell; }

private:
    TreeCell*& m_rpSlot;
    Contexte* m_pContexte;
    bool m_bFailed = false;
};

// Back from a called sub-tree to the cell that called it, then on to the first applicable cell
// of its return box.
TreeCell* ReturnFromGosub(TreeCell*& slot, TreeCell* cell, Contexte* x) {
    const int mark = x ? x->GetGosubMark() : 0;
    BackWalk walk(slot, x);
    TreeCell* w = cell;
    while (!w->Gosub_Return) {
        TreeCell* reached = walk.Step(w, 1);
        if (!reached) return walk.End(w);
        w = reached;
    }
    slot = w;
    TreeCell* next = w->Gosub_Return->SelectCell(x);
    if (x) x->RestoreGosubMark(mark);
    if (next) {
        w->Gosub_Return = nullptr;
        next->Previous_Cell = w;
        if (w->Owner_Tree) w->Owner_Tree->Write("Gosub action done sucessfully.");
        Tree::RetourArriere = 0;
        return next;
    }
    if (w->Owner_Tree) w->Owner_Tree->Write("Gosub action break.");
    return w;
}

// Back to the nearest menu cell of the history.
TreeCell* ReturnToMenu(TreeCell*& slot, TreeCell* cell, Contexte* x) {
    cell->Owner_Tree->Write("Call back to menu tryed");
    BackWalk walk(slot, x);
    TreeCell* w = cell;
    while (!w->Menu_Cell) {
        TreeCell* reached = walk.Step(w, 0);
        if (!reached) return walk.End(w);
        w = reached;
    }
    return w;
}
} // namespace

// ---------------------------------------------------------------- choosing a cell

TreeCell* Boxe::SelectCell(Contexte* p_pContexte) {
    ApplicEvaluator evaluator;
    for (int i = 0; i < Cells.GetItemsInContainer(); ++i)
        if (evaluator.Evaluate(Cells[i]->Appl_Text.get(), p_pContexte) >= 1) return Cells[i];
    return nullptr;
}

Boxe* Tree::DestinationBoxe(const CellPosition* p_pDestination) const {
    if (!p_pDestination || (p_pDestination->column == -1 && p_pDestination->line == -1)) return nullptr;
    const int index = FindBoxe(p_pDestination);
    return index >= 0 ? Boxes[index] : nullptr;
}

// ---------------------------------------------------------------- the history tests

int TreeCell::HasPendingGosub() const {
    const int kind = KindOf(*this);
    PreviousCells history(this);
    while (const TreeCell* previous = history.Next()) {
        if ((kind == 5 || kind == 6) && KindOf(*previous) != kind) return 0;
        if (previous->Gosub_Return) return 1;
        if (previous->Menu_Cell) return 0;
    }
    return 0;
}

int TreeCell::HasPreviousMenu() const {
    const int kind = KindOf(*this);
    PreviousCells history(this);
    while (const TreeCell* previous = history.Next()) {
        if ((kind == 5 || kind == 6 || kind == 7) && KindOf(*previous) != kind) return 0;
        if (previous->Menu_Cell) return 1;
        if (previous->Gosub_Return) return 0;
    }
    return 0;
}

// ---------------------------------------------------------------- forward

TreeCell* Tree::NextCell(TreeCell*& p_rpCell, Contexte* p_pContexte, const std::string& p_sReponse) {
    RetourArriere = 0;
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    const std::string& type = cell->Type_Of_Cell;
    TreeCell* next = nullptr;
    if (cell->Empty_Cell) {
        next = FollowDestination(p_rpCell, p_pContexte);
    } else if (type == PrimitivCell::CteTypeSARBRE) {
        next = CallSubTree(p_rpCell, p_pContexte);
    } else if (type == PrimitivCell::CteTypeFIRST) {
        next = FollowDestination(p_rpCell, p_pContexte);
    } else if (type == PrimitivCell::CteTypeLIEN) {
        next = FollowLink(p_rpCell, p_pContexte);
    } else if (type == PrimitivCell::CteTypeACT) {
        DebugLine("Tree::NextCell ==> CteTypeACT");
        next = FollowDestination(p_rpCell, p_pContexte);
    } else if (type == PrimitivCell::CteTypeTEST) {
        DebugLine("Tree::NextCell ==> CteTypeTEST");
        next = FollowAnswer(p_rpCell, p_pContexte, p_sReponse);
    } else if (type == PrimitivCell::CteTypeRES) {
        // The return may unload this tree: nothing below uses it.
        next = ReturnFromCell(p_rpCell, p_pContexte);
    }
    return FollowThrough(next, p_pContexte);
}

TreeCell* Tree::NextCellReturn(TreeCell*& p_rpCell, Contexte* p_pContexte) {
    RetourArriere = 0;
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    TreeCell* next =
        cell->Empty_Cell ? FollowDestination(p_rpCell, p_pContexte) : ReturnFromCell(p_rpCell, p_pContexte);
    return FollowThrough(next, p_pContexte);
}

std::vector<TreeCell*> Tree::NextCellsOf(const TreeCell& p_Cell, Contexte* p_pContexte) const {
    std::vector<TreeCell*> cells;
    if (!p_Cell.Cell_Text) return cells;
    const std::string& type = p_Cell.Type_Of_Cell;
    const Tree* own = p_Cell.Owner_Tree ? p_Cell.Owner_Tree : this;
    auto add = [&](CellPosition* destination) {
        const std::unique_ptr<CellPosition> kept(destination);
        Boxe* boxe = own->DestinationBoxe(kept.get());
        TreeCell* next = boxe ? boxe->SelectCell(p_pContexte) : nullptr;
        if (next && next->Type_Of_Cell != PrimitivCell::CteTypeLIEN && next->Type_Of_Cell != PrimitivCell::CteTypeSARBRE)
            cells.push_back(next);
    };
    if (type == PrimitivCell::CteTypeTEST && !p_Cell.Empty_Cell) {
        add(pStringTripperParams->GetDestinationOuiNon(OpeningLine(p_Cell), StringYES));
        add(pStringTripperParams->GetDestinationOuiNon(OpeningLine(p_Cell), StringNO));
    } else if (p_Cell.Empty_Cell || type == PrimitivCell::CteTypeFIRST || type == PrimitivCell::CteTypeACT) {
        add(pStringTripperParams->GetDestination(OpeningLine(p_Cell)));
    }
    return cells;
}

TreeCell* Tree::FollowThrough(TreeCell* p_pCell, Contexte* p_pContexte) {
    TreeCell* cell = p_pCell;
    while (cell) {
        Tree* owner = cell->Owner_Tree;
        const bool link = cell->Type_Of_Cell == PrimitivCell::CteTypeLIEN;
        if (!link && cell->Type_Of_Cell != PrimitivCell::CteTypeSARBRE) break;
        if (!owner) return nullptr;
        TreeCell* slot = cell;
        cell = link ? owner->FollowLink(slot, p_pContexte) : owner->CallSubTree(slot, p_pContexte);
    }
    return cell;
}

TreeCell* Tree::GotoCell(int p_iColumn, int p_iLine, TreeCell*& p_rpCell, Contexte* p_pContexte) {
    DebugLine("Tree::GotoCell");
    RetourArriere = 0;
    if (p_rpCell) p_rpCell->Change = Type_Of_Change::CteNEXT;
    if (p_iColumn == -1 || p_iLine == -1) return nullptr;
    const CellPosition position(p_iLine, p_iColumn);
    const int index = FindBoxe(&position);
    if (index < 0) return nullptr;
    TreeCell* cell = Boxes[index]->SelectCell(p_pContexte);
    if (!cell) return nullptr;
    cell->Previous_Cell = p_rpCell;
    TreeCell* slot = cell;
    if (cell->Type_Of_Cell == PrimitivCell::CteTypeLIEN) {
        DebugLine("Tree::GotoCell ==> ArrowCell->Type_Of_Cell== PrimitivCell::CteTypeLIEN");
        cell = FollowLink(slot, p_pContexte);
    } else if (cell->Type_Of_Cell == PrimitivCell::CteTypeSARBRE) {
        DebugLine("Tree::GotoCell ==> ArrowCell->Type_Of_Cell== PrimitivCell::CteTypeSARBRE");
        cell = CallSubTree(slot, p_pContexte);
    }
    DebugLine(cell ? "Tree::GotoCell ==> OK" : "Tree::GotoCell ==> NOK");
    return cell;
}

// ---------------------------------------------------------------- the cell handlers

TreeCell* Tree::FollowDestination(TreeCell*& p_rpCell, Contexte* p_pContexte) {
    RetourArriere = 0;
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    cell->Change = Type_Of_Change::CteNEXT;
    const Tree* own = cell->Owner_Tree ? cell->Owner_Tree : this;
    const std::unique_ptr<CellPosition> destination(pStringTripperParams->GetDestination(OpeningLine(*cell)));
    Boxe* boxe = own->DestinationBoxe(destination.get());
    TreeCell* next = boxe ? boxe->SelectCell(p_pContexte) : nullptr;
    if (next) next->Previous_Cell = cell;
    return next;
}

TreeCell* Tree::FollowAnswer(TreeCell*& p_rpCell, Contexte* p_pContexte, const std::string& p_sReponse) {
    RetourArriere = 0;
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    if (rt::Equal(p_sReponse, StringYES))
        cell->Change = Type_Of_Change::CteYES;
    else if (rt::Equal(p_sReponse, StringNO))
        cell->Change = Type_Of_Change::CteNO;
    const Tree* own = cell->Owner_Tree ? cell->Owner_Tree : this;
    const std::unique_ptr<CellPosition> destination(
        pStringTripperParams->GetDestinationOuiNon(OpeningLine(*cell), p_sReponse));
    Boxe* boxe = own->DestinationBoxe(destination.get());
    TreeCell* next = boxe ? boxe->SelectCell(p_pContexte) : nullptr;
    if (next) next->Previous_Cell = cell;
    return next;
}

TreeCell* Tree::FollowLink(TreeCell*& p_rpCell, Contexte* p_pContexte) {
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    const int cd = Kind == 6 || Kind == 7 ? 1 : 0;
    RetourArriere = 0;
    cell->Change = Type_Of_Change::CteLINK;
    cell->Sub_Tree.reset();
    std::string name;
    pStringTripperParams->GetFileName(OpeningLine(*cell), name);
    Trace trace("TRACE.TXT");
    TreeCell* next = LoadLinkedTree(name, cell, p_pContexte, cd);
    if (next) {
        trace.AddLigne("$TECH$$FCT$$FET$$TL$" + name);
        trace.AddLigne("");
    }
    return next;
}

TreeCell* Tree::LoadLinkedTree(const std::string& p_sName, TreeCell* p_pCell, Contexte* p_pContexte, int p_iCD) {
    if (!p_pCell) return nullptr;
    std::unique_ptr<Tree> tree(BuildTree(p_sName, p_iCD));
    if (!tree) return nullptr;
    tree->AttachContexte(p_pContexte);
    tree->Kind = Kind;
    tree->m_iCallDepth = (p_pCell->Owner_Tree ? p_pCell->Owner_Tree : this)->m_iCallDepth;
    TreeCell* first = tree->SearchFirstCell(p_pContexte);
    if (first) {
        p_pCell->First_Cell = 1;
        first->First_Cell = 1;
        first->Previous_Cell = p_pCell;
    }
    p_pCell->Sub_Tree = std::move(tree);
    return first;
}

TreeCell* Tree::CallSubTree(TreeCell*& p_rpCell, Contexte* p_pContexte) {
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    const int cd = Kind == 6 || Kind == 7 ? 1 : 0;
    RetourArriere = 0;
    cell->Change = Type_Of_Change::CteGOSUB;
    // A call that is not under way has no return point: the mark is set again once the
    // sub-tree is entered, and stays clear on every failure.
    cell->Sub_Tree.reset();
    cell->Gosub_Return = nullptr;
    std::string name;
    pStringTripperParams->GetFileName(OpeningLine(*cell), name);
    const Tree* own = cell->Owner_Tree ? cell->Owner_Tree : this;
    const std::unique_ptr<CellPosition> destination(pStringTripperParams->GetDestination(OpeningLine(*cell)));
    Boxe* back = own->DestinationBoxe(destination.get());
    if (!back) return nullptr;
    if (own->m_iCallDepth >= kMaxCallDepth) {
        DebugStream::acqFlux("../Src/Moteur/WCELL") << "Tree::CallSubTree ==> " << name << " : plus de "
                                                    << kMaxCallDepth << " sous-arbres imbriqués, appel refusé\n";
        Write("Fail to create new tree. ");
        return nullptr;
    }
    std::unique_ptr<Tree> tree(BuildTree(name, cd));
    Write("Gosub to be done.");
    if (!tree) {
        Write("Fail to create new tree. ");
        return nullptr;
    }
    Trace trace("TRACE.TXT");
    trace.AddLigne("$TECH$$FCT$$FET$$TL$" + name);
    trace.AddLigne("");
    tree->Kind = Kind;
    tree->m_iCallDepth = own->m_iCallDepth + 1;
    TreeCell* first = tree->SearchFirstCell(p_pContexte);
    if (!first) return nullptr;
    cell->Gosub_Return = back;
    cell->First_Cell = 1;
    first->First_Cell = 1;
    first->Previous_Cell = cell;
    cell->Sub_Tree = std::move(tree);
    return first;
}

TreeCell* Tree::ReturnFromCell(TreeCell*& p_rpCell, Contexte* p_pContexte) {
    RetourArriere = 0;
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    cell->Change = Type_Of_Change::CteNEXT;
    if (!cell->Owner_Tree) return nullptr;
    // The walks below may unload this tree: from here on only the walked cells are used.
    const int kind = cell->Owner_Tree->Kind;
    if (kind == 2 || kind == 5 || kind == 6 || kind == 7) {
        if (cell->HasPendingGosub()) return ReturnFromGosub(p_rpCell, cell, p_pContexte);
        if (cell->HasPreviousMenu()) return ReturnToMenu(p_rpCell, cell, p_pContexte);
        if (kind == 2) return nullptr;
        BackWalk walk(p_rpCell, p_pContexte);
        TreeCell* w = cell;
        while (w->Owner_Tree && w->Owner_Tree->Kind == kind) {
            TreeCell* reached = walk.Step(w, 0);
            if (!reached) return walk.End(w);
            w = reached;
        }
        return w->Owner_Tree ? w : nullptr;
    }
    if (kind == 1) {
        BackWalk walk(p_rpCell, p_pContexte);
        TreeCell* w = cell;
        while (true) {
            if (!w->Owner_Tree) return nullptr;
            const int k = w->Owner_Tree->Kind;
            if (k == 2 || k == 5 || k == 6 || w->Return_Mark) {
                w->Return_Mark = 0;
                return w;
            }
            TreeCell* reached = walk.Step(w, 0);
            if (!reached) return walk.End(w);
            w = reached;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- back

TreeCell* Tree::FormerCell(TreeCell*& p_rpCell, Contexte* p_pContexte, int p_iOneStep) {
    TreeCell* cell = p_rpCell;
    if (!cell) return nullptr;
    // The error output of the step: this tree first, then the tree of each cell passed through.
    // A tree is never written to once unloaded.
    Tree* output = this;
    while (true) {
        TreeCell* previous = cell->Previous_Cell;
        if (!previous) {
            RetourArriere = 1;
            return cell;
        }
        if (cell->Type_Of_Cell == PrimitivCell::CteTypeMULTI && !cell->Menu_Cell && RetourArriere == 1) {
            FacadeClientHistoric history;
            history.Pop(1);
            if (ComLink* link = ComLink::Get()) link->ChangerEtatSessionVCI(history.isSessionFlagUp());
            if (p_pContexte) p_pContexte->SetEtatRecoV4(0);
        }
        cell->Change = Type_Of_Change::CteUNDEFINED;
        // The cell leaves the history.
        cell->Previous_Cell = nullptr;
        if (cell->Content) {
            UndoContent(*cell, p_pContexte);
            cell->Content.reset();
        }
        if (cell->Sub_Tree) {
            output->Write("delete tree from former cell method.");
            output->Write("Delete tree. ");
            cell->Sub_Tree.reset();
        }
        if (previous->Sub_Tree) {
            // Stepping back out of a linked tree or called sub-tree unloads it, and with it the
            // cell left (and perhaps this tree): the slot moves to the cell that loaded it.
            output->Write("delete tree from former cell method.");
            output->Write("Delete tree. ");
            p_rpCell = previous;
            previous->Sub_Tree.reset();
        }
        if (p_iOneStep == 1) return previous;
        if (!IsPassThrough(*previous) || !previous->Owner_Tree) {
            RetourArriere = 1;
            return previous;
        }
        if (previous->Content && previous->Content->m_bDesactiv) {
            previous->Content->FinDesactiv();
            Trace::Reactiver();
        }
        cell = previous;
        output = previous->Owner_Tree;
    }
}
