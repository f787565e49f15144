#pragma once
// Applicability bounds. An "<appl" block of a tree names descriptors that the vehicle must have
// and periods of DAM serial numbers in which it must lie. A bound (TAbstDate) is finite or open
// at one end; a Period is a closed range between two bounds; SetOfParams and SetOfPeriods are the
// descriptor and period lists of one applicability clause; SetOfDescrs is a descriptor list of a
// context element.
//
// Copies of SetOfParams and SetOfPeriods take the source's entries from the last to the first,
// so a copy holds them in reverse order (and a copy of a copy in the original order).
#include "base/ListString.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class TAbstDate {
public:
    enum State { FINITE = 0, MINUS_INFINITE = 1, PLUS_INFINITE = 2 };

    explicit TAbstDate(int32_t value = 0) : m_lValue(value) {}
    TAbstDate(const TAbstDate& other) = default;
    TAbstDate& operator=(const TAbstDate& other) = default;
    // Bounds are cloned and deleted through this class.
    virtual ~TAbstDate() = default;

    virtual void SetMinusInfinite();
    virtual void SetPlusInfinite();
    virtual TAbstDate* Clone() const { return new TAbstDate(*this); }

    // A finite bound equals any bound of the same value; an open one any bound of the same state.
    virtual int operator==(const TAbstDate& other) const;
    virtual int operator!=(const TAbstDate& other) const { return *this == other ? 0 : 1; }
    virtual int operator<=(const TAbstDate& other) const;
    virtual int operator>=(const TAbstDate& other) const;

    virtual void Print(std::ostream& os) const;

    int32_t GetValue() const { return m_lValue; }
    int GetState() const { return m_iState; }

private:
    int32_t m_lValue;
    int m_iState = FINITE;
};

// The bound of a vehicle's DAM serial number.
class SerialNumber : public TAbstDate {
public:
    explicit SerialNumber(int32_t number = 0) : TAbstDate(number), m_lSerial(number) {}
    SerialNumber(const SerialNumber& other) = default;
    SerialNumber& operator=(const SerialNumber& other) = default;

    void SetMinusInfinite() override;
    void SetPlusInfinite() override;
    TAbstDate* Clone() const override { return new SerialNumber(*this); }

    void Print(std::ostream& os) const override;

    int32_t GetSerial() const { return m_lSerial; }

private:
    int32_t m_lSerial;
};

// A calendar date as a bound; its value is yyyymmdd.
class Date : public TAbstDate {
public:
    Date(int year, int month, int day);
    Date(const Date& other) = default;
    Date& operator=(const Date& other) = default;

    void SetMinusInfinite() override;
    void SetPlusInfinite() override;
    TAbstDate* Clone() const override { return new Date(*this); }

    void Print(std::ostream& os) const override;

private:
    int m_iDay;
    int m_iMonth;
    int m_iYear;
};

// The closed range [begin, end]; the period owns clones of the bounds it was given.
class Period {
public:
    Period(const TAbstDate* begin, const TAbstDate* end);
    Period(const TAbstDate& begin, const TAbstDate& end) : Period(&begin, &end) {}
    Period(const Period& other);
    Period& operator=(const Period& other);

    // 1 when both bounds exist and begin <= v <= end.
    int Contains(const TAbstDate& value) const;
    // 1 when this period lies inside the other one.
    int IsIncludedIn(const Period& other) const;
    int operator==(const Period& other) const;
    int operator!=(const Period& other) const;

    // Returns 1.
    int Print(std::ostream& os) const;

private:
    bool HasBounds() const { return m_pBegin && m_pEnd; }

    std::unique_ptr<TAbstDate> m_pBegin;
    std::unique_ptr<TAbstDate> m_pEnd;
};

