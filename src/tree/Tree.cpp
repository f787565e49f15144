/*
 * Builds, indexes and tears down a diagnostic tree, and reads the content of its cells on demand.
 * The loader hands cells to AddCell, which groups them in boxes by position with the help of a
 * remembered index of the last box at each place. Operations that change the box list in another
 * way drop that index, and the next AddCell rebuilds it. A cell's text lines stay raw until
 * LoadContent runs a reader over them; RefreshText later replaces the text alone when the
 * dictionary has changed. Boxes own their cells, and cells own the trees they loaded, so
 * destruction must unwind that nesting with care.
 */
#include "tree/Tree.h"

#include "cards/cLectureDefauts.h"
#include "phrases/phrases.h"
#include "runtime/display.h"
#include "tree/CellContent.h"
#include "tree/ExecTextualMethods.h"

#include <iostream>
#include <memory>
#include <vector>

// One flag shared by all trees, not a state of each tree.
int Tree::RetourArriere = 0;

// The header gives a new cell its type as a literal, so a cell built during static initialisation
// does not depend on these strings being constructed yet.
const std::string PrimitivCell::CteTypeNOTYPE = "NOTYPE";
const std::string PrimitivCell::CteTypeTITRE = "TITRE ARBRE";
const std::string PrimitivCell::CteTypeSARBRE = "SOUS ARBRE";
const std::string PrimitivCell::CteTypeFIRST = "FIRST";
const std::string PrimitivCell::CteTypeLIEN = "LIEN";
const std::string PrimitivCell::CteTypeMULTI = "MULTI";
const std::string PrimitivCell::CteTypeACT = "ACT";
const std::string PrimitivCell::CteTypeTEST = "TEST";
const std::string PrimitivCell::CteTypeRES = "RES";

const std::string Type_Of_Change::CteYES = "YES";
const std::string Type_Of_Change::CteNO = "NO";
const std::string Type_Of_Change::CteNEXT = "NEXT";
const std::string Type_Of_Change::CteSELECTED = "SELECTED";
const std::string Type_Of_Change::CteLINK = "LINK";
const std::string Type_Of_Change::CteGOSUB = "GOSUB";
const std::string Type_Of_Change::CteUNDEFINED = "UNDEFINED";

namespace {
// Shares the source's lines into the block held by `slot`, made when absent.
int ShareInto(std::unique_ptr<SGMLTextMultiLine>& slot, const SGMLTextMultiLine* source) {
    // Without a source the slot is left as it was, so an absent block stays absent.
    if (!source) return 0;
    if (!slot) slot = std::make_unique<SGMLTextMultiLine>();
    slot->Copy(*source);
    return 1;
}

void PrintBlock(std::ostream& os, const char* label, const SGMLTextMultiLine* block) {
    os << label << "\n";
    if (block) block->Print(&os);
}

// Appends the lines of `cell` from the first line beginning `open` through the first later
// line beginning `close`, then prints the block.
void Extract(const TreeCell& cell, const char* open, const char* close, SGMLTextMultiLine& out) {
    if (cell.Type_Of_Cell != PrimitivCell::CteTypeTITRE) return;
    const SGMLTextMultiLine& text = *cell.Cell_Text;
    int first = -1;
    for (int i = 0; i < text.GetNbLines() && first < 0; ++i)
        if (text.LineStartsWith(i, open)) first = i;
    if (first < 0) return;
    for (int i = first; i < text.GetNbLines(); ++i) {
        out.AddLine(__FILE__, __LINE__, text.GetLine(i));
        if (i > first && text.LineStartsWith(i, close)) break;
    }
    out.Print(&std::cout);
}
} // namespace

// ---------------------------------------------------------------- the tree

TreeTextualData::~TreeTextualData() = default;

int TreeTextualData::SetApplText(const SGMLTextMultiLine* p_pBlock) { return ShareInto(Appl_Text, p_pBlock); }
int TreeTextualData::SetTarbText(const SGMLTextMultiLine* p_pBlock) { return ShareInto(Tarb_Text, p_pBlock); }
int TreeTextualData::SetFonctText(const SGMLTextMultiLine* p_pBlock) { return ShareInto(Fonct_Text, p_pBlock); }

BasicTree::~BasicTree() = default;

