/*
 * Reads an applicability block, one tag to a line, into an Applic and tests it against a context.
 * Load and its helpers form a descent parser that shares one cursor, m_iIndex: each helper starts
 * on its opening tag and, on success, leaves the cursor just past its closing one. They return 1
 * for success and -1 for a malformed block, and LoadBound adds 0 for an absent bound.
 * ApplicEvaluator runs the loader on a temporary Applic and turns the outcome into 1, 0 or -1.
 */
#include "tree/ApplicLoader.h"

#include "base/SGMLTextMultiLine.h"
#include "base/StringTripperParams.h"
#include "tree/Contexte.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {
// A bound written in the tree: the leading decimal number of the text, 0 when there is none;
// numbers beyond the 32-bit range stop at its ends.
int32_t ParseSerial(const std::string& text) {
    // Parsed in 64 bits so that an excess can be seen before narrowing: "12A" gives 12 and
    // "9999999999" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
} // namespace

// Compares the beginning of the current line. Callers leave out the closing bracket, so a tag
// carrying attributes matches too.
bool ApplicLoader::Starts(const char* tag) const { return m_pBlock->LineStartsWith(m_iIndex, tag) != 0; }

int ApplicLoader::Load(SGMLTextMultiLine* block, Applic* applic) {
    assert(applic && "an applicability to fill");
    // An empty block is a success that leaves applic untouched, as the flush comes after this
    // test.
    if (!block || block->GetNbLines() == 0) return 1;
    applic->Flush();
    SetBlock(block);
    if (!CheckTag(*m_pBlock, m_iIndex, "<appl")) return -1;
    ++m_iIndex;
    // A failure here leaves in applic the clauses already added, so its content is not to be used
    // after -1.
    while (Starts("<pour"))
        if (LoadFor(*applic) < 0) return -1;
    if (!CheckTag(*m_pBlock, m_iIndex, "</appl")) return -1;
    ++m_iIndex;
    return 1;
}

// The order inside a clause is fixed: descriptions, then periods, then exceptions. A description
// placed after a period ends up at the closing-tag test and gives -1.
int ApplicLoader::LoadFor(Applic& applic) {
    auto clause = std::make_unique<For>();
    if (!CheckTag(*m_pBlock, m_iIndex, "<pour")) return -1;
    ++m_iIndex;
    std::string descr;
    while (Starts("<descr")) {
        if (LoadDescr(descr) < 0) return -1;
        clause->AddDescr(descr);
    }
    std::unique_ptr<Period> period;
    while (Starts("<periode")) {
        if (LoadPeriod(period) < 0) return -1;
        // release() hands the period over to the clause; until then the unique_ptr frees it on an
        // early return.
        clause->AddPeriod(period.release());
    }
    while (Starts("<sauf"))
        if (LoadExcept(*clause) < 0) return -1;
    if (!Starts("</pour")) return -1;
    ++m_iIndex;
    // The clause joins the Applic once its closing tag has been seen, so a half-read one is never
    // added.
    applic.AddFor(clause.release());
    return 1;
}

int ApplicLoader::LoadDescr(std::string& descr) {
    // The text is taken from the opening tag's line, and the closing tag must be on the very next
    // one.
    pStringTripperParams->GetTagText(m_pBlock->GetLine(m_iIndex), descr);
    ++m_iIndex;
    if (!Starts("</descr")) return -1;
    ++m_iIndex;
    return 1;
}

int ApplicLoader::LoadBound(const char* open, const char* close, SerialNumber& bound) {
    // An absent bound leaves both the cursor and the caller's default as they were.
    if (!Starts(open)) return 0;
    std::string value;
    pStringTripperParams->GetTagText(m_pBlock->GetLine(m_iIndex), value);
    bound = SerialNumber(ParseSerial(value));
    ++m_iIndex;
    if (!Starts(close)) return -1;
    ++m_iIndex;
    return 1;
}

int ApplicLoader::LoadPeriod(std::unique_ptr<Period>& period) {
    ++m_iIndex;
    SerialNumber begin, end;
    // Open ends are the defaults: a period with just a start of 100 runs from 100 to plus
    // infinity.
    begin.SetMinusInfinite();
    end.SetPlusInfinite();
    if (LoadBound("<deb", "</deb", begin) < 0) return -1;
    if (LoadBound("<fin", "</fin", end) < 0) return -1;
    if (!CheckTag(*m_pBlock, m_iIndex, "</periode")) return -1;
    ++m_iIndex;
    period = std::make_unique<Period>(begin, end);
    return 1;
}

int ApplicLoader::LoadExcept(For& clause) {
    ++m_iIndex;
    auto except = std::make_unique<Except>();
    std::string descr;
    while (Starts("<descr")) {
        if (LoadDescr(descr) < 0) return -1;
        except->AddDescr(descr);
    }
    std::unique_ptr<Period> period;
    while (Starts("<periode")) {
        if (LoadPeriod(period) < 0) return -1;
        except->AddPeriod(period.release());
    }
    if (!CheckTag(*m_pBlock, m_iIndex, "</sauf")) return -1;
    ++m_iIndex;
    clause.AddExcept(except.release());
    return 1;
}

// Gives 1 when the context satisfies the block, 0 when it does not, -1 when the block cannot be
// read. No block means no restriction, hence 1.
int ApplicEvaluator::Evaluate(SGMLTextMultiLine* block, const Contexte* context) {
    if (!block || block->GetNbLines() == 0) return 1;
    Applic applic;
    ApplicLoader loader;
    if (loader.Load(block, &applic) <= 0) return -1;
    return applic.IsSatisfiedBy(context) ? 1 : 0;
}

int ApplicEvaluator::Evaluate(int count, char** lines, const Contexte* context) {
    // Tested before the count, so a null array is an error even with a count of 0.
    if (!lines) return -1;
    if (count <= 0) return 1;
    SGMLTextMultiLine block;
    for (int i = 0; i < count; ++i)
        block.AddLine(__FILE__, __LINE__, lines[i]);
    return Evaluate(&block, context);
}
