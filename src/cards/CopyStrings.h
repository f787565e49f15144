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