// What an applicability asks of the diagnosis context (the tree's Contexte answers it): its
// descriptors and the serial number of its top element.
class ApplicContext {
public:
    // 0 when the descriptors are not to be tested.
    virtual int IsValid() const = 0;
    // 1 when the text is one of the context's descriptors.
    virtual int HasDescr(const std::string& descr) const = 0;
    // 1 when the serial number of the context's top element lies in the period.
    virtual int IsInPeriods(const Period& period) const = 0;

protected:
    ApplicContext() = default;
    ApplicContext(const ApplicContext&) = default;
    ApplicContext& operator=(const ApplicContext&) = default;
    ~ApplicContext() = default;
};

// The descriptors of an applicability clause.
class SetOfParams : public StringArray {
public:
    SetOfParams() : StringArray(2, 0, 256) {}
    // Reverse order (see the top of this file).
    explicit SetOfParams(const StringArray& source);
    SetOfParams(const SetOfParams& source) : SetOfParams(static_cast<const StringArray&>(source)) {}
    SetOfParams& operator=(const SetOfParams& source) {
        Copy(&source);
        return *this;
    }
    ~SetOfParams() { Flush(Delete); }

    // Replaces the strings by the source's in reverse order; -1 when there is no source, else 1.
    int Copy(const StringArray* source);
    void Add(const std::string& text) { StringArray::Add(new std::string(text)); }

    // 1 when the set is empty or every descriptor is one of the context's; 0 for a set without
    // a context to test.
    int IsSatisfiedBy(const ApplicContext* context) const;

    // 1 when both hold as many strings and each of this set is in the other (case switch).
    int IsSameSet(const StringArray& other) const;
    // Same count and equal strings at the same places.
    int operator==(const SetOfParams& other) const;
    int operator!=(const SetOfParams& other) const { return *this == other ? 0 : 1; }

    void Print(std::ostream& os) const;
};

// The periods of an applicability clause; the set owns its periods.
class SetOfPeriods : public TIArrayAsVector<Period> {
public:
    SetOfPeriods() : TIArrayAsVector<Period>(2, 0, 256) {}
    // Reverse order (see the top of this file).
    SetOfPeriods(const SetOfPeriods& source);
    SetOfPeriods& operator=(const SetOfPeriods& source) {
        Copy(source);
        return *this;
    }
    ~SetOfPeriods() { Flush(Delete); }

    // Replaces the periods by copies of the source's, in reverse order.
    void Copy(const SetOfPeriods& source);
    // Takes ownership of the period.
    int Add(Period* period) { return TIArrayAsVector<Period>::Add(period); }

    // 1 when the set is empty or a period contains the serial number of the context; 0 for a set
    // without a context to test.
    int IsSatisfiedBy(const ApplicContext* context) const;
    // 1 when the set is empty or a period contains the bound.
    int ContainsDate(const TAbstDate& value) const;
    // 1 when either set is empty or a period of the other set lies inside a period of this one.
    int CoversAny(const SetOfPeriods& other) const;

    int operator==(const SetOfPeriods& other) const;
    // 0 when there is no other set.
    int operator!=(const SetOfPeriods* other) const;
    int operator!=(const SetOfPeriods& other) const { return *this != &other; }

    void Print(std::ostream& os) const;
};

// A descriptor list of a context element: copies keep the order.
class SetOfDescrs : public StringArray {
public:
    SetOfDescrs() : StringArray(2, 0, 256) {}
    explicit SetOfDescrs(const StringArray& source) : SetOfDescrs() { Append(source); }
    SetOfDescrs(const SetOfDescrs& source) : SetOfDescrs(static_cast<const StringArray&>(source)) {}
    SetOfDescrs& operator=(const StringArray& source);
    SetOfDescrs& operator=(const SetOfDescrs& source) { return *this = static_cast<const StringArray&>(source); }
    ~SetOfDescrs() { Flush(Delete); }

    void Add(const std::string& text) { StringArray::Add(new std::string(text)); }
    // Appends copies of the source's strings, in order.
    void Append(const StringArray& source);

    // Same count and equal strings in order (case switch).
    int operator==(const StringArray& other) const;
    int operator!=(const StringArray& other) const { return *this == other ? 0 : 1; }

    // Each string on its own line; returns 1.
    int Print(std::ostream& os) const;
};
