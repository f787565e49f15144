/*
 * Exercises applicability blocks: loading their tagged lines into clauses, evaluating these
 * against a context's serial number and descriptors, and copying and printing them. Small builders
 * return lists of lines that nest as the tags do, Block turns a list into the form the loader
 * takes, and the fixture's Evaluate hands it to an evaluator. The answer is 1 when the block
 * applies, 0 when it does not and -1 when its lines are faulty. With a context, a block applies if
 * it has no clause or if one of its clauses is met.
 */
#include "base/Applic.h"
#include "tree/ApplicLoader.h"
#include "tree/Contexte.h"

#include "base/CModeRZ2000.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "support/installation.h"
#include "support/strings.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

SetOfDescrs Descrs(const Strings& texts) {
    SetOfDescrs d;
    for (const std::string& t : texts)
        d.Add(t);
    return d;
}

// A block whose lines live as long as it does, as a tree's lines live in its file buffer.
class Block {
public:
    // The block receives pointers into the copied strings, so all the copies are made before the
    // first line is added and m_Lines must not change afterwards.
    explicit Block(const Strings& lines) : m_Lines(lines) {
        for (std::string& line : m_Lines)
            m_Block.AddLine(__FILE__, __LINE__, line.data());
    }
    SGMLTextMultiLine* get() { return &m_Block; }

private:
    // Declared before m_Block so that it is destroyed after it: the text outlasts the block that
    // points to it.
    Strings m_Lines;
    SGMLTextMultiLine m_Block;
};

// Everything the error output receives.
class RecordingSink : public TEOutput {
public:
    explicit RecordingSink(std::string& text) : m_Text(text) {}
    int Write(const std::string& text) override {
        m_Text += text;
        return 1;
    }
    void Print(const std::string& text) override { m_Text += text; }

private:
    // Held by reference, so the string must outlive the sink.
    std::string& m_Text;
};

// The lines of one clause.
Strings Pour(const Strings& body) {
    Strings lines = {"<pour>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</pour>");
    return lines;
}

Strings Appl(const std::vector<Strings>& clauses) {
    Strings lines = {"<appl>"};
    for (const Strings& c : clauses)
        lines.insert(lines.end(), c.begin(), c.end());
    lines.push_back("</appl>");
    return lines;
}

// The text shares the line of the opening tag while the end tag has a line of its own:
// Descr("ABS") gives "<descr>ABS" and "</descr>".
Strings Descr(const std::string& d) { return {"<descr>" + d, "</descr>"}; }

// An empty bound leaves out its whole tag pair rather than writing an empty one. Periode("",
// "5000") gives the four lines "<periode>", "<fin>5000", "</fin>" and "</periode>".
Strings Periode(const std::string& from, const std::string& to) {
    Strings lines = {"<periode>"};
    if (!from.empty()) lines.insert(lines.end(), {"<deb>" + from, "</deb>"});
    if (!to.empty()) lines.insert(lines.end(), {"<fin>" + to, "</fin>"});
    lines.push_back("</periode>");
    return lines;
}

Strings Sauf(const Strings& body) {
    Strings lines = {"<sauf>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</sauf>");
    return lines;
}

// Joins the parts in the order given and checks nothing, which lets the cases build blocks whose
// tags are in the wrong order.
Strings Cat(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class ApplicTest : public InstallationTest {
protected:
    void TearDown() override {
        delete g_pTEOutputSink;
        // Releases the shared instance so that the next test does not inherit its state.
        CModeRZ2000::FreeInstance();
    }

    // A context whose top holds the serial number and the descriptors.
    static std::unique_ptr<Contexte> Context(int serial, const Strings& descrs = {}) {
        // An empty list pushes nothing, so the context keeps the descriptors it starts with. The
        // tests count on NON_MUX being one of them.
        auto c = std::make_unique<Contexte>();
        c->PushCommercialNum(SerialNumber(serial));
        if (!descrs.empty()) c->PushMineDescrs(Descrs(descrs));
        return c;
    }

    // Each call uses its own evaluator, so nothing carries over from one case to the next. The
    // context may be null, which the last test relies on.
    static int Evaluate(const Strings& lines, const Contexte* context) {
        Block block(lines);
        return ApplicEvaluator().Evaluate(block.get(), context);
    }
    static int Evaluate(const Strings& lines, const Contexte& context) { return Evaluate(lines, &context); }
};
} // namespace

