#pragma once
// The applicability of a tree cell or of an element inside a cell: for which vehicles it is
// meant. An Applic is a list of clauses (For, one per "<pour"); a clause names descriptors the
// context must have, periods in which the vehicle's DAM serial number must lie, and exceptions
// (Except, one per "<sauf") that rule the vehicle out again. The trees read the block
// (tree/ApplicLoader) and hold it against their context through ApplicContext (base/Bounds.h).
//
// Copies take the source's entries from the last to the first, so a copy holds its clauses,
// exceptions, descriptors and periods in reverse order (and a copy of a copy in the original
// order); which clause is first shows in GetFirstStrings.
#include "base/Bounds.h"
#include "framework/containers.h"

#include <ostream>
#include <string>

// An exception of a clause ("<sauf").
class Except {
public:
    Except() = default;
    Except(const Except& other);
    Except& operator=(const Except& other);

    void AddDescr(const std::string& descr) { m_Descrs.Add(descr); }
    // Takes ownership of the period.
    void AddPeriod(Period* period) { m_Periods.Add(period); }

    // With descriptors: all of them present and the serial number in a period (or no period).
    // With periods only: the serial number in a period. Empty: never.
    int IsSatisfiedBy(const ApplicContext* context) const;

    void Print(std::ostream& os) const;

    const SetOfParams& GetDescrs() const { return m_Descrs; }
    const SetOfPeriods& GetPeriods() const { return m_Periods; }

private:
    SetOfParams m_Descrs;
    SetOfPeriods m_Periods;
};

// The exceptions of a clause; the set owns them.
class SetOfExcepts : public TIArrayAsVector<Except> {
public:
    SetOfExcepts() : TIArrayAsVector<Except>(2, 0, 256) {}
    // Copies of the source's exceptions, from the last to the first.
    SetOfExcepts(const SetOfExcepts& source);
    SetOfExcepts& operator=(const SetOfExcepts&) = delete;

    int Add(Except* except) { return TIArrayAsVector<Except>::Add(except); }

    // 1 when any exception is satisfied; an empty set gives 0.
    int IsSatisfiedBy(const ApplicContext* context) const;

    void Print(std::ostream& os) const;
};

// A clause ("<pour").
class For {
public:
    For() = default;
    // Descriptors and periods in reverse order; the exceptions one by one, in order.
    For(const For& other);
    For& operator=(const For& other);

    // Empties the three lists.
    void Flush();

    void AddDescr(const std::string& descr) { m_Descrs.Add(descr); }
    // Takes ownership; -1 for no period, else 1 (0 when the storage is full).
    int AddPeriod(Period* period);
    // Takes ownership; -1 for no exception, else 1.
    int AddExcept(Except* except);

    // No exception holds, every descriptor is present, and the serial number lies in a
    // period (or there is none). Never without a context.
    int IsSatisfiedBy(const ApplicContext* context) const;

    void Print(std::ostream& os) const;

    const SetOfParams& GetDescrs() const { return m_Descrs; }
    const SetOfPeriods& GetPeriods() const { return m_Periods; }
    const SetOfExcepts& GetExcepts() const { return m_Excepts; }

private:
    void CopyFrom(const For& other);

    SetOfParams m_Descrs;
    SetOfPeriods m_Periods;
    SetOfExcepts m_Excepts;
};

// An applicability ("<appl"); it owns its clauses.
class Applic : public TIArrayAsVector<For> {
public:
    Applic() : TIArrayAsVector<For>(2, 0, 256) {}
    // Copies of the source's clauses, from the last to the first.
    Applic(const Applic& source);
    Applic& operator=(const Applic& source);
    virtual ~Applic() = default;

    // Destroys every clause.
    void Flush() { TIArrayAsVector<For>::Flush(Delete); }
    // Takes ownership of the clause.
    int AddFor(For* clause) { return TIArrayAsVector<For>::Add(clause); }

    // 1 without clauses, or when any clause is satisfied; else 0. Without a context, a block
    // with clauses never applies.
    int IsSatisfiedBy(const ApplicContext* context) const;
    // Empties the list; -1 without clauses; else appends the first clause's descriptors, 1.
    int GetFirstStrings(StringArray& descrs) const;

    void Print(std::ostream& os) const;

private:
    void AppendReversed(const Applic& source);
};
