/*
 * Checks how tree files are read into Tree, Boxe and TreeCell objects, and how that model behaves
 * afterwards. Most tests build a small text with TreeLines, pass it to the fixture's LoadText,
 * which writes it as "menu0001" and parses it, and compare the resulting tree with literal values.
 * Others go through Tree::BuildTree by logical name, or call ReadSgmlBlock, the box methods and
 * LoadContent directly. Loading keeps each cell as raw lines; a cell's content is read later, by
 * LoadContent, so a tree can load although one of its cells cannot be read. LoadText overwrites
 * the same file at each call, while trees loaded earlier live on in memory.
 */
#include "tree/Tree.h"

#include "base/Dictionnaire.h"
#include "base/VoqBuffer.h"
#include "files/decode.h"
#include "runtime/paths.h"
#include "support/gzip.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree_support.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Copies a block into a vector so that a whole block compares in one EXPECT_EQ and prints its
// lines on failure. A null block and a block without lines both give an empty list, so tests that
// must tell them apart check the pointer or GetNbLines as well.
Strings LinesOf(const SGMLTextMultiLine* block) {
    Strings out;
    if (!block) return out;
    for (int i = 0; i < block->GetNbLines(); ++i)
        out.push_back(block->GetLine(i));
    return out;
}

// The applicability blocks of the tests: one that holds for a fresh context, one that does not
// (its descriptor is missing) and a faulty one.
const std::string kApplies = TreeLines({"<appl>", "<pour>", "<descr>NON_MUX", "</descr>", "</pour>", "</appl>"});
// Differs from kApplies in the descriptor alone, so a different choice of cell can only come from
// evaluating the clause.
const std::string kDoesNotApply = TreeLines({"<appl>", "<pour>", "<descr>ABS", "</descr>", "</pour>", "</appl>"});
// Faulty as a clause but complete as a block: the "</appl>" line closes it, so a tree that
// contains it still loads and the fault shows up when a cell is chosen.
const std::string kFaulty = TreeLines({"<appl>", "<zzz>", "</appl>"});

using TreeLoaderTest = TreeFileTest;

// One file with every stage of a load: lines before the header go to Prologue, the header gives
// the name, and the cells are grouped into boxes. Reading stops at "</cel>", so the second header
// after it changes nothing.
TEST_F(TreeLoaderTest, KeepsThePrologueAndGroupsTheCellsByPosition) {
    const Loaded l = LoadText(TreeLines({
        "<!DOCTYPE arbdiag SYSTEM \"arbdiag.dtd\">",
        "<!-- written by hand -->",
        "<arbdiag numfich=menu0000 nomfich=other>",
        "<cel>",
        "<act poslig=1 poscol=2 destl=2 destc=2>",
        "<par>",
        "</act>",
        "<test poslig=1 poscol=2>",
        "</test>",
        "<result>",
        "</result>",
        "<lien poslig=3 poscol=4 numfich=menu0002>",
        "</lien>",
        "</cel>",
        "<arbdiag numfich=after> is not read",
    }));
    ASSERT_EQ(l.result, 1);
    Tree& tree = *l.tree;
    EXPECT_EQ(LinesOf(tree.Prologue.get()),
              (Strings{"<!DOCTYPE arbdiag SYSTEM \"arbdiag.dtd\">", "<!-- written by hand -->"}));
    // The name comes from the header, not from the logical name "menu0001" under which the file
    // was opened, and numfich wins over nomfich.
    EXPECT_EQ(tree.Name, "menu0000");
    EXPECT_EQ(tree.Appl_Text, nullptr);
    EXPECT_EQ(tree.Tarb_Text, nullptr);
    EXPECT_EQ(tree.Fonct_Text, nullptr);
    EXPECT_EQ(tree.Kind, 0);

    // Four cells make three boxes, in the order in which their positions first appear. The
    // "<result>" has no position and gets a box of its own at (-1, -1).
    ASSERT_EQ(tree.Boxes.GetItemsInContainer(), 3);
    const struct {
        int boxe, index;
        const char* type;
        int column, line;
        Strings text;
    } cells[] = {
        {0, 0, "ACT", 2, 1, {"<act poslig=1 poscol=2 destl=2 destc=2>", "<par>", "</act>"}},
        {0, 1, "TEST", 2, 1, {"<test poslig=1 poscol=2>", "</test>"}},
        {1, 0, "RES", -1, -1, {"<result>", "</result>"}},
        {2, 0, "LIEN", 4, 3, {"<lien poslig=3 poscol=4 numfich=menu0002>", "</lien>"}},
    };
    for (const auto& c : cells) {
        TreeCell* cell = CellAt(tree, c.boxe, c.index);
        ASSERT_NE(cell, nullptr) << c.type;
        EXPECT_EQ(cell->Type_Of_Cell, c.type);
        EXPECT_EQ(cell->Position.column, c.column) << c.type;
        EXPECT_EQ(cell->Position.line, c.line) << c.type;
        EXPECT_EQ(tree.Boxes[c.boxe]->Position, cell->Position) << c.type;
        EXPECT_EQ(LinesOf(cell->Cell_Text.get()), c.text) << c.type;
        // A cell outside a part still has an applicability block. It is empty rather than null,
        // which is why it can be dereferenced here.
        EXPECT_EQ(cell->Appl_Text->GetNbLines(), 0) << c.type;
        EXPECT_EQ(cell->Owner_Tree, &tree) << c.type;
    }
    // An ACT and a TEST share this box: position alone groups cells, not their type.
    EXPECT_EQ(tree.Boxes[0]->Cells.GetItemsInContainer(), 2);
}

