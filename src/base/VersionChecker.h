#pragma once
// The version text stored with assistance requests, new-vehicle reports and measurement
// recordings.
#include <string>

class CVersionChecker {
public:
    CVersionChecker() = default;
    virtual ~CVersionChecker() = default;

    // Always succeeds (1) and leaves the text as the caller gave it.
    int GetVersion(std::string& version);
};
