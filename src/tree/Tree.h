#pragma once
// A loaded diagnostic tree and its cells. A Tree holds the whole text of its file in one buffer;
// every block of the tree and of its cells borrows its lines from that buffer. The cells are
// grouped in boxes by grid position: the cells of one box are alternatives for one place of the
// diagnosis, chosen by their applicability. A cell keeps its SGML lines unparsed until the engine
// reaches it; then its content is read (LoadContent).
//
// The engine stands on one current cell and moves with NextCell, GotoCell and FormerCell, which
// take the caller's current-cell slot. Each cell links back to the cell the engine came from;
// that chain, across linked trees and called sub-trees, is the diagnosis history that the back
// step walks, undoing on the way what each cell pushed onto the diagnosis context.
//
// Ownership: a Tree owns its buffer, its blocks and its boxes; a Boxe owns its cells; a TreeCell
// owns its two blocks, its content and the tree it loaded (Sub_Tree). Previous cells, owner trees
// and gosub return boxes are borrowed.
#include "base/Dictionnaire.h"
#include "base/ListString.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "base/VoqBuffer.h"
#include "framework/containers.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <unordered_map>

class Boxe;
class Contexte;
class File_Sgml;
class TCellContent;
class TDictionnaire;
class Tree;
class TreeCell;

// ---------------------------------------------------------------- the tree

// The tree-level blocks of the file; each is absent until the loader finds it.
class TreeTextualData {
public:
    TreeTextualData() = default;
    TreeTextualData(const TreeTextualData&) = delete;
    TreeTextualData& operator=(const TreeTextualData&) = delete;
    virtual ~TreeTextualData();

    // Each shares the block's lines into the tree's block (made when absent): 1, 0 without a block.
    int SetApplText(const SGMLTextMultiLine* p_pBlock);
    int SetTarbText(const SGMLTextMultiLine* p_pBlock);
    int SetFonctText(const SGMLTextMultiLine* p_pBlock);

    std::unique_ptr<SGMLTextMultiLine> Prologue;   // the lines before the file header
    std::unique_ptr<SGMLTextMultiLine> Appl_Text;  // "<appl"
    std::unique_ptr<SGMLTextMultiLine> Tarb_Text;  // "<tarb"
    std::unique_ptr<SGMLTextMultiLine> Fonct_Text; // "<fonct"
};

// The kind of a tree: 1, 2, 5, 6 or 7, set by whoever loads it (0 until then). It decides how a
// result cell returns, where the history tests stop, and whether the trees loaded for its cells
// are looked for with the CD flag (kinds 6 and 7).
class TypeOfTree {
public:
    int32_t Kind = 0;
};

class BasicTree : public TreeTextualData, public TypeOfTree {
public:
    BasicTree() = default;
    ~BasicTree() override;

    std::string Name;                       // from the file header
    ListString Titles;                      // the title lines of the diagnosis
    TIArrayAsVector<Boxe> Boxes{2, 0, 256}; // owned, in order of first occurrence
};

// The tree's links to other trees; it holds nothing.
class LinkWithOthers {};

class Tree : public BasicTree, public LinkWithOthers, public TEOutput {
public:
    Tree() = default;
    // Also destroys the trees loaded by its cells, however deep they nest, without recursion.
    ~Tree() override;

    // 1 while the engine's current cell was reached by a step back, 0 after a step forward.
    static int RetourArriere;

    using TEOutput::Print;

    // Does nothing.
    void AttachContexte(Contexte*) {}

    // The index of the last box at that position; -1 when there is none or no position.
    int FindBoxe(const CellPosition* p_pPosition) const;
    // Makes the tree the cell's owner and puts the cell (owned from now on) in the last box at its
    // position, or in a new box appended for it. Returns 1.
    int AddCell(TreeCell* p_pCell);
    // Empties the box already at the box's position, if any, then appends the box (owned). 1.
    int AddBoxe(Boxe* p_pBoxe);
    // The box at the cell's position, or null.
    Boxe* GetBoxe(const TreeCell* p_pCell) const;
    void FlushBoxes();
    // 0 after destroying the box at that position; -1 when there is none or no box at all.
    int RemoveBoxe(const Boxe* p_pBoxe);
    int RemoveCellBoxe(const TreeCell* p_pCell);