namespace {
// Moves the trees that the cells of `tree` loaded into `pending`.
void TakeSubTrees(Tree& tree, std::vector<std::unique_ptr<Tree>>& pending) {
    // Moving the pointer out leaves Sub_Tree null, so destroying the cell later does not start on
    // a nested tree.
    for (int b = 0; b < tree.Boxes.GetItemsInContainer(); ++b) {
        Boxe& boxe = *tree.Boxes[b];
        for (int c = 0; c < boxe.Cells.GetItemsInContainer(); ++c)
            if (boxe.Cells[c]->Sub_Tree) pending.push_back(std::move(boxe.Cells[c]->Sub_Tree));
    }
}
} // namespace

// The nested trees are taken out of their cells and destroyed one after the other, each once its
// own nested trees are out: a chain of sub-trees thousands deep costs no stack. The boxes go
// before the buffer their cells borrow from (the members die before the bases).
Tree::~Tree() {
    std::vector<std::unique_ptr<Tree>> pending;
    TakeSubTrees(*this, pending);
    while (!pending.empty()) {
        // Taken out of the vector before TakeSubTrees appends to it, since appending may move the
        // vector's storage. For a chain A, B, C: destroying A queues B; B is popped, C is queued
        // and B dies without a sub-tree; then C follows.
        const std::unique_ptr<Tree> tree = std::move(pending.back());
        pending.pop_back();
        TakeSubTrees(*tree, pending);
    }
    Boxes.Flush();
}

// Searches from the end because AddBoxe can leave an older, emptied box at the same position; the
// latest one must win.
int Tree::FindBoxe(const CellPosition* p_pPosition) const {
    if (!p_pPosition) return -1;
    for (int i = Boxes.GetItemsInContainer() - 1; i >= 0; --i)
        if (Boxes[i]->Position == *p_pPosition) return i;
    return -1;
}

namespace {
int64_t PositionKey(const CellPosition& p_Position) {
    return (static_cast<int64_t>(p_Position.column) << 32) ^ static_cast<uint32_t>(p_Position.line);
}
} // namespace

// Answers as FindBoxe does but without a scan for each added cell. The index counts as current
// when the length, the last box's address and that box's position all match what was recorded.
int Tree::LastBoxeAt(const CellPosition& p_Position) {
    const int count = Boxes.GetItemsInContainer();
    const Boxe* last = count > 0 ? Boxes[count - 1] : nullptr;
    // A list changed by the tree's own operations, or by hand, is indexed afresh.
    if (m_iIndexedBoxes != count || m_pIndexedLast != last || (last && !(last->Position == m_IndexedLastPosition))) {
        // Walking upward lets a later box overwrite an earlier one with the same key, which leaves
        // the last index for each position.
        m_LastBoxe.clear();
        for (int i = 0; i < count; ++i)
            m_LastBoxe[PositionKey(Boxes[i]->Position)] = i;
        m_iIndexedBoxes = count;
        m_pIndexedLast = last;
        if (last) m_IndexedLastPosition = last->Position;
    }
    const auto found = m_LastBoxe.find(PositionKey(p_Position));
    if (found == m_LastBoxe.end()) return -1;
    // A box whose position was changed by hand: the plain search answers.
    if (!(Boxes[found->second]->Position == p_Position)) return FindBoxe(&p_Position);
    return found->second;
}

// Takes over the cell, which must not be null. Its position must be set beforehand, since it
// chooses the box and is copied into a new one.
int Tree::AddCell(TreeCell* p_pCell) {
    p_pCell->Owner_Tree = this;
    const int index = LastBoxeAt(p_pCell->Position);
    if (index >= 0) {
        Boxes[index]->Cells.Add(p_pCell);
        return 1;
    }
    auto boxe = std::make_unique<Boxe>();
    boxe->Position = p_pCell->Position;
    boxe->Cells.Add(p_pCell);
    // LastBoxeAt has just brought the index up to date, so recording the new box is enough to keep
    // it so. With 3 boxes before, the new one is noted at index 3 and the length becomes 4. The
    // pointer is read before release() gives the box to the list.
    m_pIndexedLast = boxe.get();
    m_IndexedLastPosition = boxe->Position;
    Boxes.Add(boxe.release());
    m_LastBoxe[PositionKey(p_pCell->Position)] = Boxes.GetItemsInContainer() - 1;
    m_iIndexedBoxes = Boxes.GetItemsInContainer();
    return 1;
}