TEST_F(ApplicTest, EvaluationAgainstTheContext) {
    // Serial 120 lies in 100-200 and outside 150-160, so the clause is met; 155 lies in both and
    // the exception rules it out; 250 already fails the period.
    const Strings periodWithException = Appl({Pour(Cat({Periode("100", "200"), Sauf(Periode("150", "160"))}))});
    struct Case {
        const char* what;
        Strings lines;
        int serial;
        Strings descrs;
        int expected;
    };
    // A clause needs all its descriptors, while an exception counts only if all its own parts
    // match: with X present and serial 50 outside 1-10, the exception does not hold and the result
    // is 1. Bounds are inclusive, so 5000 passes and 5001 does not, and without a start bound even
    // -5 passes. Inside a clause the order is descr, periode, sauf. "descr after periode" would
    // match by its values, yet its order alone makes it -1.
    const std::vector<Case> cases = {
        {"empty block", {}, 0, {}, 1},
        {"no clause", Appl({}), 0, {}, 1},
        {"empty clause", Appl({Pour({})}), 7, {}, 1},
        {"descriptor of a fresh context", Appl({Pour(Descr("NON_MUX"))}), 0, {}, 1},
        {"missing descriptor", Appl({Pour(Descr("ABS"))}), 0, {}, 0},
        {"all descriptors", Appl({Pour(Cat({Descr("ABS"), Descr("ORVEX")}))}), 0, {"ABS"}, 1},
        {"one of two descriptors", Appl({Pour(Cat({Descr("ABS"), Descr("ESP")}))}), 0, {"ABS"}, 0},
        {"any clause", Appl({Pour(Descr("ESP")), Pour(Descr("ABS"))}), 0, {"ABS"}, 1},
        {"period, exception outside", periodWithException, 120, {}, 1},
        {"period, exception inside", periodWithException, 155, {}, 0},
        {"outside the period", periodWithException, 250, {}, 0},
        {"descriptor exception, any serial", Appl({Pour(Sauf(Descr("X")))}), 123456, {"X"}, 0},
        {"descriptor exception absent", Appl({Pour(Sauf(Descr("X")))}), 123456, {}, 1},
        {"descriptor and period exception", Appl({Pour(Sauf(Cat({Descr("X"), Periode("1", "10")})))}), 50, {"X"}, 1},
        {"empty exception", Appl({Pour(Sauf({}))}), 0, {}, 1},
        {"end bound only, below", Appl({Pour(Periode("", "5000"))}), -5, {}, 1},
        {"end bound only, on it", Appl({Pour(Periode("", "5000"))}), 5000, {}, 1},
        {"end bound only, above", Appl({Pour(Periode("", "5000"))}), 5001, {}, 0},
        {"no bound", Appl({Pour(Periode("", ""))}), 2000000000, {}, 1},
        {"bound that is no number", Appl({Pour(Periode("abc", "abc"))}), 0, {}, 1},
        {"descr without its end", {"<appl>", "<pour>", "<descr>A", "<periode>", "</pour>", "</appl>"}, 0, {}, -1},
        {"deb without its end", Appl({Pour({"<periode>", "<deb>1", "<fin>2", "</fin>", "</periode>"})}), 0, {}, -1},
        {"fin without its end", Appl({Pour({"<periode>", "<fin>2", "</periode>"})}), 0, {}, -1},
        {"descr after periode", Appl({Pour(Cat({Periode("1", "2"), Descr("A")}))}), 1, {"A"}, -1},
        {"periode after sauf", Appl({Pour(Cat({Sauf({}), Periode("1", "2")}))}), 1, {}, -1},
        {"no appl line", {"<pour>", "</pour>"}, 0, {}, -1},
        {"no end of appl", {"<appl>", "<pour>", "</pour>"}, 0, {}, -1},
        {"unknown line in appl", {"<appl>", "<autre>", "</appl>"}, 0, {}, -1},
        {"sauf without its end", Appl({Pour({"<sauf>", "</pour>"})}), 0, {}, -1},
    };
    for (const Case& c : cases) {
        const auto context = Context(c.serial, c.descrs);
        EXPECT_EQ(Evaluate(c.lines, *context), c.expected) << c.what;
    }
}

