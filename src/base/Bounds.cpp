/*
 * Compares bounds that may be open at one end, and builds on this the tests of periods and of the
 * descriptor and period lists. A period asks its two bounds, a set of periods asks each period
 * until one fits, and the IsSatisfiedBy methods put the question to an ApplicContext. An empty set
 * restricts nothing and is satisfied. Periods own clones of their bounds and the sets own their
 * entries, so replacing a set's content deletes the old entries.
 */
#include "base/Bounds.h"

#include "runtime/text.h"

#include <vector>

namespace {
// Makes an empty slot compare and print like an empty string; the static gives the returned
// reference something lasting to point to.
const std::string& SlotText(const StringArray& strings, int i) {
    static const std::string empty;
    const std::string* s = strings[i];
    return s ? *s : empty;
}

// Copies of the source's non-empty slots, from the last to the first.
std::vector<std::string> ReversedCopies(const StringArray& source) {
    // Held by value, so the copies survive when the caller then empties the source. Slots without
    // a string are dropped, but a slot holding an empty string is kept.
    std::vector<std::string> copies;
    for (int i = source.GetItemsInContainer() - 1; i >= 0; --i)
        if (const std::string* s = source[i]) copies.push_back(*s);
    return copies;
}
} // namespace

// ---------------------------------------------------------------- TAbstDate

void TAbstDate::SetMinusInfinite() {
    m_iState = MINUS_INFINITE;
    // The value is cleared so that open bounds of one state look alike, whatever number they held
    // before.
    m_lValue = 0;
}

void TAbstDate::SetPlusInfinite() {
    m_iState = PLUS_INFINITE;
    m_lValue = 0;
}

int TAbstDate::operator==(const TAbstDate& other) const {
    if (m_iState == FINITE) return m_lValue == other.m_lValue ? 1 : 0;
    return m_iState == other.m_iState ? 1 : 0;
}

int TAbstDate::operator<=(const TAbstDate& other) const {
    // The right-hand bound is looked at first, which settles the case of two open ones: everything
    // is <= plus infinite, and nothing is <= minus infinite, not even another minus infinite.
    if (other.m_iState == PLUS_INFINITE) return 1;
    if (other.m_iState == MINUS_INFINITE) return 0;
    if (m_iState == PLUS_INFINITE) return 0;
    if (m_iState == MINUS_INFINITE) return 1;
    return m_lValue <= other.m_lValue ? 1 : 0;
}

int TAbstDate::operator>=(const TAbstDate& other) const {
    // The mirror image of <=: nothing is >= plus infinite, and everything is >= minus infinite.
    // Two periods open at the same end can therefore lie inside one another.
    if (other.m_iState == PLUS_INFINITE) return 0;
    if (other.m_iState == MINUS_INFINITE) return 1;
    if (m_iState == PLUS_INFINITE) return 1;
    if (m_iState == MINUS_INFINITE) return 0;
    return m_lValue >= other.m_lValue ? 1 : 0;
}

void TAbstDate::Print(std::ostream& os) const {
    os << "Homogeneous Coords " << m_lValue << "\n";
    switch (m_iState) {
    case MINUS_INFINITE:
        os << "INFINITE - \n";
        break;
    case PLUS_INFINITE:
        os << "INFINITE + \n";
        break;
    default:
        os << "Finite value \n";
        break;
    }
}

// ---------------------------------------------------------------- SerialNumber

void SerialNumber::SetMinusInfinite() {
    // The number is held twice: the base value serves the comparisons, m_lSerial serves GetSerial
    // and Print. Both must be reset together.
    TAbstDate::SetMinusInfinite();
    m_lSerial = 0;
}

void SerialNumber::SetPlusInfinite() {
    TAbstDate::SetPlusInfinite();
    m_lSerial = 0;
}

void SerialNumber::Print(std::ostream& os) const {
    os << "From class Serial Num \n"
       << "Num " << m_lSerial << "\n";
    TAbstDate::Print(os);
}

// ---------------------------------------------------------------- Date

Date::Date(int year, int month, int day)
    : TAbstDate(static_cast<int32_t>(static_cast<int64_t>(year) * 10000 + static_cast<int64_t>(month) * 100 + day)),
      m_iDay(day), m_iMonth(month), m_iYear(year) {}

void Date::SetMinusInfinite() {
    TAbstDate::SetMinusInfinite();
    // Day, month and year serve only Print; comparisons use the combined value, 20010315 for 15
    // March 2001.
    m_iDay = m_iMonth = m_iYear = 0;
}

