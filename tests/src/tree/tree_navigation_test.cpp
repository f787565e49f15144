/*
 * Walks small trees, written as text and loaded through BuildTree, and checks where each step
 * leads and what it leaves behind. NextCell follows the destinations of a cell, loads linked or
 * called trees into that cell's Sub_Tree and records the path in Previous_Cell; FormerCell follows
 * the path back, unloading trees and popping what the cells pushed onto the context. The current
 * cell is passed as a slot the call can change, because a step may destroy the tree that owns it.
 * Tree::RetourArriere, the client history and the trace switch are shared by all trees, so tests
 * set them before relying on them.
 */
#include "tree/Tree.h"

#include "cards/ContexteItems.h"
#include "cards/LectureZi.h"
#include "cards/TestGlobal.h"
#include "cards/cLectureDefauts.h"
#include "forms/globaldata.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"
#include "tree/Trace.h"
#include "tree_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests count on a fresh Contexte accepting NON_MUX and refusing ABS; put in front of a cell
// inside a partdiag, these blocks decide whether that cell can be chosen.
const std::string kApplies = TreeLines({"<appl>", "<pour>", "<descr>NON_MUX", "</descr>", "</pour>", "</appl>"});
const std::string kDoesNotApply = TreeLines({"<appl>", "<pour>", "<descr>ABS", "</descr>", "</pour>", "</appl>"});

// A cell of its own type and kind of tree, for the history tests.
struct Chain {
    // Trees and cells are held by pointer, so the addresses Add returns stay valid while the
    // vectors grow. Cells are declared after the trees and thus destroyed before the trees their
    // Owner_Tree points to. Previous_Cell links own nothing, which lets a test close them into a
    // loop.
    std::vector<std::unique_ptr<Tree>> trees;
    std::vector<std::unique_ptr<TreeCell>> cells;
    Boxe returnBoxe;

    TreeCell* Add(int kind) {
        trees.push_back(std::make_unique<Tree>());
        trees.back()->Kind = kind;
        cells.push_back(std::make_unique<TreeCell>());
        cells.back()->Owner_Tree = trees.back().get();
        return cells.back().get();
    }
};

class TreeNavigationTest : public TreeFileTest {
protected:
    // Loads the text as the tree of that name, of that kind.
    std::unique_ptr<Tree> Load(const std::string& name, const std::string& text, int kind) {
        WriteTree(name, text);
        // BuildTree is a member, so a throwaway tree is needed to call it; the tree it returns
        // belongs to the caller.
        Tree scratch;
        std::unique_ptr<Tree> tree(scratch.BuildTree(name, 0));
        // This check records a failure without stopping the test, so callers must still assert
        // that the result is not null before using it.
        EXPECT_NE(tree, nullptr) << name;
        // The kind is set before the first step because trees loaded during navigation take over
        // the kind of the tree that loads them.
        if (tree) tree->Kind = kind;
        return tree;
    }
    static std::string Tree_(const std::string& name, const std::string& cells) {
        return TreeLines({"<arbdiag numfich=" + name + ">", "<cel>"}) + cells + TreeLines({"</cel>"});
    }
    // The cell `index` of the box at (line, column).
    static TreeCell* At(Tree& tree, int line, int column, int index = 0) {
        // The order here is line, then column, the reverse of GotoCell.
        const CellPosition position(line, column);
        const int boxe = tree.FindBoxe(&position);
        // Both a missing box and an index past the last cell give null, so a comparison with At
        // can also pass by accident when null is returned on both sides.
        if (boxe < 0 || index >= tree.Boxes[boxe]->Cells.GetItemsInContainer()) return nullptr;
        return tree.Boxes[boxe]->Cells[index];
    }
    // The marker text tells a trace that was never created from one that exists but is empty.
    std::string TraceTxt() const { return inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : "<none>"; }

    Contexte context;
};