TEST_F(ApplicTest, AnIdentificationWithItsOwnSystemsEndsNonMux) {
    const Strings lines = Appl({Pour(Descr("NON_MUX"))});
    Contexte c;
    EXPECT_EQ(Evaluate(lines, c), 1);
    // The same lines turn from 1 to 0 because NON_MUX no longer counts once an identification has
    // brought systems of its own.
    c.PushIdentification(Descrs({"MUX"}), SetOfDescrs(), "", "", "", "");
    EXPECT_EQ(Evaluate(lines, c), 0);
}

TEST_F(ApplicTest, MisplacedTagsAreReportedOnTheErrorOutput) {
    // Declared before keepSink, so it is destroyed after it; the sink that goes with keepSink
    // refers to this string.
    std::string errors;
    // The sink goes with the last other output: keep one alive beside the loaders.
    const TEOutput keepSink;
    g_pTEOutputSink = new RecordingSink(errors);
    const auto context = Context(0);
    struct Case {
        Strings lines;
        std::string message;
    };
    // The message names the tag the loader expected, not the one it met: a block that opens with
    // "<pour>" is reported for "<appl". In the last two cases a missing "</descr>" or "</fin>"
    // still gives -1 but prints nothing.
    const std::vector<Case> cases = {
        {{"<pour>", "</pour>"}, "DTD Mauvaise position d'un :<appl\n"},
        {{"<appl>", "<pour>", "</pour>"}, "DTD Mauvaise position d'un :</appl\n"},
        {Appl({Pour({"<periode>", "<deb>1", "</deb>", "</pour>"})}), "DTD Mauvaise position d'un :</periode\n"},
        {Appl({Pour({"<sauf>", "</pour>"})}), "DTD Mauvaise position d'un :</sauf\n"},
        {Appl({Pour({"<descr>A", "</pour>"})}), ""},
        {Appl({Pour({"<periode>", "<fin>2", "</periode>"})}), ""},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_EQ(Evaluate(c.lines, *context), -1) << c.message;
        EXPECT_EQ(errors, c.message);
    }
}

TEST_F(ApplicTest, TheLoaderReadsFromItsIndexToTheLineAfterTheBlock) {
    Block block(Cat({{"<cel>"}, Appl({Pour(Cat({Descr("  A B  "), Descr("C")})), Pour(Descr("D"))}), {"</cel>"}}));
    ApplicLoader loader;
    EXPECT_EQ(loader.GetIndex(), 0);
    EXPECT_EQ(loader.GetBlock(), nullptr);
    loader.SetIndex(1);
    Applic applic;
    applic.AddFor(new For);
    ASSERT_EQ(loader.Load(block.get(), &applic), 1);
    EXPECT_EQ(loader.GetIndex(), 13) << "the line after </appl>";
    EXPECT_EQ(loader.GetBlock(), block.get());
    ASSERT_EQ(applic.GetItemsInContainer(), 2) << "the clauses held before are destroyed";

    // The set starts with an entry to show that GetFirstStrings replaces the content instead of
    // adding to it. The blanks around "A B" are dropped and the one inside is kept.
    SetOfDescrs first = Descrs({"old"});
    EXPECT_EQ(applic.GetFirstStrings(first), 1);
    EXPECT_EQ(Texts(first), (Strings{"A B", "C"}));
    const Applic copy(applic);
    EXPECT_EQ(copy.GetFirstStrings(first), 1);
    EXPECT_EQ(Texts(first), Strings{"D"}) << "a copy holds its clauses in reverse order";
    // Without a clause there is nothing to return: the call gives -1 and still empties the set.
    EXPECT_EQ(Applic().GetFirstStrings(first), -1);
    EXPECT_EQ(first.GetItemsInContainer(), 0);

    // A faulty block keeps the clauses read before the fault.
    Block faulty(Appl({Pour(Descr("A")), Pour({"<descr>B"})}));
    ApplicLoader again;
    // The applicability held two clauses before this call. They are dropped although the load
    // fails, and only A, complete before the unclosed "<descr>B", remains.
    EXPECT_EQ(again.Load(faulty.get(), &applic), -1);
    EXPECT_EQ(applic.GetItemsInContainer(), 1);

    // An empty block leaves the applicability alone.
    Block empty({});
    EXPECT_EQ(ApplicLoader().Load(empty.get(), &applic), 1);
    EXPECT_EQ(applic.GetItemsInContainer(), 1);
}