// Quotes around the value are dropped, numfich wins even when it stands second, and a header with
// neither attribute leaves the name empty without failing the load.
TEST_F(TreeLoaderTest, NamesTheTreeFromItsHeader) {
    const struct {
        const char* header;
        const char* name;
    } cases[] = {
        {"<arbdiag nomfich=\"abc\">", "abc"},
        {"<arbdiag nomfich=abc numfich=x1>", "x1"},
        {"<arbdiag version=2>", ""},
    };
    for (const auto& c : cases) {
        const Loaded l = LoadText(TreeLines({c.header, "<cel>", "</cel>"}));
        EXPECT_EQ(l.result, 1) << c.header;
        EXPECT_EQ(l.tree->Name, c.name) << c.header;
        // With no line before the header the prologue stays null; it is not an empty block.
        // LinesOf would hide that difference, so the pointer itself is checked.
        EXPECT_EQ(l.tree->Prologue, nullptr) << c.header;
    }
}

// The three optional blocks between header and cell section are kept line by line, with their
// opening and closing lines, each in its own member.
TEST_F(TreeLoaderTest, KeepsTheTreeLevelBlocks) {
    const Loaded l = LoadText(TreeLines({
        "<arbdiag numfich=menu0001>",
        "<appl>",
        "</appl>",
        "<tarb>",
        "<par>",
        "</tarb>",
        "<fonct>INJECTION",
        "</fonct>",
        "<cel>",
        "</cel>",
    }));
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(LinesOf(l.tree->Appl_Text.get()), (Strings{"<appl>", "</appl>"}));
    EXPECT_EQ(LinesOf(l.tree->Tarb_Text.get()), (Strings{"<tarb>", "<par>", "</tarb>"}));
    EXPECT_EQ(LinesOf(l.tree->Fonct_Text.get()), (Strings{"<fonct>INJECTION", "</fonct>"}));
    // An empty cell section is a valid tree without boxes, so code that indexes Boxes after a
    // successful load must check the count first.
    EXPECT_EQ(l.tree->Boxes.GetItemsInContainer(), 0);
}

TEST_F(TreeLoaderTest, FailsOnTreesThatEndEarlyOrBreakTheOrder) {
    // A valid header shared by the later cases, so that their failure comes from what follows it.
    const std::string header = "<arbdiag numfich=menu0001>\r\n";
    // An unclosed block takes the following lines as its own text: after "<fonct>" the search for
    // "</fonct>" runs over "<cel>" and "</cel>" to the end of the file, and the load fails there.
    // The same happens when the closing line is spelled "</appl >" or "</APPL>", since the
    // comparison is exact.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"no header", TreeLines({"<cel>", "</cel>"})},
        {"nothing after the header", header},
        {"title before applicability",
         header + TreeLines({"<tarb>", "</tarb>", "<appl>", "</appl>", "<cel>", "</cel>"})},
        {"function block never closed", header + TreeLines({"<fonct>", "<cel>", "</cel>"})},
        {"blank before the closing >", header + TreeLines({"<appl>", "</appl >", "<cel>", "</cel>"})},
        {"closing line in capitals", header + TreeLines({"<appl>", "</APPL>", "<cel>", "</cel>"})},
        {"end after a tree block", header + TreeLines({"<appl>", "</appl>"})},
        {"no cell section", header + TreeLines({"<act poslig=1 poscol=1>", "</act>"})},
        {"cell section never closed", header + TreeLines({"<cel>", "<act>", "</act>"})},
        {"end of the cell section without >", header + TreeLines({"<cel>", "</cel"})},
        {"cell never closed", header + TreeLines({"<cel>", "<act poslig=1 poscol=1>", "</cel>"})},
        {"blank line in the cell section", header + TreeLines({"<cel>", "", "</cel>"})},
        {"part at the end", header + TreeLines({"<cel>", "<partdiag>"})},
        {"part without its cell", header + TreeLines({"<cel>", "<partdiag>", "<appl>", "</appl>"})},
        {"part applicability never closed", header + TreeLines({"<cel>", "<partdiag>", "<appl>", "</cel>"})},
    };
    for (const auto& c : cases) {
        // LoadText also expects File_Sgml::Open to return 1, so even the empty file opens; it is
        // the parse that must give 0.
        const Loaded l = LoadText(c.text);
        EXPECT_EQ(l.result, 0) << c.what;
    }
}