TEST_F(TreeNavigationTest, FollowsTheDestinationsOfTheOpeningTag) {
    // Box (5, 5) holds a cell that applies, box (6, 6) only one that does not.
    const std::string targets = TreeLines({"<act poslig=5 poscol=5>", "</act>", "<partdiag>"}) + kDoesNotApply +
                                TreeLines({"<act poslig=6 poscol=6>", "</act>", "</partdiag>"});
    // Each row gives the opening tag, an optional body line, the answer, whether box (5, 5) is
    // reached and the Change left on the cell. Change is set even when the step leads nowhere: a
    // test answered NO without a destination for NO returns null, yet its Change is NO. Box (7, 7)
    // does not exist, while (6, 6) exists but has no cell that applies; both give null. With an
    // empty body the test ignores its answer and follows the plain destination.
    const struct {
        const char* opening;
        const char* body;
        const char* answer;
        bool found;
        const char* change;
    } cases[] = {
        {"<act poslig=1 poscol=1 destl=5 destc=5>", "", "Not used", true, "NEXT"},
        {"<debut poslig=1 poscol=1 destl=5 destc=5>", "", "Not used", true, "NEXT"},
        {"<act poslig=1 poscol=1>", "", "Not used", false, "NEXT"},
        {"<act poslig=1 poscol=1 destl=-1 destc=-1>", "", "Not used", false, "NEXT"},
        {"<act poslig=1 poscol=1 destl=7 destc=7>", "", "Not used", false, "NEXT"},
        {"<act poslig=1 poscol=1 destl=6 destc=6>", "", "Not used", false, "NEXT"},
        {"<test poslig=1 poscol=1 destouil=5 destouic=5>", "", "YES", true, "YES"},
        {"<test poslig=1 poscol=1 destouil=5 destouic=5>", "", "NO", false, "NO"},
        {"<test poslig=1 poscol=1 destouil=5 destouic=5>", "", "Not used", false, "UNDEFINED"},
        {"<test poslig=1 poscol=1 destnonl=5 destnonc=5>", "", "NO", true, "NO"},
        {"<test poslig=1 poscol=1 destl=5 destc=5>", "<vide>", "YES", true, "NEXT"},
        {"<mlien poslig=1 poscol=1 destl=5 destc=5>", "", "Not used", false, "UNDEFINED"},
        {"<titrearbre poslig=1 poscol=1 destl=5 destc=5>", "", "Not used", false, "UNDEFINED"},
        {"<cellule poslig=1 poscol=1 destl=5 destc=5>", "", "Not used", false, "UNDEFINED"},
    };
    for (const auto& c : cases) {
        const std::string opening = c.opening;
        // Takes the text between the bracket and the first blank to build the closing tag: in
        // "<act poslig=1 ..." the blank is at index 4, so three characters from index 1 give
        // "act".
        const std::string tag = opening.substr(1, opening.find(' ') - 1);
        std::string cell = opening + "\r\n";
        if (*c.body) cell += std::string(c.body) + "\r\n";
        cell += "</" + tag + ">\r\n";
        // A tree is loaded afresh for each row, so Change and Previous_Cell carry nothing over
        // from the row before.
        std::unique_ptr<Tree> tree = Load("menu0001", Tree_("menu0001", cell + targets), 2);
        ASSERT_NE(tree, nullptr) << c.opening;
        TreeCell* current = At(*tree, 1, 1);
        TreeCell* slot = current;
        // Preset to 1 so that the 0 expected below proves that a forward step clears the flag,
        // even one that finds no cell.
        Tree::RetourArriere = 1;
        TreeCell* next = tree->NextCell(slot, &context, c.answer);
        EXPECT_EQ(next, c.found ? At(*tree, 5, 5) : nullptr) << c.opening << " " << c.answer;
        EXPECT_EQ(current->Change, c.change) << c.opening << " " << c.answer;
        EXPECT_EQ(Tree::RetourArriere, 0) << c.opening;
        // No tree is unloaded here, so the slot must still hold the cell the step started from.
        EXPECT_EQ(slot, current) << c.opening;
        if (next) {
            EXPECT_EQ(next->Previous_Cell, current) << c.opening;
        }
    }
}

TEST_F(TreeNavigationTest, AnActionChoosesTheFirstAlternativeThatApplies) {
    // Box (2, 1) gets three alternatives: one refused, one whose condition holds and one without
    // condition. The answer must be index 1, which rules out both taking the first cell blindly
    // and preferring the unconditional one.
    std::unique_ptr<Tree> tree =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=2 destc=1>", "</act>", "<partdiag>"}) +
                                   kDoesNotApply + TreeLines({"<act poslig=2 poscol=1>", "</act>", "</partdiag>"}) +
                                   TreeLines({"<partdiag>"}) + kApplies +
                                   TreeLines({"<act poslig=2 poscol=1>", "</act>", "</partdiag>"}) +
                                   TreeLines({"<act poslig=2 poscol=1>", "</act>"})),
             2);
    ASSERT_NE(tree, nullptr);
    // Cells written at the same position share one box, in file order; Boxes[1] is the second
    // position met in the text.
    ASSERT_EQ(tree->Boxes[1]->Cells.GetItemsInContainer(), 3);
    TreeCell* act = At(*tree, 1, 1);
    TreeCell* slot = act;
    TreeCell* next = tree->NextCell(slot, &context, "Not used");
    EXPECT_EQ(next, At(*tree, 2, 1, 1));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Previous_Cell, act);
    EXPECT_EQ(act->Change, "NEXT");
    EXPECT_NE(inst.Debug().find("Tree::NextCell ==> CteTypeACT\n"), std::string::npos);
}

TEST_F(TreeNavigationTest, ALinkLoadsTheLinkedTreeAndTheStepBackUnloadsIt) {
    std::unique_ptr<Tree> root =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=1 destc=2>", "</act>",
                                          "<lien poslig=1 poscol=2 numfich=menu0002>", "</lien>"})),
             6);
    ASSERT_NE(root, nullptr);
    // A title on the root makes the later comparison meaningful, since two empty title lists would
    // be equal without anything being handed down.
    root->Titles.Add(std::string("TITLE"));
    WriteTree("menu0002", Tree_("menu0002", TreeLines({"<debut poslig=1 poscol=1>", "</debut>"})));
    TreeCell* act = At(*root, 1, 1);
    TreeCell* link = At(*root, 1, 2);
    TreeCell* slot = act;
    // One call makes two hops: from the action to the link, then into the first cell of the tree
    // the link loads. Both hops are recorded in Previous_Cell, so the way back can go through the
    // link.
    TreeCell* first = root->NextCell(slot, &context, "Not used");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(link->Sub_Tree, nullptr);
    // The link owns the loaded tree through Sub_Tree, and so the returned cell lives just as long
    // as that tree stays loaded.
    EXPECT_EQ(first->Owner_Tree, link->Sub_Tree.get());
    EXPECT_EQ(first->Type_Of_Cell, "FIRST");
    EXPECT_EQ(first->First_Cell, 1);
    EXPECT_EQ(first->Previous_Cell, link);
    EXPECT_EQ(link->Previous_Cell, act);
    EXPECT_EQ(link->First_Cell, 1);
    EXPECT_EQ(link->Change, "LINK");
    EXPECT_EQ(act->Change, "NEXT");
    EXPECT_EQ(link->Sub_Tree->Kind, 6);
    EXPECT_EQ(link->Sub_Tree->Name, "menu0002");
    EXPECT_EQ(link->Sub_Tree->Titles, root->Titles);
    EXPECT_EQ(TraceTxt(), "$TECH$$FCT$$FET$$TL$menu0002\r\n\r\n");

    // Back from the linked tree's first cell: the tree goes, and the link is passed over.
    slot = first;
    // The call runs on the very tree it unloads. Afterwards "first" points to a destroyed cell,
    // which is why the slot is moved to the link and must be used in its place.
    TreeCell* back = link->Sub_Tree->FormerCell(slot, &context, 0);
    EXPECT_EQ(back, act);
    EXPECT_EQ(slot, link); // not the unloaded cell
    EXPECT_EQ(link->Sub_Tree, nullptr);
    EXPECT_EQ(Tree::RetourArriere, 1);
    EXPECT_EQ(link->Change, "UNDEFINED");

    // A link to a tree that cannot be loaded leads nowhere and writes nothing.
    inst.WriteFile("TRACE.TXT", "");
    // The tree was unloaded above, so the link has to read the file again and now finds it empty.
    // The trace is emptied first so that anything written by the failed load would show.
    inst.WriteFile("DATA/MENU/00/menu0002.S", "");
    slot = act;
    EXPECT_EQ(root->NextCell(slot, &context, "Not used"), nullptr);
    EXPECT_EQ(link->Sub_Tree, nullptr);
    EXPECT_EQ(TraceTxt(), "");
}