TEST_F(ApplicTest, CopiesTakeTheEntriesInReverseOrder) {
    SetOfParams params;
    for (const char* d : {"A", "B", "C"})
        params.Add(d);
    // Each copy reverses the entries, so A, B, C becomes C, B, A and a copy of that copy is back
    // in the first order. Code that depends on the order must know how many copies were made.
    const SetOfParams copy(params);
    EXPECT_EQ(Texts(copy), (Strings{"C", "B", "A"}));
    EXPECT_EQ(Texts(SetOfParams(copy)), (Strings{"A", "B", "C"}));

    auto* except = new Except;
    except->AddDescr("X");
    except->AddDescr("Y");
    For clause;
    clause.AddDescr("A");
    clause.AddDescr("B");
    // Null pointers are refused with -1 and add nothing, as the counts of two further down
    // confirm.
    EXPECT_EQ(clause.AddPeriod(nullptr), -1);
    EXPECT_EQ(clause.AddExcept(nullptr), -1);
    EXPECT_EQ(clause.AddPeriod(new Period(SerialNumber(1), SerialNumber(2))), 1);
    EXPECT_EQ(clause.AddPeriod(new Period(SerialNumber(3), SerialNumber(4))), 1);
    EXPECT_EQ(clause.AddExcept(except), 1);
    auto* second = new Except;
    second->AddDescr("Z");
    clause.AddExcept(second);

    // Copying a clause reverses its descriptors and its periods but keeps its exceptions in order.
    // Inside each exception the descriptors are reversed all the same, so X, Y reads Y, X.
    const For forCopy(clause);
    EXPECT_EQ(Texts(forCopy.GetDescrs()), (Strings{"B", "A"}));
    ASSERT_EQ(forCopy.GetPeriods().GetItemsInContainer(), 2);
    EXPECT_EQ(*forCopy.GetPeriods()[0], Period(SerialNumber(3), SerialNumber(4)));
    ASSERT_EQ(forCopy.GetExcepts().GetItemsInContainer(), 2);
    EXPECT_EQ(Texts(forCopy.GetExcepts()[0]->GetDescrs()), (Strings{"Y", "X"})) << "exceptions in order";
    EXPECT_EQ(Texts(forCopy.GetExcepts()[1]->GetDescrs()), Strings{"Z"});

    // Copying the set of exceptions directly does reverse it, unlike copying the clause that holds
    // it, so Z comes first here.
    const SetOfExcepts exceptsCopy(clause.GetExcepts());
    EXPECT_EQ(Texts(exceptsCopy[0]->GetDescrs()), Strings{"Z"});

    For assigned;
    assigned.AddDescr("old");
    // Assignment drops the old content and reverses like a copy: forCopy holds B, A and the target
    // ends up with A, B.
    assigned = forCopy;
    EXPECT_EQ(Texts(assigned.GetDescrs()), (Strings{"A", "B"}));
    EXPECT_EQ(assigned.GetExcepts().GetItemsInContainer(), 2);
    assigned.Flush();
    EXPECT_EQ(assigned.GetDescrs().GetItemsInContainer() + assigned.GetPeriods().GetItemsInContainer() +
                  assigned.GetExcepts().GetItemsInContainer(),
              0);

    Applic applic;
    // The applicability needs a heap object it can destroy, so it is given a copy of the local
    // clause.
    applic.AddFor(new For(clause));
    auto* other = new For;
    other->AddDescr("D");
    applic.AddFor(other);
    Applic target;
    target.AddFor(new For);
    // The empty clause held by the target is discarded, and the two assigned ones arrive reversed,
    // with D, added last, at index 0.
    target = applic;
    ASSERT_EQ(target.GetItemsInContainer(), 2);
    EXPECT_EQ(Texts(target[0]->GetDescrs()), Strings{"D"});
}