// The closing text is built from the opening line: its first character, a slash, the rest of the
// tag up to a blank, tab or ">", then ">". So "<act poslig=1>" is closed by "</act>", and the odd
// ">odd" by ">/odd>". A line closes the block if it begins with that text: "</a>x" closes "<a>",
// but "</action>" does not close "<act>".
TEST_F(TreeLoaderTest, ABlockEndsAtTheFirstLineThatBeginsWithItsClosingTag) {
    // The count includes the opening and closing lines: "after" in the first case is left unread,
    // giving 3. A block that is never closed returns 0 but keeps the lines it has read, while an
    // empty opening line adds nothing.
    const struct {
        const char* what;
        Strings lines;
        int result;
        int count; // lines in the block
    } cases[] = {
        {"attributes", {"<act poslig=1 poscol=2>", "text", "</act>", "after"}, 1, 3},
        {"blank before >", {"<debut>", "</debut >", "</debut>"}, 1, 3},
        {"tab ends the tag", {"<sarbre\tnumfich=a>", "</sarbre>"}, 1, 2},
        {"no blank nor >: the whole line", {"<titrearbre", "</titrearbre >", "</titrearbre>"}, 1, 3},
        {"> first: the whole line", {">odd", ">/odd>"}, 1, 2},
        {"closing line with more after it", {"<a>", "</a>x"}, 1, 2},
        {"a longer tag does not close", {"<act>", "</action>", "</act>"}, 1, 3},
        {"never closed", {"<appl x=1>", "</appl >", "</APPL>"}, 0, 3},
        {"empty opening line", {"", "</>"}, 0, 0},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const std::string& line : c.lines)
            text += line + "\n";
        // These lines end in a bare LF, unlike those of TreeLines, so the buffer has to split both
        // kinds.
        inst.WriteFile("block.txt", text);
        VoqBuffer buffer;
        ASSERT_EQ(buffer.LoadFile("block.txt"), 1);
        SGMLTextMultiLine block;
        // The caller fetches the opening line and hands it over; ReadSgmlBlock then takes the
        // following lines from the same buffer itself.
        EXPECT_EQ(ReadSgmlBlock(nullptr, &buffer, &block, buffer.GetNextLine()), c.result) << c.what;
        EXPECT_EQ(block.GetNbLines(), c.count) << c.what;
    }
    SGMLTextMultiLine block;
    VoqBuffer buffer;
    // A null opening line gives 0 instead of being dereferenced.
    EXPECT_EQ(ReadSgmlBlock(nullptr, &buffer, &block, nullptr), 0);
}