TEST_F(TreeNavigationTest, ASubTreeCallWithoutReturnPointLoadsNothing) {
    std::unique_ptr<Tree> root =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=1 destc=2>", "</act>",
                                          "<sarbre poslig=1 poscol=2 numfich=menu0003>", "</sarbre>",
                                          "<sarbre poslig=1 poscol=3 numfich=menu0003 destl=9 destc=9>", "</sarbre>"})),
             2);
    ASSERT_NE(root, nullptr);
    WriteTree("menu0003", Tree_("menu0003", TreeLines({"<debut poslig=1 poscol=1>", "</debut>"})));
    // Column 2 has no destination at all and column 3 names a box that does not exist. Either way
    // there is nowhere to come back to, so the call is given up before the tree is loaded; the
    // absent trace file confirms it, as a load writes the tree's name there.
    for (int column : {2, 3}) {
        TreeCell* call = At(*root, 1, column);
        TreeCell* slot = call;
        EXPECT_EQ(root->NextCell(slot, &context, "Not used"), nullptr) << column;
        EXPECT_EQ(call->Sub_Tree, nullptr) << column;
        EXPECT_EQ(call->Gosub_Return, nullptr) << column;
        EXPECT_EQ(call->Change, "GOSUB") << column;
    }
    EXPECT_EQ(TraceTxt(), "<none>");
}

TEST_F(TreeNavigationTest, TheResultOfACalledSubTreeReturnsToTheCallersDestination) {
    // These four kinds must treat the return from a call alike, although they differ in how they
    // search the history when no call is pending.
    for (int kind : {2, 5, 6, 7}) {
        std::unique_ptr<Tree> root =
            Load("menu0001",
                 Tree_("menu0001", TreeLines({"<debut poslig=1 poscol=1 destl=1 destc=2>", "</debut>",
                                              "<sarbre poslig=1 poscol=2 numfich=menu0003 destl=1 destc=3>",
                                              "</sarbre>", "<partdiag>"}) +
                                       kDoesNotApply +
                                       TreeLines({"<act poslig=1 poscol=3>", "</act>", "</partdiag>",
                                                  "<act poslig=1 poscol=3>", "</act>"})),
                 kind);
        ASSERT_NE(root, nullptr);
        WriteTree("menu0003", Tree_("menu0003", TreeLines({"<debut poslig=1 poscol=1 destl=1 destc=2>", "</debut>",
                                                           "<result poslig=1 poscol=2>", "</result>"})));
        // The file survives from one kind to the next, and the check below compares its whole
        // content, so each round starts from an empty one.
        inst.WriteFile("TRACE.TXT", "");
        TreeCell* call = At(*root, 1, 2);
        TreeCell* current = root->SearchFirstCell(&context);
        ASSERT_EQ(current, At(*root, 1, 1));

        // Forward through the call into the sub-tree.
        current = root->NextCell(current, &context, "Not used");
        ASSERT_NE(current, nullptr) << kind;
        ASSERT_NE(call->Sub_Tree, nullptr) << kind;
        EXPECT_EQ(current->Owner_Tree, call->Sub_Tree.get());
        EXPECT_EQ(current->Previous_Cell, call);
        // What is kept is the box at (1, 3), not a cell. The alternative is chosen when the call
        // returns, which is how the refused cell at index 0 is skipped and index 1 reached.
        EXPECT_EQ(call->Gosub_Return, root->Boxes[2]);
        EXPECT_EQ(call->Change, "GOSUB");
        EXPECT_EQ(call->Sub_Tree->Kind, kind);
        EXPECT_EQ(TraceTxt(), "$TECH$$FCT$$FET$$TL$menu0003\r\n\r\n");
        current = current->Owner_Tree->NextCell(current, &context, "Not used");
        ASSERT_NE(current, nullptr);
        ASSERT_EQ(current->Type_Of_Cell, "RES");
        // The result finds the call by walking back along Previous_Cell to a cell whose
        // Gosub_Return is set.
        EXPECT_EQ(current->HasPendingGosub(), 1);

        // The result: back to the caller, on to its destination; the sub-tree is unloaded.
        TreeCell* slot = current;
        // The result cell dies with the sub-tree during this step, so "current" must not be used
        // afterwards. The slot is moved to the call, which survives in the root and becomes the
        // predecessor of the next cell.
        TreeCell* next = current->Owner_Tree->NextCell(slot, &context, "Not used");
        EXPECT_EQ(next, At(*root, 1, 3, 1)) << kind;
        EXPECT_EQ(slot, call) << kind;
        EXPECT_EQ(call->Sub_Tree, nullptr) << kind;
        // The return point has to be cleared once used; otherwise cells after the call would still
        // see a pending return and a later result would jump back here.
        EXPECT_EQ(call->Gosub_Return, nullptr) << kind;
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Previous_Cell, call);
        EXPECT_EQ(Tree::RetourArriere, 0);
        EXPECT_EQ(next->HasPendingGosub(), 0);
    }
}