void Date::SetPlusInfinite() {
    TAbstDate::SetPlusInfinite();
    m_iDay = m_iMonth = m_iYear = 0;
}

void Date::Print(std::ostream& os) const {
    TAbstDate::Print(os);
    os << "From class Date"
       << "\n"
       << "Day  " << m_iDay << "\n"
       << "Month  " << m_iMonth << "\n"
       << "Year " << m_iYear << "\n";
}

// ---------------------------------------------------------------- Period

Period::Period(const TAbstDate* begin, const TAbstDate* end)
    : m_pBegin(begin ? begin->Clone() : nullptr), m_pEnd(end ? end->Clone() : nullptr) {}

// Clone keeps the real type of a bound, so a SerialNumber stays one, and a missing bound stays
// missing.
Period::Period(const Period& other) : Period(other.m_pBegin.get(), other.m_pEnd.get()) {}

// The old bounds are replaced by fresh clones, so two periods never share a bound and either may
// be destroyed first.
Period& Period::operator=(const Period& other) {
    if (this == &other) return *this;
    m_pBegin.reset(other.m_pBegin ? other.m_pBegin->Clone() : nullptr);
    m_pEnd.reset(other.m_pEnd ? other.m_pEnd->Clone() : nullptr);
    return *this;
}

int Period::Contains(const TAbstDate& value) const {
    if (!HasBounds()) return 0;
    // Both ends belong to the period: 100 to 200 contains 100, 150 and 200. An open value lies in
    // no period, since nothing is <= minus infinite or >= plus infinite.
    return (*m_pBegin <= value) && (*m_pEnd >= value) ? 1 : 0;
}

int Period::IsIncludedIn(const Period& other) const {
    if (!HasBounds() || !other.HasBounds()) return 0;
    // Equal periods lie inside each other. 120 to 180 is inside 100 to 200, whereas 150 to 250
    // only overlaps it and gives 0.
    return (*m_pBegin >= *other.m_pBegin) && (*m_pEnd <= *other.m_pEnd) ? 1 : 0;
}

int Period::operator==(const Period& other) const {
    if (!HasBounds() || !other.HasBounds()) return 0;
    return (*m_pEnd == *other.m_pEnd) && (*m_pBegin == *other.m_pBegin) ? 1 : 0;
}

int Period::operator!=(const Period& other) const {
    // Not the plain opposite of ==: when this period lacks a bound, both operators give 0.
    if (!HasBounds()) return 0;
    if (!other.HasBounds()) return 1;
    return (*m_pEnd != *other.m_pEnd) || (*m_pBegin != *other.m_pBegin) ? 1 : 0;
}

int Period::Print(std::ostream& os) const {
    os << "From class Period"
       << "\n";
    if (HasBounds()) {
        m_pBegin->Print(os);
        m_pEnd->Print(os);
    }
    os << "End From class Period"
       << "\n";
    return 1;
}

// ---------------------------------------------------------------- SetOfParams

SetOfParams::SetOfParams(const StringArray& source) : SetOfParams() {
    for (std::string& s : ReversedCopies(source))
        Add(s);
}

// Without a source the set stays as it was. Copying a set onto itself is allowed and turns it
// round: A, B, C becomes C, B, A.
int SetOfParams::Copy(const StringArray* source) {
    if (!source) return -1;
    // The source may be this very set: take the copies before emptying.
    std::vector<std::string> copies = ReversedCopies(*source);
    Flush(Delete);
    for (std::string& s : copies)
        Add(s);
    return 1;
}

// Looks for each string anywhere in the other list, so order does not matter. Duplicates are not
// paired off: A, A against A, B gives 1, the other way round 0.
int SetOfParams::IsSameSet(const StringArray& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return 0;
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (int j = 0; j < n && !found; ++j)
            found = rt::Equal(SlotText(*this, i), SlotText(other, j));
        if (!found) return 0;
    }
    return 1;
}

// Places count here: a set A, B differs from its own copy B, A, although IsSameSet finds them the
// same.
int SetOfParams::operator==(const SetOfParams& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return 0;
    for (int i = n - 1; i >= 0; --i)
        if (!rt::Equal(SlotText(*this, i), SlotText(other, i))) return 0;
    return 1;
}

void SetOfParams::Print(std::ostream& os) const {
    os << "From class SetOfParams"
       << "\n";
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        os << SlotText(*this, i) << "\n";
    os << "End From class SetOfParams"
       << "\n";
}

// ---------------------------------------------------------------- SetOfPeriods