TEST_F(ApplicTest, PrintDumpsClausesFromTheLast) {
    auto* clause = new For;
    clause->AddDescr("A");
    auto* except = new Except;
    except->AddDescr("X");
    clause->AddExcept(except);
    auto* other = new For;
    Applic applic;
    applic.AddFor(clause);
    applic.AddFor(other);
    std::ostringstream os;
    applic.Print(os);
    const std::string noPeriod = "From class SetOfPeriods\nEnd From class SetOfPeriods\n";
    // The text of a clause without content, which is what "other" prints. It was added last and so
    // comes first in the expected output.
    const std::string emptyFor = "From class FOR\nFrom class SetOfParams\nEnd From class SetOfParams\n" + noPeriod +
                                 "From class SetOfExcepts \nEnd From class SetOfExcepts\nEnd From class FOR\n";
    EXPECT_EQ(os.str(), "From class Applic \n" + emptyFor +
                            "From class FOR\nFrom class SetOfParams\nA\nEnd From class SetOfParams\n" + noPeriod +
                            "From class SetOfExcepts \nFrom class Except\nX\n" + noPeriod +
                            "End From class Except\nEnd From class SetOfExcepts\nEnd From class FOR\n"
                            "End From class Applic\n");
}

TEST_F(ApplicTest, EvaluateALineArray) {
    const auto context = Context(0);
    // Strings rather than literals, because the array holds pointers to writable characters.
    std::string l0 = "<appl>", l1 = "<pour>", l2 = "<descr>ABS", l3 = "</descr>", l4 = "</pour>", l5 = "</appl>";
    char* lines[] = {l0.data(), l1.data(), l2.data(), l3.data(), l4.data(), l5.data()};
    ApplicEvaluator evaluator;
    // A count of 6 with no array is a fault, while a count of 0 is an empty block and applies. Cut
    // to 3 lines, the block ends before "</descr>" and gives -1. The evaluator is reused after
    // that fault and still answers correctly for the next context.
    EXPECT_EQ(evaluator.Evaluate(6, nullptr, context.get()), -1);
    EXPECT_EQ(evaluator.Evaluate(0, lines, context.get()), 1);
    EXPECT_EQ(evaluator.Evaluate(6, lines, context.get()), 0);
    EXPECT_EQ(evaluator.Evaluate(3, lines, context.get()), -1);
    const auto withAbs = Context(0, {"ABS"});
    EXPECT_EQ(evaluator.Evaluate(6, lines, withAbs.get()), 1);
}

TEST_F(ApplicTest, WithoutAContextOnlyABlockWithoutClausesApplies) {
    const Strings period = Periode("100", "200");
    struct Case {
        const char* what;
        Strings lines;
        int expected;
    };
    // With a null context, having a clause is enough to give 0, even an empty clause that would be
    // met by a real context. A faulty block still gives -1, so the lines are checked all the same.
    const std::vector<Case> cases = {
        {"empty block", {}, 1},
        {"no clause", Appl({}), 1},
        {"empty clause", Appl({Pour({})}), 0},
        {"descriptor", Appl({Pour(Descr("NON_MUX"))}), 0},
        {"period", Appl({Pour(period)}), 0},
        {"exception only", Appl({Pour(Sauf(Descr("X")))}), 0},
        {"two clauses", Appl({Pour(Descr("ESP")), Pour({})}), 0},
        {"faulty block", {"<appl>", "<autre>", "</appl>"}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Evaluate(c.lines, nullptr), c.expected) << c.what;

    // The pieces of a clause answer alike when asked directly.
    For clause;
    EXPECT_EQ(clause.IsSatisfiedBy(nullptr), 0);
    Except except;
    except.AddDescr("X");
    EXPECT_EQ(except.IsSatisfiedBy(nullptr), 0);
    // An empty set of descriptors is satisfied even without a context. The 0 of an empty clause
    // therefore comes from the clause's own handling of null, not from its descriptors.
    SetOfParams none, one;
    one.Add("X");
    EXPECT_EQ(none.IsSatisfiedBy(nullptr), 1);
    EXPECT_EQ(one.IsSatisfiedBy(nullptr), 0);
}
