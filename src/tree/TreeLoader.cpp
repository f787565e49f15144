// The tree-file loader. A tree file is read line by line, every line recognised by its first
// characters:
//
//   any lines              the prologue, kept as it is
//   <arbdiag numfich=...>  the header: the tree's name
//   <appl ...> ... </appl> optional, the tree's applicability
//   <tarb ...> ... </tarb> optional, its title
//   <fonct ...> ... </fonct> optional, its function
//   <cel>                  the cell section:
//   <partdiag>             a part: its applicability block, then its first cell
//   <act poslig=1 poscol=2 destl=.. destc=..> ... </act>   a cell, up to its closing line
//   </partdiag>
//   </cel>                 the end; nothing after it is read
//
// A block runs from its opening line through the first line that begins with the closing tag:
// the opening line's tag (up to its first blank or ">") with "/" after its first character and
// ">" after it.
#include "tree/Tree.h"

#include "base/File_Sgml.h"
#include "base/StringTripperParams.h"
#include "files/decode.h"
#include "tree/ApplicLoader.h"

#include <memory>
#include <string>

namespace {
// The most cells a tree may hold: many times the largest real tree, it bounds what a file of short
// lines can make the loader keep (a cell takes some hundred bytes however short its text).
constexpr int kMaxCells = 1 << 16;

// A tree-level block ("<appl", "<tarb", "<fonct") opened by `line` into `slot`; false when it
// has no closing line.
bool ReadTreeBlock(VoqBuffer& buffer, char* line, std::unique_ptr<SGMLTextMultiLine>& slot) {
    auto block = std::make_unique<SGMLTextMultiLine>();
    if (!ReadSgmlBlock(nullptr, &buffer, block.get(), line)) return false;
    slot = std::move(block);
    return true;
}

// The cell opened by `line`: its position, type, cell block and empty flag; false when its
// block has no closing line.
bool ReadCell(VoqBuffer& buffer, char* line, TreeCell& cell) {
    if (const std::unique_ptr<CellPosition> position(pStringTripperParams->GetPosition(line)); position)
        cell.Position = *position;
    TagToNodeType(line, cell.Type_Of_Cell);
    auto block = std::make_unique<SGMLTextMultiLine>();
    if (!ReadSgmlBlock(nullptr, &buffer, block.get(), line)) return false;
    cell.Cell_Text = std::move(block);
    cell.Empty_Cell = cell.Cell_Text->AnyLineStartsWith("<vide>");
    return true;
}

// Reads the tree text of the buffer.
int ParseTree(Tree& tree) {
    VoqBuffer& buffer = tree.Buffer;
    char* line = buffer.GetNextLine();
    while (line && !StartsWith(line, "<arbdiag")) {
        if (!tree.Prologue) tree.Prologue = std::make_unique<SGMLTextMultiLine>();
        tree.Prologue->AddLine(__FILE__, __LINE__, line);
        line = buffer.GetNextLine();
    }
    if (!line) return 0;
    pStringTripperParams->GetFileName(line, tree.Name);

    line = buffer.GetNextLine();
    const struct {
        const char* tag;
        std::unique_ptr<SGMLTextMultiLine> TreeTextualData::*slot;
    } blocks[] = {
        {"<appl", &TreeTextualData::Appl_Text},
        {"<tarb", &TreeTextualData::Tarb_Text},
        {"<fonct", &TreeTextualData::Fonct_Text},
    };
    for (const auto& b : blocks) {
        if (!line) return 0;
        if (!StartsWith(line, b.tag)) continue;
        if (!ReadTreeBlock(buffer, line, tree.*b.slot)) return 0;
        line = buffer.GetNextLine();
    }
    if (!StartsWith(line, "<cel")) return 0;

    line = buffer.GetNextLine();
    int cells = 0;
    while (line && !StartsWith(line, "</cel>")) {
        if (StartsWith(line, "</partdiag")) {
            line = buffer.GetNextLine();
            continue;
        }
        auto cell = std::make_unique<TreeCell>();
        if (StartsWith(line, "<partdiag")) {
            line = buffer.GetNextLine();
            if (!line) return 0;
            auto appl = std::make_unique<SGMLTextMultiLine>();
            if (!ReadSgmlBlock(nullptr, &buffer, appl.get(), line)) return 0;
            cell->Appl_Text = std::move(appl);
            line = buffer.GetNextLine();
            if (!line) return 0;
        }
        if (!ReadCell(buffer, line, *cell)) return 0;
        if (++cells > kMaxCells) {
            tree.Write("TOO MANY CELLS IN TREE");
            return 0;
        }
        tree.AddCell(cell.release());
        line = buffer.GetNextLine();
    }
    return line ? 1 : 0;
}
} // namespace