SetOfPeriods::SetOfPeriods(const SetOfPeriods& source) : SetOfPeriods() { Copy(source); }

void SetOfPeriods::Copy(const SetOfPeriods& source) {
    // The source may be this very set: take the copies before emptying.
    std::vector<Period*> copies;
    for (int i = source.GetItemsInContainer() - 1; i >= 0; --i)
        if (const Period* p = source[i]) copies.push_back(new Period(*p));
    // Deletes the old periods, which are the source's own when a set is copied onto itself.
    // Ownership of the new ones passes to the set in the loop below.
    Flush(Delete);
    for (Period* p : copies)
        Add(p);
}

int SetOfPeriods::ContainsDate(const TAbstDate& value) const {
    if (IsEmpty()) return 1;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const Period* p = (*this)[i]; p && p->Contains(value)) return 1;
    return 0;
}

// One fitting pair is enough, but the fit must be complete. With 100 to 200 here, a set holding
// only 150 to 250 gives 0; adding 120 to 180 to it gives 1.
int SetOfPeriods::CoversAny(const SetOfPeriods& other) const {
    if (IsEmpty() || other.IsEmpty()) return 1;
    for (int j = 0; j < other.GetItemsInContainer(); ++j) {
        const Period* inner = other[j];
        if (!inner) continue;
        for (int i = 0; i < GetItemsInContainer(); ++i)
            if (const Period* outer = (*this)[i]; outer && inner->IsIncludedIn(*outer)) return 1;
    }
    return 0;
}

// Compares place by place, so the same periods in another order, as in a copy, count as different.
int SetOfPeriods::operator==(const SetOfPeriods& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return 0;
    for (int i = 0; i < n; ++i) {
        const Period* a = (*this)[i];
        const Period* b = other[i];
        if (!a || !b) {
            // At least one slot is empty here, so the pointers are equal only when both are.
            if (a != b) return 0;
        } else if (*a != *b) {
            return 0;
        }
    }
    return 1;
}

int SetOfPeriods::operator!=(const SetOfPeriods* other) const {
    if (!other) return 0;
    return *this == *other ? 0 : 1;
}

void SetOfPeriods::Print(std::ostream& os) const {
    os << "From class SetOfPeriods"
       << "\n";
    for (int i = GetItemsInContainer() - 1; i >= 0; --i)
        if (const Period* p = (*this)[i]) {
            const int printed = p->Print(os);
            // Writes the result of Period::Print, so a line with 1 follows each period in the
            // output.
            os << printed << "\n";
        }
    os << "End From class SetOfPeriods"
       << "\n";
}

// ---------------------------------------------------------------- SetOfDescrs

SetOfDescrs& SetOfDescrs::operator=(const StringArray& source) {
    // Append reads straight from the source after Flush has deleted this list's strings, so the
    // same list must be caught here.
    if (this == &source) return *this;
    Flush(Delete);
    Append(source);
    return *this;
}

void SetOfDescrs::Append(const StringArray& source) {
    // Count first: appending a list to itself copies what it held before.
    const int n = source.GetItemsInContainer();
    for (int i = 0; i < n; ++i)
        if (const std::string* s = source[i]) Add(*s);
}

// An empty slot equals an empty string, but Append skips empty slots, so a copy of a list that has
// some is shorter and not equal to it.
int SetOfDescrs::operator==(const StringArray& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return 0;
    for (int i = 0; i < n; ++i)
        if (!rt::Equal(SlotText(*this, i), SlotText(other, i))) return 0;
    return 1;
}

int SetOfDescrs::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        os << SlotText(*this, i) << "\n";
    return 1;
}

int SetOfParams::IsSatisfiedBy(const ApplicContext* context) const {
    if (IsEmpty()) return 1;
    if (!context) return 0;
    // Such a context does not want its descriptors tested, so any list passes without a single
    // HasDescr call.
    if (!context->IsValid()) return 1;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const std::string* descr = (*this)[i];
        // All descriptors are required: a set A, B fails for a context with A and C as soon as B
        // is asked for.
        if (!context->HasDescr(descr ? *descr : std::string())) return 0;
    }
    return 1;
}

// One period is enough here, where the descriptors must all be present. IsValid is not consulted,
// so the serial number counts even when descriptors are not to be tested.
int SetOfPeriods::IsSatisfiedBy(const ApplicContext* context) const {
    if (IsEmpty()) return 1;
    if (!context) return 0;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const Period* period = (*this)[i]; period && context->IsInPeriods(*period)) return 1;
    return 0;
}
