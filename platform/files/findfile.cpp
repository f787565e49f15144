/*
 * Reads a folder once, keeps the matching names that are not folders, and hands them out one by
 * one. First discards the former search, fills the list and takes its own answer from Next, so
 * later calls of Next go on from there and do not see files created since.
 */
#include "files/findfile.h"

#include "runtime/paths.h"
#include "runtime/text.h"

bool FileSearch::Matches(const std::string& pattern, const std::string& name) {
    // Iterative wildcard match with one back-tracking point for the last '*'.
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || rt::ToUpper(pattern[p]) == rt::ToUpper(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // The last star takes one more character and matching restarts after it. With "*ab"
            // and "aab", 'b' fails on the second 'a'; the star then takes the first 'a' and "ab"
            // matches the rest.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool FileSearch::First(const std::string& winPattern, std::string& name) {
    m_Names.clear();
    m_uNext = 0;
    const size_t cut = winPattern.find_last_of("\\/");
    // The folder keeps its final separator, so that folder + entry is a full path.
    const std::string folder = cut == std::string::npos ? std::string() : winPattern.substr(0, cut + 1);
    const std::string pattern = cut == std::string::npos ? winPattern : winPattern.substr(cut + 1);
    if (pattern.empty() || (!folder.empty() && !rt::DirectoryExists(folder))) return false;
    for (const std::string& entry : rt::ListFolder(folder.empty() ? std::string(".") : folder)) {
        if (!Matches(pattern, entry)) continue;
        if (rt::DirectoryExists(folder + entry)) continue;
        m_Names.push_back(entry);
    }
    return Next(name);
}

bool FileSearch::Next(std::string& name) {
    if (m_uNext >= m_Names.size()) return false;
    name = m_Names[m_uNext++];
    return true;
}