int ReadSgmlBlock(void*, VoqBuffer* p_pBuffer, SGMLTextMultiLine* p_pBlock, char* p_pLine) {
    std::string closing;
    if (!p_pBuffer || !p_pBlock || !p_pLine || !ClosingTagOf(p_pLine, closing)) return 0;
    for (char* line = p_pLine; line; line = p_pBuffer->GetNextLine()) {
        p_pBlock->AddLine(__FILE__, __LINE__, line);
        if (StartsWith(line, closing.c_str())) return 1;
    }
    return 0;
}

namespace {
// The length of the opened file, -1 when it cannot be told; the stream is left at its start.
long long OpenedLength(File_Sgml& file) {
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.clear();
    file.seekg(0, std::ios::beg);
    return length < 0 ? -1 : static_cast<long long>(length);
}
} // namespace

int LoadSgmlTree(void*, File_Sgml* p_pFile, Tree* p_pTree) {
    if (!p_pFile || !p_pTree) return 0;
    p_pTree->FilePath = p_pFile->path;
    // No tree is that long: a longer file is refused before it is read.
    const long long length = OpenedLength(*p_pFile);
    if (length < 0 || length > kMaxTreeTextLength) {
        p_pTree->Write("TREE FILE TOO LONG: " + p_pFile->path);
        return 0;
    }
    if (p_pFile->plain == 0) {
        // An encoded tree: its text goes through a private temporary file, which does not outlive
        // the reading whatever happens.
        std::string decoded;
        if (!DecodeFichier(p_pFile->path, decoded)) return 0;
        const int loaded = p_pTree->Buffer.LoadFile(decoded);
        RemoveDecodedFile(decoded);
        if (!loaded) return 0;
    } else if (!p_pTree->Buffer.LoadFile(p_pFile->path)) {
        return 0;
    }
    return ParseTree(*p_pTree);
}

Tree* Tree::BuildTree(const std::string& p_sName, int p_iCD) {
    File_Sgml file;
    if (!file.Open(p_sName, p_iCD) || file.fail()) return nullptr;
    std::unique_ptr<Tree> tree(new (std::nothrow) Tree);
    if (!tree) {
        Write("Fail to creat new tree. ");
        return nullptr;
    }
    tree->Titles = Titles;
    Write("BUILD TREE. ");
    const TimeOfDay start = GetTimeOfDay();
    if (LoadSgmlTree(nullptr, &file, tree.get()) <= 0) return nullptr;
    Print("From FLINT Loader");
    OutputElapsedTime(start);
    return tree.release();
}

TreeCell* Tree::SearchFirstCell(Contexte* p_pContexte) {
    std::string type;
    ApplicEvaluator evaluator;
    for (int b = 0; b < Boxes.GetItemsInContainer(); ++b) {
        Boxe& boxe = *Boxes[b];
        for (int c = 0; c < boxe.Cells.GetItemsInContainer(); ++c) {
            TreeCell* cell = boxe.Cells[c];
            cell->Cell_Text->GetNodeType(type);
            if (type != PrimitivCell::CteTypeFIRST) continue;
            Write("SGML PART SEARCH A CORRECT APPL FIRST CELL");
            if (evaluator.Evaluate(cell->Appl_Text.get(), p_pContexte) < 1) continue;
            if (cell->Previous_Cell) cell->Previous_Cell->First_Cell = 1;
            Write("SGML PART OK APPL FIRST CELL");
            cell->First_Cell = 1;
            return cell;
        }
    }
    Write("SGML PART CAN NOT LOCALIZE A FIRST CELL");
    return nullptr;
}
