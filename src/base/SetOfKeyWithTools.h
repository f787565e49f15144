#pragma once
// The keys a diagnostic-tree cell offers. The set holds no data of its own beside its keys.
#include "base/Key.h"

class SetOfKeyWithTools : public SetOfKey {
public:
    SetOfKeyWithTools() = default;
    SetOfKeyWithTools(const SetOfKeyWithTools&) = default;
    SetOfKeyWithTools& operator=(const SetOfKeyWithTools&) = default;
    ~SetOfKeyWithTools() override = default;
};