TEST_F(TreeNavigationTest, AFailedSubTreeCallLeavesNoPendingReturn) {
    std::unique_ptr<Tree> root =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=1 destc=2>", "</act>",
                                          "<sarbre poslig=1 poscol=2 numfich=menu0004 destl=1 destc=3>", "</sarbre>",
                                          "<result poslig=1 poscol=3>", "</result>"})),
             2);
    ASSERT_NE(root, nullptr);
    // A tree without an entry cell.
    WriteTree("menu0004", Tree_("menu0004", TreeLines({"<act poslig=1 poscol=1>", "</act>"})));
    TreeCell* call = At(*root, 1, 2);
    TreeCell* slot = At(*root, 1, 1);
    // The file loads but has no debut cell to enter, so the call fails after its return point was
    // found. Everything set up for it must be undone, as the next checks show.
    EXPECT_EQ(root->NextCell(slot, &context, "Not used"), nullptr);
    EXPECT_EQ(call->Gosub_Return, nullptr);
    EXPECT_EQ(call->Sub_Tree, nullptr);
    EXPECT_EQ(call->First_Cell, 0);
    // A result cell after the call does not return to it.
    TreeCell* result = At(*root, 1, 3);
    // Linked by hand, since the failed call gives no way to reach this cell by navigation. A
    // return point left on the call would be found from here.
    result->Previous_Cell = call;
    EXPECT_EQ(result->HasPendingGosub(), 0);
}

TEST_F(TreeNavigationTest, ATreeThatCallsItselfIsRefusedBeyondTheDeepestNesting) {
    std::unique_ptr<Tree> root =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<debut poslig=1 poscol=1 destl=1 destc=2>", "</debut>",
                                          "<sarbre poslig=1 poscol=2 numfich=menu0001 destl=1 destc=3>", "</sarbre>",
                                          "<result poslig=1 poscol=3>", "</result>"})),
             2);
    ASSERT_NE(root, nullptr);
    TreeCell* current = root->SearchFirstCell(&context);
    ASSERT_NE(current, nullptr);
    int calls = 0;
    // Every pass starts on a first cell, goes through the call at (1, 2) and enters a new copy of
    // menu0001 one level deeper. The loop ends at the first null, which is the refused call.
    while (TreeCell* next = current->Owner_Tree->NextCell(current, &context, "Not used")) {
        // Bounds the loop as well as checking it: without a limit in the tree code, the test fails
        // at call 257 and does not go on loading trees.
        ASSERT_LE(++calls, 256);
        ASSERT_EQ(next->Owner_Tree, next->Previous_Cell->Sub_Tree.get());
        current = next;
    }
    EXPECT_EQ(calls, 256);
    // The call one level too deep fails as a call fails: nothing loaded, no return pending.
    TreeCell* refused = At(*current->Owner_Tree, 1, 2);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->Change, "GOSUB");
    EXPECT_EQ(refused->Sub_Tree, nullptr);
    EXPECT_EQ(refused->Gosub_Return, nullptr);
    EXPECT_NE(inst.Debug().find("Tree::CallSubTree ==> menu0001 : plus de 256 sous-arbres imbriqués, appel refusé\n"),
              std::string::npos);

    // Back out of one level: the tree it leaves can call again.
    TreeCell* slot = current;
    // Stepping back unloads the deepest tree and passes over the call that opened it, landing on
    // the first cell one level up.
    TreeCell* back = current->Owner_Tree->FormerCell(slot, &context, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type_Of_Cell, "FIRST");
    // With 255 trees nested again, one more call is allowed. It shows that the limit follows the
    // present depth and not the number of calls made so far.
    EXPECT_EQ(back->Owner_Tree->NextCell(back, &context, "Not used")->Type_Of_Cell, "FIRST");
}

TEST_F(TreeNavigationTest, NestedTreesTensOfThousandsDeepAreDestroyedWithoutRecursion) {
    // Left to the default destructors, each level would nest further calls: tree, cell, then the
    // cell's Sub_Tree. At 20000 levels that can exhaust the stack, so a crash here means the
    // teardown has become recursive.
    constexpr int kDepth = 20000;
    // A chain of trees, each loaded by the one cell of the tree above.
    const auto chain = [](Tree& top) {
        Tree* tree = &top;
        for (int i = 0; i < kDepth; ++i) {
            auto* cell = new TreeCell;
            cell->Position = CellPosition(1, 1);
            tree->AddCell(cell);
            cell->Sub_Tree = std::make_unique<Tree>();
            tree = cell->Sub_Tree.get();
        }
    };
    // Destruction can start in three places, and each must take the chain apart iteratively: the
    // top tree itself, a Sub_Tree reset from outside, and the removal of the box that holds the
    // cell.
    const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<Tree>&)>>> ends = {
        {"the tree destroyed", [](std::unique_ptr<Tree>& top) { top.reset(); }},
        {"its cell's tree unloaded", [](std::unique_ptr<Tree>& top) { top->Boxes[0]->Cells[0]->Sub_Tree.reset(); }},
        {"its box removed", [](std::unique_ptr<Tree>& top) { EXPECT_EQ(top->RemoveBoxe(top->Boxes[0]), 0); }},
    };
    for (const auto& [what, end] : ends) {
        auto top = std::make_unique<Tree>();
        chain(*top);
        end(top);
        SCOPED_TRACE(what);
        // The first way leaves no tree to look at. The other two keep the top tree, which must
        // have lost either its box or the tree below its cell.
        if (top) {
            EXPECT_TRUE(top->Boxes.GetItemsInContainer() == 0 || !top->Boxes[0]->Cells[0]->Sub_Tree);
        }
    }
}