// The line must begin with exactly "<vide>". A leading blank or a missing ">" leaves the cell
// non-empty, while text after the tag does no harm.
TEST_F(TreeLoaderTest, AVideLineMakesTheCellEmpty) {
    const struct {
        const char* line;
        int empty;
    } cases[] = {{"<vide>", 1}, {" <vide>", 0}, {"<vide", 0}, {"<vide></vide>", 1}};
    for (const auto& c : cases) {
        const Loaded l = LoadText(
            TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<act poslig=1 poscol=1>", c.line, "</act>", "</cel>"}));
        ASSERT_EQ(l.result, 1) << c.line;
        EXPECT_EQ(CellAt(*l.tree, 0, 0)->Empty_Cell, c.empty) << c.line;
    }
}

// The applicability block of a part goes to the first cell after it only. The second cell of the
// same part, and the cell after the part, have an empty block and so no condition of their own.
TEST_F(TreeLoaderTest, APartGivesItsFirstCellItsApplicability) {
    const Loaded l = LoadText(TreeLines({
        "<arbdiag numfich=menu0001>",
        "<cel>",
        "<partdiag>",
        "<appl>",
        "<pour>",
        "</appl>",
        "<debut poslig=1 poscol=1 destl=1 destc=2>",
        "</debut>",
        "<act poslig=1 poscol=2>",
        "</act>",
        "</partdiag>",
        "<result poslig=1 poscol=3>",
        "</result>",
        "</cel>",
    }));
    ASSERT_EQ(l.result, 1);
    ASSERT_EQ(l.tree->Boxes.GetItemsInContainer(), 3);
    EXPECT_EQ(CellAt(*l.tree, 0, 0)->Type_Of_Cell, "FIRST");
    // The unclosed "<pour>" is kept as it stands: at this stage only the "</appl>" line matters,
    // and nothing inside the block is interpreted.
    EXPECT_EQ(LinesOf(CellAt(*l.tree, 0, 0)->Appl_Text.get()), (Strings{"<appl>", "<pour>", "</appl>"}));
    EXPECT_EQ(LinesOf(CellAt(*l.tree, 0, 0)->Cell_Text.get()),
              (Strings{"<debut poslig=1 poscol=1 destl=1 destc=2>", "</debut>"}));
    EXPECT_EQ(CellAt(*l.tree, 1, 0)->Appl_Text->GetNbLines(), 0);
    EXPECT_EQ(CellAt(*l.tree, 2, 0)->Type_Of_Cell, "RES");
}

TEST_F(TreeLoaderTest, EncodedTreesLoadThroughATemporaryFileThatIsAlwaysRemoved) {
    const std::string good =
        TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<debut poslig=1 poscol=1>", "</debut>", "</cel>"});
    const std::string gzip = GzipText(good);
    // Dropping five bytes cuts into the checksum and length that end a gzip stream, so the corrupt
    // case is one where the packed text itself is still present. Plain text in this folder is
    // refused too, although the same text would parse.
    const struct {
        const char* what;
        std::string content;
        bool loads;
    } cases[] = {
        {"sound tree", gzip, true},
        {"tree that does not parse", GzipText(TreeLines({"<arbdiag numfich=menu0001>", "<cel>"})), false},
        {"corrupt gzip", gzip.substr(0, gzip.size() - 5), false},
        {"plain text", good, false},
    };
    for (const auto& c : cases) {
        inst.WriteFile("DATA/TEP/menu0001.S", c.content);
        // Listed after the input file is written, so any later difference is something BuildTree
        // left behind.
        const std::vector<std::string> before = rt::ListFolder("");
        Tree caller;
        // BuildTree returns a raw pointer that the caller owns, or null on failure; the unique_ptr
        // frees the tree at the end of each pass.
        std::unique_ptr<Tree> tree(caller.BuildTree("tepmenu0001", 0));
        EXPECT_EQ(tree != nullptr, c.loads) << c.what;
        if (tree) {
            EXPECT_EQ(tree->Name, "menu0001");
            EXPECT_EQ(CellAt(*tree, 0, 0)->Type_Of_Cell, "FIRST");
        }
        // Compared while the tree is still alive: the temporary file must be gone when BuildTree
        // returns, not when the tree is destroyed.
        EXPECT_EQ(rt::ListFolder(""), before) << c.what;
    }
}

TEST_F(TreeLoaderTest, ATreeFileLongerThanAnyTreeIsRefusedBeforeItIsRead) {
    const std::string tree =
        TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<debut poslig=1 poscol=1>", "</debut>", "</cel>"});
    // A file that claims the longest text and one byte more: made sparse, it costs no disc and,
    // refused before it is read, no memory.
    const struct {
        const char* what;
        long long length;
        int loads;
    } cases[] = {{"tree", static_cast<long long>(tree.size()), 1}, {"over the limit", kMaxTreeTextLength + 1, 0}};
    for (const auto& c : cases) {
        WriteTree("menu0001", tree);
        // For the first case the new length is the file's own, so nothing changes and the tree
        // loads. The second extends the same file to one byte over kMaxTreeTextLength, so its
        // length is all that differs.
        std::filesystem::resize_file(rt::RealPath("DATA\\MENU\\00\\menu0001.S"), static_cast<uintmax_t>(c.length));
        Tree caller;
        std::unique_ptr<Tree> loaded(caller.BuildTree("menu0001", 0));
        EXPECT_EQ(loaded != nullptr, c.loads == 1) << c.what;
    }
}

TEST_F(TreeLoaderTest, AnEncodedTreeThatDecodesPastTheLimitIsRefused) {
    // Line ends one byte past the longest text shrink to about a hundred kilobytes.
    std::string text = TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<debut poslig=1 poscol=1>", "</debut>"});
    // Pads the text with line ends to a total of kMaxTreeTextLength + 1. The file on disc stays
    // small, so its own length cannot trigger the refusal; the decoded length has to be checked.
    text.resize(static_cast<size_t>(kMaxTreeTextLength) + 1, '\n');
    inst.WriteFile("DATA/TEP/menu0001.S", GzipText(text));
    // clear() keeps the capacity, so shrink_to_fit() is called to ask for the large buffer back
    // before BuildTree decodes its own copy.
    text.clear();
    text.shrink_to_fit();
    const std::vector<std::string> before = rt::ListFolder("");
    Tree caller;
    // Wrapped in a unique_ptr so that a tree returned against expectation is freed as well.
    EXPECT_EQ(std::unique_ptr<Tree>(caller.BuildTree("tepmenu0001", 0)), nullptr);
    EXPECT_EQ(rt::ListFolder(""), before);
}

// The limit is 1 << 16, or 65536 cells, and is inclusive: that many load, one more is refused. At
// six bytes a cell the larger text is only about 390 KB, so the count needs a check of its own
// beside the text length.
TEST_F(TreeLoaderTest, ATreeOfMoreCellsThanAnyTreeIsRefused) {
    // The shortest cells: two short lines each, but some hundred bytes each once loaded.
    const auto tree = [](int cells) {
        // The opening line "a" is closed by "a/>", following the rule for closing text: first
        // character, slash, an empty rest, ">".
        std::string text = "<arbdiag numfich=menu0001>\n<cel>\n";
        for (int i = 0; i < cells; ++i)
            text += "a\na/>\n";
        return text + "</cel>\n";
    };
    const Loaded most = LoadText(tree(1 << 16));
    EXPECT_EQ(most.result, 1);
    // The cells have no position, so all of them fall into the single box at (-1, -1).
    EXPECT_EQ(most.tree->Boxes[0]->Cells.GetItemsInContainer(), 1 << 16);
    EXPECT_EQ(LoadText(tree((1 << 16) + 1)).result, 0);
}

// The new tree takes the titles of the tree on which BuildTree is called, but not its Kind. Each
// failure returns null: a file that does not exist, a name that is not a plain logical name, and a
// text that does not parse.
TEST_F(TreeLoaderTest, BuildTreeCarriesTheCallersTitles) {
    WriteTree("menu0002", TreeLines({"<arbdiag numfich=menu0002>", "<cel>", "</cel>"}));
    Tree caller;
    caller.Titles.Add(std::string("ENGINE"));
    // Any value other than 0 would do; it makes a Kind carried over to the new tree visible.
    caller.Kind = 6;
    std::unique_ptr<Tree> tree(caller.BuildTree("menu0002", 0));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name, "menu0002");
    EXPECT_EQ(tree->Titles, caller.Titles);
    EXPECT_EQ(tree->Kind, 0);

    EXPECT_EQ(caller.BuildTree("menu0099", 0), nullptr);
    EXPECT_EQ(caller.BuildTree("../menu0002", 0), nullptr);
    WriteTree("menu0003", TreeLines({"<arbdiag numfich=menu0003>", "<cel>"}));
    EXPECT_EQ(caller.BuildTree("menu0003", 0), nullptr);
}