int Tree::AddBoxe(Boxe* p_pBoxe) {
    const int index = FindBoxe(&p_pBoxe->Position);
    // The older box stays in the list without its cells, so the indexes of the other boxes do not
    // shift.
    if (index >= 0) Boxes[index]->Cells.Flush();
    Boxes.Add(p_pBoxe);
    ForgetLastBoxes();
    return 1;
}

// Matches by position, not by membership: the box returned need not hold this very cell.
Boxe* Tree::GetBoxe(const TreeCell* p_pCell) const {
    const int index = p_pCell ? FindBoxe(&p_pCell->Position) : -1;
    return index >= 0 ? Boxes[index] : nullptr;
}

void Tree::FlushBoxes() {
    Boxes.Flush();
    // A refilled list could reach the same length with a new box at a freed address; the recorded
    // length of -1 matches no list and forces a rebuild.
    ForgetLastBoxes();
}

// The argument serves for its position only: the last box there is destroyed, which may be another
// box or the argument itself. A caller must not use the pointer afterwards unless it knows they
// differ.
int Tree::RemoveBoxe(const Boxe* p_pBoxe) {
    const int index = p_pBoxe ? FindBoxe(&p_pBoxe->Position) : -1;
    if (index < 0) return -1;
    Boxes.Detach(index, TShouldDelete::Delete);
    ForgetLastBoxes();
    return 0;
}

// Destroys the whole box, so all the alternatives at that position go with it, and the cell passed
// in too if it lies there.
int Tree::RemoveCellBoxe(const TreeCell* p_pCell) {
    const int index = p_pCell ? FindBoxe(&p_pCell->Position) : -1;
    if (index < 0) return -1;
    Boxes.Detach(index, TShouldDelete::Delete);
    ForgetLastBoxes();
    return 0;
}

int Tree::Print(std::ostream* os) const {
    if (!os) return -1;
    PrintBlock(*os, "APPL", Appl_Text.get());
    PrintBlock(*os, "TARB", Tarb_Text.get());
    PrintBlock(*os, "FONCT", Fonct_Text.get());
    for (int i = 0; i < Boxes.GetItemsInContainer(); ++i)
        Boxes[i]->Print(os);
    return 1;
}

// ---------------------------------------------------------------- boxes

Boxe::~Boxe() = default;

int Boxe::operator==(const Boxe& other) const {
    const int count = Cells.GetItemsInContainer();
    // An empty box equals nothing, not even itself. Cells are compared by address below, not by
    // content.
    if (count == 0 || count != other.Cells.GetItemsInContainer()) return 0;
    for (int i = 0; i < count; ++i)
        if (Cells[i] != other.Cells[i]) return 0;
    return 1;
}

int Boxe::Print(std::ostream* os) const {
    if (!os) return -1;
    *os << "Boxe of " << Cells.GetItemsInContainer() << " cells at ";
    Position.Print(os);
    *os << "\n";
    for (int i = 0; i < Cells.GetItemsInContainer(); ++i)
        Cells[i]->Print(os);
    return 1;
}

// ---------------------------------------------------------------- cells

int PrimitivCell::operator==(const PrimitivCell* other) const {
    return other && Position == other->Position && Type_Of_Cell == other->Type_Of_Cell ? 1 : 0;
}

int PrimitivCell::Print(std::ostream* os) const {
    if (!os) return -1;
    Position.Print(os);
    *os << " " << Type_Of_Cell << "\n";
    return 1;
}

// Both blocks exist from the start, so Extract and LoadContent can dereference Cell_Text without a
// test.
CellTextualData::CellTextualData()
    : Appl_Text(std::make_unique<SGMLTextMultiLine>()), Cell_Text(std::make_unique<SGMLTextMultiLine>()) {}

CellTextualData::~CellTextualData() = default;

int CellTextualData::SetCellText(const SGMLTextMultiLine* p_pBlock) { return ShareInto(Cell_Text, p_pBlock); }
int CellTextualData::SetApplText(const SGMLTextMultiLine* p_pBlock) { return ShareInto(Appl_Text, p_pBlock); }

DynamicPart::DynamicPart() = default;
// Defined here because the header only forward-declares TCellContent, and unique_ptr needs the
// complete type to destroy it.
DynamicPart::~DynamicPart() = default;