    // Opens the tree of that logical name and loads it into a new tree (owned by the caller)
    // that carries this tree's title lines; null when it cannot be opened or loaded. Its kind
    // stays 0.
    Tree* BuildTree(const std::string& p_sName, int p_iCD);
    // The entry cell: the first "FIRST" cell, in box order, whose applicability holds; its
    // first-cell flag is set. Null when there is none.
    TreeCell* SearchFirstCell(Contexte* p_pContexte);

    // ------------------------------------------------------------ navigation
    // Each takes the caller's current-cell slot; a result of null means there is no such cell
    // and the caller keeps its current cell. A slot never keeps a cell that the move unloaded:
    // it is moved to the cell that unloaded it.

    // The next cell after the current one ("YES" or "NO" for a TEST cell, any text otherwise).
    // Linked trees and called sub-trees on the way are loaded and passed through.
    TreeCell* NextCell(TreeCell*& p_rpCell, Contexte* p_pContexte, const std::string& p_sReponse);
    // The next cell after the global-test screens: the destination of an empty cell, else the
    // return of a result cell.
    TreeCell* NextCellReturn(TreeCell*& p_rpCell, Contexte* p_pContexte);
    // The cell of this tree's box at (column, line) that applies; the menu's jump.
    TreeCell* GotoCell(int p_iColumn, int p_iLine, TreeCell*& p_rpCell, Contexte* p_pContexte);
    // The cell reached by stepping back (oneStep 1: the previous cell; 0: also past the cells the
    // engine passes through unseen); the current cell itself when it has no previous cell.
    TreeCell* FormerCell(TreeCell*& p_rpCell, Contexte* p_pContexte, int p_iOneStep);
    // The cells of this tree that an answer of the cell leads to (both answers of a TEST cell, the
    // destination of the others), as NextCell would find them, without moving nor marking
    // anything; a cell that links to or calls another tree gives none.
    std::vector<TreeCell*> NextCellsOf(const TreeCell& p_Cell, Contexte* p_pContexte) const;

    // The handlers of NextCell, by cell type.
    TreeCell* FollowDestination(TreeCell*& p_rpCell, Contexte* p_pContexte);
    TreeCell* FollowAnswer(TreeCell*& p_rpCell, Contexte* p_pContexte, const std::string& p_sReponse);
    TreeCell* FollowLink(TreeCell*& p_rpCell, Contexte* p_pContexte);
    TreeCell* CallSubTree(TreeCell*& p_rpCell, Contexte* p_pContexte);
    TreeCell* ReturnFromCell(TreeCell*& p_rpCell, Contexte* p_pContexte);
    // Loads the linked tree into the cell's Sub_Tree and gives its entry cell.
    TreeCell* LoadLinkedTree(const std::string& p_sName, TreeCell* p_pCell, Contexte* p_pContexte, int p_iCD);

    // The three tree blocks under "APPL", "TARB" and "FONCT", then each box; -1 for no stream.
    int Print(std::ostream* os) const;

    VoqBuffer Buffer;     // the whole text of the tree file
    std::string FilePath; // the file it was read from, as its Windows path

private:
    // The box of this tree at the destination, or null.
    Boxe* DestinationBoxe(const CellPosition* p_pDestination) const;
    // NextCell's follow-through of linked trees and called sub-trees.
    static TreeCell* FollowThrough(TreeCell* p_pCell, Contexte* p_pContexte);
    // FindBoxe for the loader, which adds every cell: the last box of each position, kept while
    // AddCell only appends boxes, and built again after any other change of the box list.
    int LastBoxeAt(const CellPosition& p_Position);
    // The box list changed otherwise than by AddCell: the memory of the last boxes is stale.
    void ForgetLastBoxes() { m_iIndexedBoxes = -1; }

    std::unordered_map<int64_t, int> m_LastBoxe;
    // The list the memory was built for: its length, its last box and that box's position.
    int m_iIndexedBoxes = 0;
    const Boxe* m_pIndexedLast = nullptr;
    CellPosition m_IndexedLastPosition;
    // How many sub-tree calls this tree lies under: 0 for a tree loaded by the engine, the
    // caller's plus one for a called sub-tree, the linking tree's for a linked tree.
    int m_iCallDepth = 0;
};