TEST_F(TreeNavigationTest, StepsBackOverCellsTheUserDidNotSee) {
    std::unique_ptr<Tree> tree = Load("menu0001",
                                      Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=1 destc=2>", "</act>",
                                                                   "<act poslig=1 poscol=2 destl=1 destc=3>", "<vide>",
                                                                   "</act>", "<act poslig=1 poscol=3>", "</act>"})),
                                      2);
    ASSERT_NE(tree, nullptr);
    // With 0 the step back skips the empty cell and returns to (1, 1); with 1 it stops at the
    // direct predecessor, (1, 2), and leaves RetourArriere at 0.
    for (int oneStep : {0, 1}) {
        TreeCell* a = At(*tree, 1, 1);
        TreeCell* current = a;
        current = tree->NextCell(current, &context, "Not used");
        ASSERT_EQ(current, At(*tree, 1, 2));
        current = tree->NextCell(current, &context, "Not used"); // the empty cell goes on to its destination
        ASSERT_EQ(current, At(*tree, 1, 3));
        TreeCell* b = current;
        Tree::RetourArriere = 0;
        TreeCell* back = tree->FormerCell(current, &context, oneStep);
        EXPECT_EQ(back, oneStep ? At(*tree, 1, 2) : a) << oneStep;
        EXPECT_EQ(Tree::RetourArriere, oneStep ? 0 : 1) << oneStep;
        EXPECT_EQ(b->Change, "UNDEFINED");
        EXPECT_EQ(current, b); // nothing was unloaded: the slot stays
    }

    // The first cell of the root tree has nowhere to go back to.
    TreeCell* first = At(*tree, 1, 1);
    first->Previous_Cell = nullptr;
    TreeCell* slot = first;
    Tree::RetourArriere = 0;
    // Without a predecessor the step returns the cell it was given, not null, and still marks the
    // move as a step back.
    EXPECT_EQ(tree->FormerCell(slot, &context, 0), first);
    EXPECT_EQ(Tree::RetourArriere, 1);
}