// SearchFirstCell goes through the boxes in order and returns the first FIRST cell whose
// applicability holds; an empty block counts as holding.
TEST_F(TreeLoaderTest, TheEntryCellIsTheFirstFirstCellThatApplies) {
    const Loaded l =
        LoadText("<arbdiag numfich=menu0001>\r\n<cel>\r\n"
                 "<debut poslig=1 poscol=1>\r\n</debut>\r\n" // outside parts: applies ...
                 "<act poslig=1 poscol=1>\r\n</act>\r\n" +
                 TreeLines({"<partdiag>"}) + kDoesNotApply +
                 TreeLines({"<debut poslig=2 poscol=1>", "</debut>", "</partdiag>", "<partdiag>"}) + kFaulty +
                 TreeLines({"<debut poslig=3 poscol=1>", "</debut>", "</partdiag>", "<partdiag>"}) + kApplies +
                 TreeLines({"<debut poslig=4 poscol=1>", "</debut>", "</partdiag>", "</cel>"}));
    ASSERT_EQ(l.result, 1);
    Contexte context;
    // ... so the FIRST cell outside the parts is found first.
    EXPECT_EQ(l.tree->SearchFirstCell(&context), CellAt(*l.tree, 0, 0));

    const Loaded parts =
        LoadText("<arbdiag numfich=menu0001>\r\n<cel>\r\n" + TreeLines({"<partdiag>"}) + kDoesNotApply +
                 TreeLines({"<debut poslig=2 poscol=1>", "</debut>", "</partdiag>", "<partdiag>"}) + kFaulty +
                 TreeLines({"<debut poslig=3 poscol=1>", "</debut>", "</partdiag>", "<partdiag>"}) + kApplies +
                 TreeLines({"<debut poslig=4 poscol=1>", "</debut>", "</partdiag>", "</cel>"}));
    ASSERT_EQ(parts.result, 1);
    TreeCell* entry = parts.tree->SearchFirstCell(&context);
    EXPECT_EQ(entry, CellAt(*parts.tree, 2, 0));
    ASSERT_NE(entry, nullptr);
    // The chosen cell carries the First_Cell mark, while a FIRST cell that was passed over does
    // not, although no content has been loaded yet.
    EXPECT_EQ(entry->First_Cell, 1);
    EXPECT_EQ(CellAt(*parts.tree, 0, 0)->First_Cell, 0);

    // A tree without a FIRST cell still loads, so callers must be ready for a null entry cell.
    const Loaded none = LoadText(TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<act poslig=1 poscol=1>", "</act>",
                                            "<result>", "</result>", "</cel>"}));
    ASSERT_EQ(none.result, 1);
    EXPECT_EQ(none.tree->SearchFirstCell(&context), nullptr);
}

// Without a context no clause can be evaluated, so a cell with any clause is passed over, even one
// whose "<pour>" is empty. Box 2 is therefore the entry instead of box 0, box 3 gives its second
// cell, and box 4, whose only cell has a clause, gives null.
TEST_F(TreeLoaderTest, WithoutAContextOnlyCellsWithoutClausesAreChosen) {
    const std::string emptyClause = TreeLines({"<appl>", "<pour>", "</pour>", "</appl>"});
    const Loaded l =
        LoadText(TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<partdiag>"}) + kApplies +
                 TreeLines({"<debut poslig=1 poscol=1>", "</debut>", "</partdiag>", "<partdiag>"}) + emptyClause +
                 TreeLines({"<debut poslig=2 poscol=1>", "</debut>", "</partdiag>", "<debut poslig=3 poscol=1>",
                            "</debut>", "<partdiag>"}) +
                 kApplies +
                 TreeLines({"<act poslig=4 poscol=1>", "</act>", "</partdiag>", "<act poslig=4 poscol=1>", "</act>",
                            "<partdiag>"}) +
                 kApplies + TreeLines({"<act poslig=5 poscol=1>", "</act>", "</partdiag>", "</cel>"}));
    ASSERT_EQ(l.result, 1);
    Tree& tree = *l.tree;
    EXPECT_EQ(tree.SearchFirstCell(nullptr), CellAt(tree, 2, 0));
    EXPECT_EQ(tree.Boxes[3]->SelectCell(nullptr), CellAt(tree, 3, 1));
    EXPECT_EQ(tree.Boxes[4]->SelectCell(nullptr), nullptr);
    // With a context the clauses hold as usual.
    Contexte context;
    EXPECT_EQ(tree.SearchFirstCell(&context), CellAt(tree, 0, 0));
    EXPECT_EQ(tree.Boxes[4]->SelectCell(&context), CellAt(tree, 4, 0));

    // The only FIRST cell has a clause that would hold in a fresh context; with a null context
    // there is no fallback to it.
    const Loaded only = LoadText(TreeLines({"<arbdiag numfich=menu0001>", "<cel>", "<partdiag>"}) + kApplies +
                                 TreeLines({"<debut poslig=1 poscol=1>", "</debut>", "</partdiag>", "</cel>"}));
    ASSERT_EQ(only.result, 1);
    EXPECT_EQ(only.tree->SearchFirstCell(nullptr), nullptr);
}