// ---------------------------------------------------------------- boxes

class Boxe {
public:
    Boxe() = default;
    Boxe(const Boxe&) = delete;
    Boxe& operator=(const Boxe&) = delete;
    virtual ~Boxe();

    // The first cell, in box order, whose applicability holds; null when none does.
    TreeCell* SelectCell(Contexte* p_pContexte);

    // Both hold cells, as many, and the very same ones in the same order.
    int operator==(const Boxe& other) const;
    int operator!=(const Boxe& other) const { return *this == other ? 0 : 1; }

    int Print(std::ostream* os) const;

    TIArrayAsVector<TreeCell> Cells{2, 0, 256}; // owned, in file order
    CellPosition Position;
};

// ---------------------------------------------------------------- cells

class PrimitivCell {
public:
    PrimitivCell() = default;
    virtual ~PrimitivCell() = default;

    // Same position and type; 0 for no cell.
    int operator==(const PrimitivCell* other) const;
    int operator!=(const PrimitivCell* other) const { return *this == other ? 0 : 1; }

    int Print(std::ostream* os) const;

    CellPosition Position;
    std::string Type_Of_Cell = "NOTYPE";

    static const std::string CteTypeNOTYPE; // "NOTYPE"
    static const std::string CteTypeTITRE;  // "TITRE ARBRE"
    static const std::string CteTypeSARBRE; // "SOUS ARBRE"
    static const std::string CteTypeFIRST;  // "FIRST"
    static const std::string CteTypeLIEN;   // "LIEN"
    static const std::string CteTypeMULTI;  // "MULTI"
    static const std::string CteTypeACT;    // "ACT"
    static const std::string CteTypeTEST;   // "TEST"
    static const std::string CteTypeRES;    // "RES"
};

class CellTextualData {
public:
    CellTextualData();
    CellTextualData(const CellTextualData&) = delete;
    CellTextualData& operator=(const CellTextualData&) = delete;
    virtual ~CellTextualData();

    // Share the block's lines into the cell block (the applicability block): 1, 0 without a block.
    int SetCellText(const SGMLTextMultiLine* p_pBlock);
    int SetApplText(const SGMLTextMultiLine* p_pBlock);

    int32_t Empty_Cell = 0;                       // the cell block holds a "<vide>" line
    std::unique_ptr<SGMLTextMultiLine> Appl_Text; // never null; an empty block always applies
    std::unique_ptr<SGMLTextMultiLine> Cell_Text; // never null; opening line to closing line
};

class DynamicPart : public CellTextualData {
public:
    DynamicPart();
    ~DynamicPart() override;

    // Reads the cell block into a new content (the old one destroyed): 1, or 0 when the reader
    // fails (the partly filled content stays, and Unread_Line is the line of the block where the
    // reader stopped).
    virtual int LoadContent(Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES);
    // A content read before the dictionary changed (a change of language) has its text read
    // again in the dictionary in use; the rest of the content, and what the engine noted in it,
    // stays. 1 when the text is current, 0 when it could not be read again (it stays as it was).
    int RefreshText(Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES);
    // Reads the cell's content into `p_rOut`, the cell's own left as it is: 1 when read.
    int ReadContentInto(TCellContent& p_rOut, Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES) const;

    std::unique_ptr<TCellContent> Content;
    uint32_t ContentDictionary = 0; // the dictionary in use when the content was read
    std::string Unread_Line;        // after a failed read: the line the reader did not take
};

class LinkToOthers {
public:
    LinkToOthers() = default;
    LinkToOthers(const LinkToOthers&) = delete;
    LinkToOthers& operator=(const LinkToOthers&) = delete;
    virtual ~LinkToOthers();

    std::unique_ptr<Tree> Sub_Tree; // the linked tree or called sub-tree this cell loaded
    Tree* Owner_Tree = nullptr;     // the tree that holds the cell
};

class Type_Of_Change {
public:
    virtual ~Type_Of_Change() = default;

    std::string GetTypeOfChange() const { return Change; }
    void SetTypeOfChange(const std::string& p_sChange) { Change = p_sChange; }

    std::string Change = "UNDEFINED"; // how the engine left the cell