TEST_F(TreeNavigationTest, TheStepBackUndoesWhatTheCellPushedOntoTheContext) {
    CContext* zorvane = ZORVANE_GlobalExternalData::gObj()->getContext();
    // A row pairs what running the cell would have pushed with the marks that running would have
    // left in its content. FormerCell sees just the marks and pops accordingly, so the two must
    // match or the depth comes out wrong. The optional check covers effects outside the context
    // stack.
    const struct {
        const char* what;
        std::function<void(Contexte&)> push;
        std::function<void(TCellContent&)> content;
        std::function<void()> check;
    } cases[] = {
        {"type-approval choices", [](Contexte& x) { x.PushMineDescrs(StringArray()); },
         [](TCellContent& c) {
             c.AjoutContexte.liste_min = std::make_unique<SetTypeMin>();
             // Two marks are present but there was one push. Just one of them may cause a pop, or
             // the depth would drop below its starting value.
             c.ExecDatas.LectureZi = std::make_unique<LectureZi>(); // the earlier row wins
         },
         nullptr},
        {"zone reading", [](Contexte& x) { x.PushZi(StringArray(), ListString()); },
         [](TCellContent& c) { c.ExecDatas.LectureZi = std::make_unique<LectureZi>(); },
         [zorvane] {
             // Undoing a zone reading also forgets the calculator and motor types derived on the
             // global context, which the loop below fills beforehand.
             EXPECT_EQ(zorvane->GetCalculatorType(), "");
             EXPECT_EQ(zorvane->GetMotorType(), "");
         }},
        {"zone pushed by the engine", [](Contexte& x) { x.PushZi(StringArray(), ListString()); },
         [](TCellContent& c) { c.ExecDatas.ZiPushed = 1; }, nullptr},
        {"entry of the serial number", [](Contexte& x) { x.PushCommercialNum(SerialNumber(5)); },
         [](TCellContent& c) { c.AjoutContexte.saisie = std::make_unique<Saisie>(); },
         [zorvane] {
             EXPECT_EQ(zorvane->GetVIN(), "");
             EXPECT_EQ(zorvane->GetKM(), "");
         }},
        {"type list", [](Contexte& x) { x.PushCommercialType("T", 0); },
         [](TCellContent& c) { c.AjoutContexte.liste_type = std::make_unique<SetOfContexte_Items>(); }, nullptr},
        {"load", [](Contexte& x) { x.PushCharge(StringArray()); },
         [](TCellContent& c) { c.AjoutContexte.charge = std::make_unique<Charge>(); }, nullptr},
        {"load and unload",
         [](Contexte& x) {
             // Two pushes and two marks: loading and unloading are popped separately, both in a
             // single step back.
             x.PushCharge(StringArray());
             x.PushDecharge();
         },
         [](TCellContent& c) {
             c.AjoutContexte.charge = std::make_unique<Charge>();
             c.AjoutContexte.decharge = 1;
         },
         nullptr},
        {"flash zone", [](Contexte& x) { x.PushFlash(StringArray()); },
         [](TCellContent& c) { c.ExecDatas.LectureZiFlash = std::make_unique<LectureZiFlash>(); }, nullptr},
        {"global test",
         [](Contexte& x) {
             // The global test keeps a mark for each thing it pushed, here a function and a zone,
             // and each mark costs one pop.
             x.PushFonction(StringArray());
             x.PushZi(StringArray(), ListString());
         },
         [](TCellContent& c) {
             c.ExecDatas.TestGlobal = std::make_unique<TestGlobal>();
             c.ExecDatas.TestGlobal->zi_pushed = 1;
             c.ExecDatas.TestGlobal->fonction = std::make_unique<TestGlobalFonction>("f", ListString(), ListString());
         },
         nullptr},
        {"identification",
         [](Contexte& x) {
             x.PushIdentification(StringArray(), StringArray(), "", "", "", "");
             // The identification entry lies beneath a menu entry. Undoing must remove the entry
             // of type 4 and leave the one of type 1, so popping the top entry would not do.
             FacadeClientHistoric().Push(4, "ident", 0);
             FacadeClientHistoric().Push(1, "menu", 0);
         },
         [](TCellContent& c) {
             c.ExecDatas.Identification = std::make_unique<Identification>(ListString(), ListString(), ListString());
         },
         [] {
             ASSERT_EQ(FacadeClientHistoric::Entries().size(), 1u);
             EXPECT_EQ(FacadeClientHistoric::Entries()[0].type, 1);
         }},
        {"automatic coding", [](Contexte& x) { x.PushTlcdgAutoResult("OK"); },
         [](TCellContent& c) { c.ExecDatas.IsTelecodageAuto = 1; }, nullptr},
        {"remote download", [](Contexte& x) { x.PushTlchgtResult("OK"); },
         [](TCellContent& c) { c.ExecDatas.IsTchgtCalcDistance = 1; }, nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Tree> tree = Load(
            "menu0001",
            Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1>", "</act>", "<act poslig=1 poscol=2>", "</act>"})),
            2);
        ASSERT_NE(tree, nullptr);
        FacadeClientHistoric::Clear();
        // Values that are not empty, so that the checks can tell a cleared field from one that was
        // never set.
        zorvane->SetCalculatorType("BSI");
        zorvane->SetMotorType("QN10");
        zorvane->SetVIN("VF3");
        zorvane->SetKM("100");
        Contexte x;
        // The starting depth is read and not assumed to be zero; what counts is that pushes and
        // pops cancel out.
        const int depth = x.GetDepth();
        c.push(x);
        TreeCell* cell = At(*tree, 1, 2);
        // The history is linked by hand because the cell is never run; its content is then filled
        // as if it had been.
        cell->Previous_Cell = At(*tree, 1, 1);
        cell->Content = std::make_unique<TCellContent>();
        c.content(*cell->Content);
        TreeCell* slot = cell;
        EXPECT_EQ(tree->FormerCell(slot, &x, 0), At(*tree, 1, 1)) << c.what;
        EXPECT_EQ(x.GetDepth(), depth) << c.what;
        EXPECT_EQ(cell->Content, nullptr) << c.what;
        // A row with nullptr holds an empty function, which tests false here; calling it would
        // throw.
        if (c.check) c.check();
    }

    // A fault reading resets the selected fault.
    std::unique_ptr<Tree> tree = Load(
        "menu0001",
        Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1>", "</act>", "<act poslig=1 poscol=2>", "</act>"})), 2);
    ASSERT_NE(tree, nullptr);
    TreeCell* cell = At(*tree, 1, 2);
    cell->Previous_Cell = At(*tree, 1, 1);
    cell->Content = std::make_unique<TCellContent>();
    cell->Content->ExecDatas.LectureDefauts = std::make_unique<cLectureDefauts>();
    // This undo changes a value and not the stack depth, hence its own test: the code set here
    // must go back to "00Z", the value for no selected fault.
    context.SetCodeDefaut("P0100");
    TreeCell* slot = cell;
    tree->FormerCell(slot, &context, 0);
    EXPECT_EQ(context.GetCodeDefaut(), "00Z");
}

TEST_F(TreeNavigationTest, SteppingBackPastAMenuThatWasLeftPopsTheClientHistory) {
    std::unique_ptr<Tree> tree = Load(
        "menu0001",
        Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1>", "</act>", "<mlien poslig=1 poscol=2>", "</mlien>"})),
        2);
    ASSERT_NE(tree, nullptr);
    TreeCell* menu = At(*tree, 1, 2);
    // The order matters: the session is one shared object, the round with 0 expects it closed, and
    // the round with 1 leaves it open with nothing in this loop to close it.
    for (int back : {0, 1}) {
        FacadeClientHistoric::Clear();
        FacadeClientHistoric().Push(1, "locked menu", 1);
        FacadeClientHistoric().Push(1, "menu", 0);
        context.SetEtatRecoV4(1);
        menu->Previous_Cell = At(*tree, 1, 1);
        // The flag found on entry decides. At 1, leaving the menu cell pops one history entry (2
        // becomes 1), opens the session and resets the reco state; at 0 all three stay as they
        // were.
        Tree::RetourArriere = back;
        TreeCell* slot = menu;
        EXPECT_EQ(tree->FormerCell(slot, &context, 1), At(*tree, 1, 1));
        EXPECT_EQ(FacadeClientHistoric::Entries().size(), back ? 1u : 2u) << back;
        EXPECT_EQ(CCOMBoardSession::getInstance()->isSessionOuverte(), back) << back;
        EXPECT_EQ(context.GetEtatRecoV4(), back ? 0 : 1) << back;
    }
}

TEST_F(TreeNavigationTest, SteppingBackPastASwitchedOffTraceSwitchesItOnAgain) {
    std::unique_ptr<Tree> tree =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1>", "</act>", "<act poslig=1 poscol=2>", "</act>",
                                          "<act poslig=1 poscol=3>", "</act>"})),
             2);
    ASSERT_NE(tree, nullptr);
    TreeCell* a = At(*tree, 1, 1);
    TreeCell* off = At(*tree, 1, 2);
    TreeCell* b = At(*tree, 1, 3);
    off->Previous_Cell = a;
    b->Previous_Cell = off;
    off->Content = std::make_unique<TCellContent>();
    off->Content->m_bDesactiv = 1;
    // Flag 1 with state 2 is what a marker holds once its switch-off has begun. The matching call
    // to Desactiver is made by hand below, as the cell is not run.
    off->Content->m_nEtat = 2;
    Trace::Desactiver();
    TreeCell* slot = b;
    // A single step goes from b past the switching cell to a, and must turn tracing on again on
    // the way, or it would stay off for cells that come before the switch-off.
    EXPECT_EQ(tree->FormerCell(slot, &context, 0), a);
    EXPECT_EQ(g_bTraceDesactivee, 0);
    EXPECT_EQ(off->Content, nullptr);
}