// ---------------------------------------------------------------- the model

TEST_F(TreeLoaderTest, ANewCellIsBlank) {
    // The two text blocks exist from the start, so their lines can be counted without a null
    // check, whereas Content and the links to other cells and trees start as null.
    TreeCell cell;
    EXPECT_EQ(cell.Type_Of_Cell, "NOTYPE");
    EXPECT_EQ(cell.Change, "UNDEFINED");
    EXPECT_EQ(cell.Position, CellPosition(-1, -1));
    ASSERT_NE(cell.Appl_Text, nullptr);
    ASSERT_NE(cell.Cell_Text, nullptr);
    EXPECT_EQ(cell.Appl_Text->GetNbLines(), 0);
    EXPECT_EQ(cell.Cell_Text->GetNbLines(), 0);
    EXPECT_EQ(cell.Content, nullptr);
    EXPECT_EQ(cell.Sub_Tree, nullptr);
    EXPECT_EQ(cell.Owner_Tree, nullptr);
    EXPECT_EQ(cell.Previous_Cell, nullptr);
    EXPECT_EQ(cell.Gosub_Return, nullptr);
    // The flags are 0 or 1, so a sum of 0 means that none of the five is set.
    EXPECT_EQ(cell.First_Cell + cell.Menu_Cell + cell.Return_Mark + cell.Dispatch_Mark + cell.Empty_Cell, 0);
}

// Follows one tree through adding, finding and removing boxes. The steps build on each other,
// because each index and count depends on the calls before it.
TEST_F(TreeLoaderTest, BoxesAreFoundFromTheLast) {
    Tree tree;
    // Cells are allocated with new and not deleted here: AddCell hands them to the tree.
    auto cell = [](int line, int column) {
        auto* c = new TreeCell;
        c->Position = CellPosition(line, column);
        return c;
    };
    tree.AddCell(cell(1, 1));
    tree.AddCell(cell(1, 2));
    tree.AddCell(cell(1, 1));
    ASSERT_EQ(tree.Boxes.GetItemsInContainer(), 2);
    EXPECT_EQ(tree.Boxes[0]->Cells.GetItemsInContainer(), 2);

    auto* second = new Boxe;
    second->Position = CellPosition(1, 1);
    second->Cells.Add(cell(1, 1));
    // Adding a box at an occupied position does not merge the two. The new box goes to index 2
    // with its one cell, while box 0 stays in the list but loses its two cells; from then on (1,
    // 1) leads to index 2.
    tree.AddBoxe(second);
    const CellPosition at(1, 1);
    EXPECT_EQ(tree.FindBoxe(&at), 2);
    EXPECT_EQ(tree.Boxes[0]->Cells.GetItemsInContainer(), 0);
    EXPECT_EQ(tree.FindBoxe(nullptr), -1);
    const CellPosition nowhere(5, 5);
    EXPECT_EQ(tree.FindBoxe(&nowhere), -1);
    // A cell added afterwards joins the later box.
    tree.AddCell(cell(1, 1));
    EXPECT_EQ(tree.Boxes[2]->Cells.GetItemsInContainer(), 2);
    EXPECT_EQ(tree.Boxes[0]->Cells.GetItemsInContainer(), 0);

    Boxe a, b;
    // Two blank boxes are not equal, although both are empty; a box is equal to itself.
    EXPECT_EQ(a == b, 0);
    EXPECT_EQ(*second == *second, 1);
    EXPECT_EQ(*second == *tree.Boxes[1], 0);

    // Removes the whole box that holds the cell, its other cell included, and returns 0 for
    // success. The count goes from 3 to 2, and neither "second" nor its cells may be used after
    // this.
    EXPECT_EQ(tree.RemoveCellBoxe(second->Cells[0]), 0); // the later box at (1, 1)
    EXPECT_EQ(tree.Boxes.GetItemsInContainer(), 2);
    // This is the box at (1, 2). What remains is the emptied first box at (1, 1), so the next cell
    // at (1, 2) opens a new box at index 1.
    EXPECT_EQ(tree.RemoveBoxe(tree.Boxes[1]), 0);
    // With the boxes removed, a cell opens a box of its own again.
    tree.AddCell(cell(1, 2));
    ASSERT_EQ(tree.Boxes.GetItemsInContainer(), 2);
    EXPECT_EQ(tree.Boxes[1]->Cells.GetItemsInContainer(), 1);
    tree.FlushBoxes();
    tree.AddCell(cell(1, 1));
    EXPECT_EQ(tree.Boxes.GetItemsInContainer(), 1);
    tree.FlushBoxes();
    EXPECT_EQ(tree.GetBoxe(nullptr), nullptr);
    Boxe lone;
    // A box that is not in the tree gives -1 and is left alone, which matters here because "lone"
    // lives on the stack.
    EXPECT_EQ(tree.RemoveBoxe(&lone), -1);
}