    static const std::string CteYES;
    static const std::string CteNO;
    static const std::string CteNEXT;
    static const std::string CteSELECTED;
    static const std::string CteLINK;
    static const std::string CteGOSUB;
    static const std::string CteUNDEFINED;
};

class TreeCell : public PrimitivCell, public DynamicPart, public LinkToOthers, public Type_Of_Change {
public:
    TreeCell();
    ~TreeCell() override;

    // DynamicPart's load, and the marks: First_Cell on a "FIRST" cell (even when the load fails);
    // after a successful load, Menu_Cell on a "MULTI" cell and on a fault-reading cell. A cell
    // that cannot be read is told to the user once, in a box naming the tree's file, the cell and
    // the line of the element it does not take: the engine stays on it, and without the box the
    // technician's key would seem to do nothing.
    int LoadContent(Contexte* p_pContexte, TDictionnaire** p_ppDico, int p_iIsRES) override;

    int IsFirstCell() const { return First_Cell; }
    // The history tests: whether a sub-tree call is pending, whether a menu cell comes first.
    int HasPendingGosub() const;
    int HasPreviousMenu() const;

    // A "TITRE ARBRE" cell's lines from "<fonct" ("<tarb") through "</fonct" ("</tarb"), appended
    // to the block, which is then printed to the standard output.
    void ExtractFonct(SGMLTextMultiLine& p_Out) const;
    void ExtractTarb(SGMLTextMultiLine& p_Out) const;

    // Same position; 0 for no cell.
    int operator==(const TreeCell* other) const;
    int operator!=(const TreeCell* other) const { return *this == other ? 0 : 1; }

    int Print(std::ostream* os) const;

    int32_t First_Cell = 0;            // an entry cell, or a cell that loaded a tree
    int32_t Menu_Cell = 0;             // the back walks stop here
    Boxe* Gosub_Return = nullptr;      // where the called sub-tree returns to
    int32_t Return_Mark = 0;           // a result cell of a kind 1 tree stops its walk here
    int32_t Dispatch_Mark = 0;         // the request dispatcher's
    TreeCell* Previous_Cell = nullptr; // the cell the engine came from
    // The screen's title lines when the walk last showed the cell going forward: a step back shows
    // it under them again.
    ListString Shown_Titles;
    int32_t Titles_Noted = 0;

private:
    bool m_bUnreadTold = false; // the box of a cell that cannot be read was shown
};

// The previous cells of a cell, nearest first (Cell: TreeCell or const TreeCell). A chain that
// loops (a malformed tree) is given until each of its cells has come once (the two walkers of
// Floyd's search meet only after that), then ends.
template <class Cell> class PreviousCellsOf {
public:
    explicit PreviousCellsOf(Cell* p_pStart) : m_pAhead(p_pStart), m_pBehind(p_pStart) {}

    Cell* Next() {
        if (m_bLooped || !m_pAhead) return nullptr;
        m_pAhead = m_pAhead->Previous_Cell;
        if (!m_pAhead) return nullptr;
        if (++m_nSteps % 2 == 0) m_pBehind = m_pBehind->Previous_Cell;
        m_bLooped = m_pAhead == m_pBehind;
        return m_pAhead;
    }

private:
    Cell* m_pAhead;
    Cell* m_pBehind; // half as far
    long m_nSteps = 0;
    bool m_bLooped = false;
};

// ---------------------------------------------------------------- the loader

// Reads the opened tree file into the tree: 1 when the whole file up to "</cel>" was read, else 0
// (the tree then holds what was read and must not be used). An encoded file is decoded into a
// private temporary file, which is removed whatever the outcome. A text longer than any tree
// (kMaxTreeTextLength, plain or decoded) is refused before it is read, and so is a tree of more
// cells than any: the memory of a load stays within a small multiple of that length. The owner
// is not used.
int LoadSgmlTree(void* p_pOwner, File_Sgml* p_pFile, Tree* p_pTree);
// Appends to the block the opening line and the following lines of the buffer through the first
// line that begins with the closing tag: 1, or 0 when the text ends first or the opening line
// gives no tag.
int ReadSgmlBlock(void* p_pOwner, VoqBuffer* p_pBuffer, SGMLTextMultiLine* p_pBlock, char* p_pLine);
