/*
 * Keeps an ordered list of strings and searches it under the vector's own case rule. IndexOf is
 * the single search behind Find, FindString, HasMember and Remove; it and the comparison set the
 * program's case switch through a guard that lasts until they return. Each string has its own
 * allocation, so a pointer from FindString or a reference from operator[] survives additions and
 * the removal of other strings, but not the removal of its own.
 */
#include "base/StringVector.h"

#include "runtime/text.h"

#include <climits>

StringVector::Iterator::Iterator(const StringVector& vector)
    : m_pVector(&vector), m_nCurrent(0), m_nFirst(0), m_nEnd(vector.Count()) {}

// Past the end, or after the vector has shrunk, the index operator supplies its empty string.
const std::string& StringVector::Iterator::Current() const { return (*m_pVector)[m_nCurrent]; }

StringVector::StringVector(const StringVector& other) { *this = other; }

StringVector& StringVector::operator=(const StringVector& other) {
    // Without this test, Flush would empty the source before it is copied.
    if (this == &other) return *this;
    Flush();
    Append(other);
    m_nCaseSensitive = other.m_nCaseSensitive;
    return *this;
}

void StringVector::Add(const std::string& text) { m_Strings.push_back(std::make_unique<std::string>(text)); }

void StringVector::Add(const char* text) { Add(std::string(text ? text : "")); }

// A zero character gives an empty string, not a string of length one holding a zero.
void StringVector::Add(char c) { Add(c ? std::string(1, c) : std::string()); }

int StringVector::AddAt(const std::string& text, int index) {
    // The empty text is tested first, so it gives 0 even with a negative index. An index equal to
    // Count() is valid and adds at the end.
    if (text.empty()) return 0;
    if (index < 0) return -1;
    if (index > Count()) return 0;
    m_Strings.insert(m_Strings.begin() + index, std::make_unique<std::string>(text));
    return 1;
}

void StringVector::Append(const StringVector& other) {
    const int n = other.Count(); // appending a vector to itself copies what it held before
    for (int i = 0; i < n; ++i)
        Add(other[i]);
}

int StringVector::IndexOf(const std::string& text) const {
    rt::CaseSwitchGuard rule(m_nCaseSensitive != 0);
    for (int i = 0; i < Count(); ++i)
        if (rt::Equal(*m_Strings[static_cast<size_t>(i)], text)) return i;
    return -1;
}

int StringVector::Find(const std::string& text, int& index) const {
    const int i = IndexOf(text);
    index = i < 0 ? INT_MAX : i;
    return i < 0 ? 0 : 1;
}

int StringVector::FindString(const std::string& text, std::string*& found) {
    const int i = IndexOf(text);
    found = i < 0 ? nullptr : m_Strings[static_cast<size_t>(i)].get();
    return i < 0 ? 0 : 1;
}

int StringVector::HasMember(const std::string& text) const { return IndexOf(text) < 0 ? 0 : 1; }

int StringVector::Remove(const std::string& text) {
    const int i = IndexOf(text);
    if (i < 0) return 0;
    m_Strings.erase(m_Strings.begin() + i);
    return 1;
}

void StringVector::RemoveAt(int index) {
    if (index >= 0 && index < Count()) m_Strings.erase(m_Strings.begin() + index);
}

std::string& StringVector::operator[](int index) {
    if (index >= 0 && index < Count()) return *m_Strings[static_cast<size_t>(index)];
    // Cleared at each use, because the caller gets a writable reference and may have stored text
    // in it the last time.
    m_sOutside.clear();
    return m_sOutside;
}

const std::string& StringVector::operator[](int index) const {
    static const std::string outside;
    if (index >= 0 && index < Count()) return *m_Strings[static_cast<size_t>(index)];
    return outside;
}

int StringVector::operator==(const StringVector& other) const {
    if (Count() != other.Count()) return 0;
    // The left vector's flag decides, so a == b and b == a can differ when the two flags do.
    rt::CaseSwitchGuard rule(m_nCaseSensitive != 0);
    for (int i = 0; i < Count(); ++i)
        if (!rt::Equal((*this)[i], other[i])) return 0;
    return 1;
}

void SplitString(const std::string& text, StringVector& target, char separator, int trim) {
    size_t start = 0;
    // The end of the text acts as a last separator: start then becomes size + 1 and the loop ends.
    // With ';' and trim 1, "a;; b " gives a and b; with trim 0 the second piece keeps its blanks.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            std::string piece = text.substr(start, end - start);
            if (trim == 1) {
                const size_t first = piece.find_first_not_of(' ');
                if (first != std::string::npos)
                    target.Add(piece.substr(first, piece.find_last_not_of(' ') - first + 1));
            } else {
                target.Add(piece);
            }
        }
        start = end + 1;
    }
}