// AddCell must find the right box however the list was changed before. Each change is followed by
// a cell at column 7, which has to join the last box there or open one.
TEST_F(TreeLoaderTest, ACellJoinsTheLastBoxOfItsPositionAfterAnyChangeOfTheBoxes) {
    auto cell = [](int column) {
        auto* c = new TreeCell;
        c->Position = CellPosition(0, column);
        return c;
    };
    auto boxe = [](int column) {
        auto* b = new Boxe;
        b->Position = CellPosition(0, column);
        return b;
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change; // on a tree with boxes at columns 0, 1 and 2
        int boxes;                         // after a cell at column 7 was added
        int cellsAt7;                      // in the last box at column 7
    };
    // In the first four cases the tree ends up with three boxes again, as many as before the
    // change, so the count alone does not reveal that the positions have moved. The fourth changes
    // the Boxes container directly, without going through the tree's own methods. With nothing
    // changed there is no box at column 7, so the cell opens a fourth.
    const std::vector<Case> cases = {
        {"box removed, box added", [&](Tree& t) { t.RemoveBoxe(t.Boxes[0]), t.AddBoxe(boxe(7)); }, 3, 1},
        {"cell's box removed, box added", [&](Tree& t) { t.RemoveCellBoxe(t.Boxes[1]->Cells[0]), t.AddBoxe(boxe(7)); },
         3, 1},
        {"boxes cleared, three added",
         [&](Tree& t) { t.FlushBoxes(), t.AddBoxe(boxe(3)), t.AddBoxe(boxe(7)), t.AddBoxe(boxe(4)); }, 3, 1},
        {"box replaced by hand", [&](Tree& t) { t.Boxes.Detach(2, TShouldDelete::Delete), t.Boxes.Add(boxe(7)); }, 3,
         1},
        {"box added", [&](Tree& t) { t.AddBoxe(boxe(7)); }, 4, 1},
        {"nothing changed", [](Tree&) {}, 4, 1},
    };
    for (const Case& c : cases) {
        Tree tree;
        for (int column : {0, 1, 2})
            tree.AddCell(cell(column));
        c.change(tree);
        TreeCell* added = cell(7);
        tree.AddCell(added);
        EXPECT_EQ(tree.Boxes.GetItemsInContainer(), c.boxes) << c.what;
        const CellPosition at7(0, 7);
        const int index = tree.FindBoxe(&at7);
        // ASSERT, because a missing box gives -1, which the next lines would use as an index.
        ASSERT_GE(index, 0) << c.what;
        EXPECT_EQ(tree.Boxes[index]->Cells.GetItemsInContainer(), c.cellsAt7) << c.what;
        EXPECT_EQ(tree.GetBoxe(added), tree.Boxes[index]) << c.what;
        EXPECT_EQ(added->Owner_Tree, &tree);
        // A further cell at an old position still joins its box.
        tree.AddCell(cell(7));
        EXPECT_EQ(tree.Boxes[index]->Cells.GetItemsInContainer(), c.cellsAt7 + 1) << c.what;
    }
}

// The entry mark depends on the cell's type alone and is set even if reading fails, so First_Cell
// does not prove that the content was read. The menu mark stays 0 here.
TEST_F(TreeLoaderTest, LoadingTheContentMarksEntryCellsEvenWhenItFails) {
    const struct {
        const char* type;
        int first;
    } cases[] = {{"FIRST", 1}, {"MULTI", 0}, {"ACT", 0}};
    for (const auto& c : cases) {
        TreeCell cell; // an empty cell block: no reader takes it
        cell.Type_Of_Cell = c.type;
        // Null context and dictionary are accepted here, as the empty block fails before either is
        // needed.
        EXPECT_EQ(cell.LoadContent(nullptr, nullptr, 0), 0) << c.type;
        EXPECT_EQ(cell.First_Cell, c.first) << c.type;
        EXPECT_EQ(cell.Menu_Cell, 0) << c.type;
        EXPECT_NE(cell.Content, nullptr) << c.type; // the partly filled content stays
    }
}

