#pragma once
// Deep copies of the string arrays that requests own.
#include "base/ListString.h"

#include <string>

// Appends to `to` a new copy of each string of `from`, in order; null slots stay null.
inline void CopyStrings(StringArray& to, const StringArray& from) {
    for (int i = 0; i < from.GetItemsInContainer(); ++i) {
        std::string* copy = from[i] ? new std::string(*from[i]) : nullptr;
        if (!to.Add(copy)) delete copy;
    }
}

// A string array that owns its strings and whose copies own copies of them, in order (null slots
// stay null); a copy is made with the sizes the other was made with. An assignment first deletes
// the strings held.
class CopiedStrings : public StringArray {
public:
    CopiedStrings(int upper, int lower, int delta)
        : StringArray(upper, lower, delta), m_iUpper(upper), m_iLower(lower), m_iDelta(delta) {}
    CopiedStrings(const CopiedStrings& other) : CopiedStrings(other.m_iUpper, other.m_iLower, other.m_iDelta) {
        CopyStrings(*this, other);
    }
    CopiedStrings& operator=(const CopiedStrings& other) {
        if (this == &other) return *this;
        Flush();
        CopyStrings(*this, other);
        return *this;
    }
    ~CopiedStrings() = default;

private:
    int m_iUpper;
    int m_iLower;
    int m_iDelta;
};