int DynamicPart::LoadContent(Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES) {
    Content = std::make_unique<TCellContent>();
    // Stamps the content with the dictionary it is read in; RefreshText compares this stamp to
    // decide whether the text is stale.
    ContentDictionary = DictionaryInUse();
    Textual_Methods reader;
    reader.SetIndex(0);
    reader.SetBlock(Cell_Text.get());
    Unread_Line.clear();
    if (reader.Load(Content.get(), p_pContexte, p_ppDico, p_iIsRES) <= 0) {
        // The reader's index is where it stopped. A null line there gives an empty Unread_Line.
        const char* line = Cell_Text->GetLine(reader.GetIndex());
        Unread_Line = line ? line : "";
        return 0;
    }
    return 1;
}

int DynamicPart::ReadContentInto(TCellContent& p_rOut, Contexte* p_pContexte, TDictionnaire** p_ppDico,
                                 int p_iIsRES) const {
    if (!Cell_Text) return 0;
    Textual_Methods reader;
    reader.SetIndex(0);
    reader.SetBlock(Cell_Text.get());
    return reader.Load(&p_rOut, p_pContexte, p_ppDico, p_iIsRES) > 0 ? 1 : 0;
}

int DynamicPart::RefreshText(Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES) {
    if (!Content) return 0;
    if (ContentDictionary == DictionaryInUse()) return 1;
    // Read into a scratch content, so a failed read leaves the cell's own untouched and a good one
    // gives up its text alone.
    TCellContent fresh;
    if (!ReadContentInto(fresh, p_pContexte, p_ppDico, p_iIsRES)) return 0;
    Content->Texte = fresh.Texte;
    // Updated only after a successful read, so a failed refresh is tried again on the next call.
    ContentDictionary = DictionaryInUse();
    return 1;
}

LinkToOthers::~LinkToOthers() = default;

TreeCell::TreeCell() = default;
TreeCell::~TreeCell() = default;

int TreeCell::LoadContent(Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES) {
    // Set before the read, so the mark holds even when the read fails.
    if (Type_Of_Cell == CteTypeFIRST) First_Cell = 1;
    if (!DynamicPart::LoadContent(p_pContexte, p_ppDico, p_iIsRES)) {
        // Told once: the engine reads the cell again at each of its steps.
        if (m_bUnreadTold) return 0;
        // Set before the box opens: a message box runs its own message loop, and a read of this
        // cell during it must not open a second one.
        m_bUnreadTold = true;
        std::string text = OurPhrase(999001, "Cette cellule de l'arbre ne peut pas être lue : elle ne prend pas "
                                             "l'un de ses éléments.");
        // A cell not yet added to a tree has no owner; the file name is then empty.
        text += "\n" + OurPhrase(999002, "Fichier : *", Owner_Tree ? Owner_Tree->FilePath : std::string());
        text +=
            "\n" + OurPhrase(999003, "Cellule : *",
                             "poslig=" + std::to_string(Position.line) + " poscol=" + std::to_string(Position.column));
        text += "\n" + OurPhrase(999004, "Élément : *", Unread_Line);
        MessageBoxA(nullptr, text.c_str(), OurPhrase(999000, "Erreur d'arbre").c_str(), MB_ICONWARNING | MB_OK);
        return 0;
    }
    if (Type_Of_Cell == CteTypeMULTI) Menu_Cell = 1;
    // The base load has just succeeded, so Content is not null. Menu_Cell is only ever raised
    // here; a later load does not clear it.
    if (Content->ExecDatas.LectureDefauts) Menu_Cell = 1;
    return 1;
}

// The tags are given without their closing bracket because lines are matched by their beginning,
// so an opening tag with attributes is found too.
void TreeCell::ExtractFonct(SGMLTextMultiLine& p_Out) const { Extract(*this, "<fonct", "</fonct", p_Out); }
void TreeCell::ExtractTarb(SGMLTextMultiLine& p_Out) const { Extract(*this, "<tarb", "</tarb", p_Out); }

// Unlike the PrimitivCell comparison, the type is ignored: alternatives grouped in one box by
// AddCell compare equal. Compare addresses to tell them apart.
int TreeCell::operator==(const TreeCell* other) const { return other && Position == other->Position ? 1 : 0; }

int TreeCell::Print(std::ostream* os) const { return PrimitivCell::Print(os); }