TEST_F(TreeNavigationTest, GotoJumpsToABoxOfTheTree) {
    std::unique_ptr<Tree> tree =
        Load("menu0001",
             Tree_("menu0001", TreeLines({"<mlien poslig=1 poscol=1>", "</mlien>", "<act poslig=2 poscol=1>", "</act>",
                                          "<lien poslig=3 poscol=1 numfich=menu0002>", "</lien>",
                                          "<lien poslig=4 poscol=1 numfich=menu0099>", "</lien>"})),
             2);
    ASSERT_NE(tree, nullptr);
    WriteTree("menu0002", Tree_("menu0002", TreeLines({"<debut poslig=1 poscol=1>", "</debut>"})));
    TreeCell* menu = At(*tree, 1, 1);
    const struct {
        int column, line;
        bool found;
    } cases[] = {{-1, 2, false}, {1, -1, false}, {9, 9, false}, {1, 2, true}};
    for (const auto& c : cases) {
        // Reset for each row, so that NEXT below comes from this jump; it is set even when the
        // jump finds no box.
        menu->Change = "UNDEFINED";
        TreeCell* slot = menu;
        Tree::RetourArriere = 1;
        TreeCell* cell = tree->GotoCell(c.column, c.line, slot, &context);
        EXPECT_EQ(cell, c.found ? At(*tree, c.line, c.column) : nullptr) << c.column << "," << c.line;
        EXPECT_EQ(menu->Change, "NEXT");
        EXPECT_EQ(Tree::RetourArriere, 0);
        if (cell) {
            EXPECT_EQ(cell->Previous_Cell, menu);
        }
    }
    TreeCell* slot = menu;
    // A jump onto a link goes through it as NextCell does: the linked tree is loaded, its first
    // cell returned, and both hops recorded.
    TreeCell* first = tree->GotoCell(1, 3, slot, &context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Type_Of_Cell, "FIRST");
    EXPECT_EQ(first->Previous_Cell, At(*tree, 3, 1));
    EXPECT_EQ(At(*tree, 3, 1)->Previous_Cell, menu);
    // Debug output accumulates, so this must be checked before the failing link below. The three
    // jumps that found no box have already run by now, which shows that they do not write the NOK
    // message.
    EXPECT_EQ(inst.Debug().find("Tree::GotoCell ==> NOK\n"), std::string::npos);
    slot = menu;
    EXPECT_EQ(tree->GotoCell(1, 4, slot, &context), nullptr); // a link to a missing tree
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("Tree::GotoCell ==> NOK\n"), std::string::npos);
    EXPECT_NE(debug.find("Tree::GotoCell ==> ArrowCell->Type_Of_Cell== PrimitivCell::CteTypeLIEN\n"),
              std::string::npos);
    EXPECT_NE(debug.find("Tree::GotoCell ==> OK\n"), std::string::npos);
}

TEST_F(TreeNavigationTest, TheHistoryTestsLookAtTheNearestMark) {
    enum Mark { NONE, MENU, GOSUB };
    struct Previous {
        int kind;
        Mark mark;
    };
    // The nearest mark wins: with a call nearer than a menu, a return is pending and no menu is
    // reported, and the reverse holds when they are swapped. Kinds 5 and 6 do not look past a cell
    // whose tree is of another kind. Kind 7 stops there for the menu test alone, so a call in a
    // tree of kind 2 still counts. Kind 1 crosses every tree.
    const struct {
        const char* what;
        int kind;
        std::vector<Previous> previous; // nearest first
        int pending, menu;
    } cases[] = {
        {"no history", 2, {}, 0, 0},
        {"call before menu", 2, {{2, NONE}, {2, GOSUB}, {2, MENU}}, 1, 0},
        {"menu before call", 2, {{2, MENU}, {2, GOSUB}}, 0, 1},
        {"kind 5 stops at another kind", 5, {{5, NONE}, {2, GOSUB}, {2, MENU}}, 0, 0},
        {"kind 5 within its trees", 5, {{5, NONE}, {5, GOSUB}}, 1, 0},
        {"kind 6 stops at another kind", 6, {{2, MENU}}, 0, 0},
        {"kind 7: only the menu test stops", 7, {{2, GOSUB}}, 1, 0},
        {"kind 1 walks every tree", 1, {{2, NONE}, {5, MENU}}, 0, 1},
    };
    for (const auto& c : cases) {
        Chain chain;
        TreeCell* cell = chain.Add(c.kind);
        TreeCell* last = cell;
        for (const Previous& p : c.previous) {
            TreeCell* previous = chain.Add(p.kind);
            previous->Menu_Cell = p.mark == MENU;
            // Any address that is not null makes the call pending; the box itself is never
            // entered.
            if (p.mark == GOSUB) previous->Gosub_Return = &chain.returnBoxe;
            last->Previous_Cell = previous;
            last = previous;
        }
        EXPECT_EQ(cell->HasPendingGosub(), c.pending) << c.what;
        EXPECT_EQ(cell->HasPreviousMenu(), c.menu) << c.what;
    }

    // A history that comes back on itself ends the tests.
    Chain chain;
    TreeCell* u = chain.Add(2);
    TreeCell* a = chain.Add(2);
    TreeCell* b = chain.Add(2);
    // The loop runs between a and b and never comes back to u, so a walk that watched just for its
    // starting cell would not end.
    u->Previous_Cell = a;
    a->Previous_Cell = b;
    b->Previous_Cell = a;
    EXPECT_EQ(u->HasPendingGosub(), 0);
    EXPECT_EQ(u->HasPreviousMenu(), 0);
    // The mark sits inside the loop but is met on the first way round, so it must be found before
    // the walk gives up.
    b->Menu_Cell = 1; // reached before the loop closes
    EXPECT_EQ(u->HasPreviousMenu(), 1);
    a->Previous_Cell = a;
    EXPECT_EQ(u->HasPendingGosub(), 0);
}

