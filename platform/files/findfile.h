#pragma once
// The first and next file that match a pattern in a folder ("C:\CDTELE\CALCULO\FOUR_010\*.ulp"),
// through the path layer: '*' and '?' in the last part, compared without regard to case; plain
// files only, in name order.
#include <string>
#include <vector>

class FileSearch {
public:
    // The first matching file's name (without its folder); false when none matches.
    bool First(const std::string& winPattern, std::string& name);
    // The next matching file's name after First; false when there is no more.
    bool Next(std::string& name);

    // Whether a name matches a pattern of '*' and '?' without regard to case.
    static bool Matches(const std::string& pattern, const std::string& name);

private:
    std::vector<std::string> m_Names;
    size_t m_uNext = 0;
};