// A cell that cannot be read is told once, with the tree's file, the cell and the line of the
// element it does not take; a cell that reads shows nothing.
TEST_F(TreeLoaderTest, ACellThatCannotBeReadIsToldOnceWithItsFileCellAndElement) {
    // The first cell is readable; the second holds a "<unit>" inside "<valeur>" that its reader
    // does not take. The tree itself loads, since loading only splits the cells into lines.
    const Loaded l = LoadText(TreeLines({
        "<arbdiag numfich=menu0001>",
        "<cel>",
        "<debut poslig=1 poscol=1 destl=2 destc=3>",
        "<par>",
        "<phrase code=3>",
        "</phrase>",
        "</par>",
        "</debut>",
        "<test poslig=2 poscol=3 destouil=3 destouic=1 destnonl=3 destnonc=1>",
        "<operationspecifique type=AMORCAGE fonction=AMORCAGE_POMPE>",
        "<famille>INJ",
        "</famille>",
        "<testval type=egal>",
        "<valeur classe=u>",
        "<unit>mv",
        "</unit>",
        "</valeur>",
        "</testval>",
        "</operationspecifique>",
        "</test>",
        "</cel>",
    }));
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.tree->FilePath, "DATA\\MENU\\00\\menu0001.S");
    // Written after the tree is loaded but before the first LoadContent, so the setting is in
    // place when the cells' content is read.
    inst.WriteSetup("DtdVersion=DTD_MIXTE\n");
    Contexte context;
    TDictionnaire dictionnaire;
    // LoadContent takes the address of a dictionary pointer, hence the named variable.
    TDictionnaire* dico = &dictionnaire;
    // A reference to the live list, so each later check sees the boxes shown up to that point.
    const auto& boxes = inst.Display().MessageBoxes();
    EXPECT_EQ(CellAt(*l.tree, 0, 0)->LoadContent(&context, &dico, 0), 1);
    EXPECT_TRUE(boxes.empty());

    TreeCell* cell = CellAt(*l.tree, 1, 0);
    EXPECT_EQ(cell->LoadContent(&context, &dico, 0), 0);
    // The refused line is kept on the cell as it was written, and the same text appears in the
    // message and the debug trace.
    EXPECT_EQ(cell->Unread_Line, "<unit>mv");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Erreur d'arbre");
    EXPECT_EQ(boxes[0].text, "Cette cellule de l'arbre ne peut pas être lue : elle ne prend pas l'un de ses "
                             "éléments.\nFichier : DATA\\MENU\\00\\menu0001.S\nCellule : poslig=2 poscol=3\n"
                             "Élément : <unit>mv");
    EXPECT_NE(inst.Debug().find("Élément : <unit>mv"), std::string::npos) << "and the debug trace";
    // The engine reads the cell again at each step: the box is not shown again.
    EXPECT_EQ(cell->LoadContent(&context, &dico, 0), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

// Menu_Cell is set for a menu cell and also for an action cell that reads faults, First_Cell for a
// FIRST cell, and neither for an empty action cell, which still loads with result 1.
TEST_F(TreeLoaderTest, ASuccessfulLoadMarksMenusAndFaultReadings) {
    const Loaded l = LoadText(TreeLines({
        "<arbdiag numfich=menu0001>",
        "<cel>",
        "<mlien poslig=1 poscol=1>",
        "<mitemcell destl=2 destc=1>",
        "<par>",
        "<phrase code=1>",
        "</phrase>",
        "</par>",
        "</mitemcell>",
        "</mlien>",
        "<act poslig=2 poscol=1>",
        "<exec>",
        "<lecturedef>",
        "<typelecturedef>ABSOLU",
        "</typelecturedef>",
        "<def typedef=12 caract=A famille=INJ numfich=F1>",
        "<par>",
        "<phrase code=2>",
        "</phrase>",
        "</par>",
        "</def>",
        "</lecturedef>",
        "</exec>",
        "</act>",
        "<debut poslig=3 poscol=1>",
        "<par>",
        "<phrase code=3>",
        "</phrase>",
        "</par>",
        "</debut>",
        "<act poslig=4 poscol=1>",
        "</act>",
        "</cel>",
    }));
    ASSERT_EQ(l.result, 1);
    Contexte context;
    TDictionnaire dictionnaire;
    TDictionnaire* dico = &dictionnaire;
    const struct {
        int boxe;
        int first, menu;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 1, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        TreeCell* cell = CellAt(*l.tree, c.boxe, 0);
        EXPECT_EQ(cell->LoadContent(&context, &dico, 0), 1) << cell->Type_Of_Cell;
        EXPECT_EQ(cell->First_Cell, c.first) << cell->Type_Of_Cell;
        EXPECT_EQ(cell->Menu_Cell, c.menu) << cell->Type_Of_Cell;
        ASSERT_NE(cell->Content, nullptr);
    }
    EXPECT_NE(CellAt(*l.tree, 0, 0)->Content->Menu, nullptr);
    // The plain load reads the same content without touching the marks.
    TreeCell* menu = CellAt(*l.tree, 0, 0);
    // Cleared by hand, so that the next load would show if it set the mark again.
    menu->Menu_Cell = 0;
    // The qualified call runs DynamicPart's own version instead of TreeCell's. The marks are thus
    // the work of TreeCell::LoadContent, and code that calls the base version must not rely on
    // them.
    EXPECT_EQ(menu->DynamicPart::LoadContent(&context, &dico, 0), 1);
    EXPECT_EQ(menu->Menu_Cell, 0);
}

// Runs the loader over the complete demo files instead of hand-made fragments. Each must carry its
// own logical name in its header, have at least two boxes and offer an entry cell in a fresh
// context.
TEST_F(TreeLoaderTest, TheDemoTreesLoadWithAnEntryCell) {
    inst.CopyDemo();
    Contexte context;
    for (const char* name : {"menu0000", "menu0001", "menu0002", "more0001"}) {
        Tree root;
        std::unique_ptr<Tree> tree(root.BuildTree(name, 0));
        ASSERT_NE(tree, nullptr) << name;
        EXPECT_EQ(tree->Name, name);
        EXPECT_GT(tree->Boxes.GetItemsInContainer(), 1) << name;
        EXPECT_NE(tree->SearchFirstCell(&context), nullptr) << name;
    }
}

} // namespace