TEST_F(TreeNavigationTest, AResultWalksBackAsItsTreeKindSays) {
    const std::string cells =
        TreeLines({"<debut poslig=1 poscol=1 destl=1 destc=2>", "</debut>", "<mlien poslig=1 poscol=2>", "</mlien>",
                   "<act poslig=1 poscol=3>", "</act>", "<result poslig=1 poscol=4>", "</result>"});
    // The history: first, menu, action, result.
    const auto history = [](Tree& tree) {
        At(tree, 1, 4)->Previous_Cell = At(tree, 1, 3);
        At(tree, 1, 3)->Previous_Cell = At(tree, 1, 2);
        At(tree, 1, 2)->Previous_Cell = At(tree, 1, 1);
        return At(tree, 1, 4);
    };
    {
        // Kind 2: back to the menu.
        std::unique_ptr<Tree> tree = Load("menu0001", Tree_("menu0001", cells), 2);
        ASSERT_NE(tree, nullptr);
        At(*tree, 1, 2)->Menu_Cell = 1;
        TreeCell* slot = history(*tree);
        // The action at (1, 3) lies nearer but is passed over, since a result of this kind looks
        // for the menu. The slot moves to the menu too, although no tree was unloaded.
        EXPECT_EQ(tree->NextCell(slot, &context, "Not used"), At(*tree, 1, 2));
        EXPECT_EQ(Tree::RetourArriere, 1);
        EXPECT_EQ(slot, At(*tree, 1, 2));
        // Without a menu or a call to return to: nowhere.
        At(*tree, 1, 2)->Menu_Cell = 0;
        slot = history(*tree);
        EXPECT_EQ(tree->NextCell(slot, &context, "Not used"), nullptr);
        EXPECT_EQ(At(*tree, 1, 4)->Change, "NEXT");
    }
    {
        // Kind 1: back to the cell with the return mark, which is cleared.
        std::unique_ptr<Tree> tree = Load("menu0001", Tree_("menu0001", cells), 1);
        ASSERT_NE(tree, nullptr);
        At(*tree, 1, 2)->Return_Mark = 1;
        TreeCell* slot = history(*tree);
        EXPECT_EQ(tree->NextCell(slot, &context, "Not used"), At(*tree, 1, 2));
        EXPECT_EQ(At(*tree, 1, 2)->Return_Mark, 0);
        // No mark at all: the walk ends at the start of the history.
        slot = history(*tree);
        // The mark was cleared by the walk above, so the same history now runs through to its
        // first cell. A mark that stayed set would stop it at (1, 2) again.
        EXPECT_EQ(tree->NextCell(slot, &context, "Not used"), At(*tree, 1, 1));
        EXPECT_EQ(Tree::RetourArriere, 1);
        // A history that loops ends too.
        slot = history(*tree);
        // Links the first cell to the action, giving (1, 3), (1, 2), (1, 1) and back to (1, 3).
        // The point is that the walk ends on some cell; which one is left open.
        At(*tree, 1, 1)->Previous_Cell = At(*tree, 1, 3);
        EXPECT_NE(tree->NextCell(slot, &context, "Not used"), nullptr);
    }
    {
        // Kind 5, without menu or call: back out of the trees of kind 5, unloading them.
        std::unique_ptr<Tree> root =
            Load("menu0001",
                 Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=1 destc=2>", "</act>",
                                              "<lien poslig=1 poscol=2 numfich=menu0002>", "</lien>"})),
                 2);
        ASSERT_NE(root, nullptr);
        WriteTree("menu0002", Tree_("menu0002", TreeLines({"<debut poslig=1 poscol=1 destl=1 destc=2>", "</debut>",
                                                           "<result poslig=1 poscol=2>", "</result>"})));
        TreeCell* current = At(*root, 1, 1);
        current = root->NextCell(current, &context, "Not used");
        ASSERT_NE(current, nullptr);
        Tree* linked = At(*root, 1, 2)->Sub_Tree.get();
        // The loaded tree took over kind 2 from the root, so it is changed here. The root keeps
        // kind 2, which is where the walk out of kind 5 has to stop.
        linked->Kind = 5;
        current = linked->NextCell(current, &context, "Not used");
        ASSERT_NE(current, nullptr);
        ASSERT_EQ(current->Type_Of_Cell, "RES");
        TreeCell* slot = current;
        // The walk leaves the linked tree, unloads it and passes over the link, ending on the
        // action before it. The result cell is gone by then, so the slot is moved to the action as
        // well.
        EXPECT_EQ(linked->NextCell(slot, &context, "Not used"), At(*root, 1, 1));
        EXPECT_EQ(At(*root, 1, 2)->Sub_Tree, nullptr);
        EXPECT_EQ(slot, At(*root, 1, 1));
        EXPECT_EQ(Tree::RetourArriere, 1);
    }
}

TEST_F(TreeNavigationTest, TheReturnAfterTheGlobalTestScreens) {
    std::unique_ptr<Tree> tree = Load(
        "menu0001",
        Tree_("menu0001", TreeLines({"<act poslig=1 poscol=1 destl=1 destc=2>", "<vide>", "</act>",
                                     "<act poslig=1 poscol=2>", "</act>", "<result poslig=1 poscol=3>", "</result>"})),
        1);
    ASSERT_NE(tree, nullptr);
    TreeCell* slot = At(*tree, 1, 1);
    // From an empty cell this goes on to the destination, just as a normal forward step would.
    EXPECT_EQ(tree->NextCellReturn(slot, &context), At(*tree, 1, 2));
    At(*tree, 1, 3)->Previous_Cell = At(*tree, 1, 2);
    At(*tree, 1, 2)->Return_Mark = 1;
    slot = At(*tree, 1, 3);
    // From a result it walks back to the cell with the return mark, the rule for kind 1, which is
    // the kind this tree was loaded with.
    EXPECT_EQ(tree->NextCellReturn(slot, &context), At(*tree, 1, 2));
}

} // namespace
