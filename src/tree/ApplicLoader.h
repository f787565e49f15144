#pragma once
// Reading an "<appl" block of SGML lines into an Applic, and evaluating a block against the
// diagnosis context:
//
//   <appl>
//   <pour>                 one clause, any number of them
//   <descr> text           descriptors first ...
//   </descr>
//   <periode>              ... then periods ...
//   <deb> 100              optional; without it the period is open below
//   </deb>
//   <fin> 200              optional; without it the period is open above
//   </fin>
//   </periode>
//   <sauf>                 ... then exceptions, each with descriptors then periods
//   </sauf>
//   </pour>
//   </appl>
//
// Lines are recognised by their beginning (exact bytes); a value is the text after the first
// ">", blanks stripped. An element out of this order makes the block faulty.
#include "base/Applic.h"
#include "base/TEOutput.h"
#include "tree/BaseTextual.h"

#include <memory>
#include <string>

class Contexte;
class SGMLTextMultiLine;

class ApplicLoader : public BaseTextual, public CheckError {
public:
    ApplicLoader() = default;
    ~ApplicLoader() override = default;

    // Reads the block from the current line index into the applicability (its clauses are
    // destroyed first, unless the block has no line). 1 read (or no line), -1 faulty block: the
    // clauses read before the fault stay. The index is left on the line after "</appl".
    int Load(SGMLTextMultiLine* block, Applic* applic);

private:
    bool Starts(const char* tag) const;
    int LoadFor(Applic& applic);
    int LoadDescr(std::string& descr);
    int LoadPeriod(std::unique_ptr<Period>& period);
    int LoadExcept(For& clause);
    // The bound of a "<deb" or "<fin" element, when there is one; -1 when it is faulty.
    int LoadBound(const char* open, const char* close, SerialNumber& bound);
};

class ApplicEvaluator {
public:
    // 1 the block applies (or has no line), 0 it does not, -1 the block is faulty (a faulty
    // block never applies). Without a context, a block with clauses does not apply.
    int Evaluate(SGMLTextMultiLine* block, const Contexte* context);
    // The same for a block of these lines; -1 without lines, 1 for a count of 0.
    int Evaluate(int count, char** lines, const Contexte* context);
};
