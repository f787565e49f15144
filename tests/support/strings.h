#pragma once
// The texts of a string array, for comparisons in tests ("<null>" for an empty slot).
#include "framework/containers.h"

#include <string>
#include <vector>

using Strings = std::vector<std::string>;

inline Strings Texts(const TIArrayAsVector<std::string>& a) {
    Strings out;
    for (int i = 0; i < a.GetItemsInContainer(); ++i)
        out.push_back(a[i] ? *a[i] : "<null>");
    return out;
}
