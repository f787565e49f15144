/*
 * Decides whether a vehicle falls under an applicability block. Clauses are alternatives, while
 * inside a clause the exceptions, descriptors and periods must all agree. The question runs from
 * Applic through For to Except, and the descriptor and period sets put it to the ApplicContext. An
 * empty block applies, an empty exception does not. The lists own their entries, so copying
 * duplicates everything below and emptying destroys it.
 */
#include "base/Applic.h"

// ---------------------------------------------------------------- Except

// The lists' own copies take the source's entries from the last to the first.
Except::Except(const Except& other) : m_Descrs(other.m_Descrs), m_Periods(other.m_Periods) {}

Except& Except::operator=(const Except& other) {
    // Without this test, assigning an exception to itself would turn both lists round, because the
    // sets reverse even their own entries.
    if (this == &other) return *this;
    m_Descrs = other.m_Descrs;
    m_Periods = other.m_Periods;
    return *this;
}

int Except::IsSatisfiedBy(const ApplicContext* context) const {
    if (!context) return 0;
    if (!m_Descrs.IsEmpty() && !m_Descrs.IsSatisfiedBy(context)) return 0;
    // Empty sets count as satisfied, so without this line an exception with no content would hold
    // for any vehicle and rule out its clause.
    if (m_Descrs.IsEmpty() && m_Periods.IsEmpty()) return 0;
    return m_Periods.IsSatisfiedBy(context);
}

void Except::Print(std::ostream& os) const {
    os << "From class Except"
       << "\n";
    for (int i = 0; i < m_Descrs.GetItemsInContainer(); ++i)
        if (const std::string* descr = m_Descrs[i]) os << *descr << "\n";
    m_Periods.Print(os);
    os << "End From class Except"
       << "\n";
}

// ---------------------------------------------------------------- SetOfExcepts

SetOfExcepts::SetOfExcepts(const SetOfExcepts& source) : SetOfExcepts() {
    // The order turns at two levels: E1, E2 become E2, E1, and the lists inside each copied
    // exception are reversed as well.
    for (int i = source.GetItemsInContainer() - 1; i >= 0; --i)
        if (const Except* except = source[i]) Add(new Except(*except));
}

int SetOfExcepts::IsSatisfiedBy(const ApplicContext* context) const {
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (const Except* except = (*this)[i]; except && except->IsSatisfiedBy(context)) return 1;
    return 0;
}

void SetOfExcepts::Print(std::ostream& os) const {
    os << "From class SetOfExcepts "
       << "\n";
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (const Except* except = (*this)[i]) except->Print(os);
    os << "End From class SetOfExcepts"
       << "\n";
}

// ---------------------------------------------------------------- For

For::For(const For& other) { CopyFrom(other); }

For& For::operator=(const For& other) {
    // CopyFrom destroys this clause's exceptions before it reads the source's, so a clause must
    // not be copied onto itself.
    if (this != &other) CopyFrom(other);
    return *this;
}

void For::CopyFrom(const For& other) {
    m_Descrs = other.m_Descrs;
    m_Periods = other.m_Periods;
    // The set of exceptions has no assignment and its copy constructor reverses, so they are
    // rebuilt one by one to keep their order.
    m_Excepts.Flush(TShouldDelete::Delete);
    for (int i = 0; i < other.m_Excepts.GetItemsInContainer(); ++i)
        if (const Except* except = other.m_Excepts[i]) m_Excepts.Add(new Except(*except));
}

void For::Flush() {
    m_Descrs.Flush(TShouldDelete::Delete);
    m_Periods.Flush(TShouldDelete::Delete);
    m_Excepts.Flush(TShouldDelete::Delete);
}

int For::AddPeriod(Period* period) {
    if (!period) return -1;
    return m_Periods.Add(period);
}

int For::AddExcept(Except* except) {
    if (!except) return -1;
    m_Excepts.Add(except);
    return 1;
}

int For::IsSatisfiedBy(const ApplicContext* context) const {
    // Without a context nothing can be established: a clause holds for no vehicle.
    if (!context) return 0;
    // Exceptions win over everything else: with descriptor A present and an exception for 100 to
    // 200, serial number 150 fails and 250 goes on to the tests below.
    if (m_Excepts.IsSatisfiedBy(context)) return 0;
    if (!m_Descrs.IsEmpty() && !m_Descrs.IsSatisfiedBy(context)) return 0;
    if (m_Periods.IsEmpty()) return 1;
    return m_Periods.IsSatisfiedBy(context);
}

void For::Print(std::ostream& os) const {
    os << "From class FOR"
       << "\n";
    m_Descrs.Print(os);
    m_Periods.Print(os);
    m_Excepts.Print(os);
    os << "End From class FOR"
       << "\n";
}

// ---------------------------------------------------------------- Applic

Applic::Applic(const Applic& source) : Applic() { AppendReversed(source); }

Applic& Applic::operator=(const Applic& source) {
    // Flush would destroy the very clauses that are to be copied.
    if (this == &source) return *this;
    Flush();
    AppendReversed(source);
    return *this;
}

void Applic::AppendReversed(const Applic& source) {
    for (int i = source.GetItemsInContainer() - 1; i >= 0; --i)
        if (const For* clause = source[i]) AddFor(new For(*clause));
}

int Applic::IsSatisfiedBy(const ApplicContext* context) const {
    // Tested before the context, so a block without clauses applies even when no context is given.
    if (IsEmpty()) return 1;
    if (!context) return 0;
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (const For* clause = (*this)[i]; clause && clause->IsSatisfiedBy(context)) return 1;
    return 0;
}

int Applic::GetFirstStrings(StringArray& descrs) const {
    // Emptied before the clause test, so after -1 the caller holds no strings from an earlier
    // call.
    descrs.Flush(TShouldDelete::Delete);
    if (IsEmpty()) return -1;
    // The answer changes with copying: a block with clauses A, B gives the descriptors of A, its
    // copy (B, A) those of B.
    if (const For* first = (*this)[0]) {
        const SetOfParams& own = first->GetDescrs();
        for (int i = 0; i < own.GetItemsInContainer(); ++i)
            if (const std::string* descr = own[i]) descrs.Add(new std::string(*descr));
    }
    return 1;
}

void Applic::Print(std::ostream& os) const {
    os << "From class Applic "
       << "\n";
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (const For* clause = (*this)[i]) clause->Print(os);
    os << "End From class Applic"
       << "\n";
}
