#pragma once
// A vector of strings with its own case rule: its look-ups and comparisons run with the
// program's case switch set to the vector's flag, and put the switch back afterwards.
#include <memory>
#include <string>
#include <vector>

class StringVector {
public:
    class Iterator {
    public:
        // Visits the strings the vector holds now; strings added later are not visited.
        explicit Iterator(const StringVector& vector);

        void Restart() { m_nCurrent = m_nFirst; }
        int AtEnd() const { return m_nCurrent >= m_nEnd ? 1 : 0; }
        Iterator& operator++() {
            ++m_nCurrent;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_nCurrent;
            return before;
        }
        const std::string& Current() const;

    private:
        const StringVector* m_pVector;
        int m_nCurrent;
        int m_nFirst;
        int m_nEnd;
    };

    StringVector() = default;
    StringVector(const StringVector& other);
    StringVector& operator=(const StringVector& other);
    virtual ~StringVector() = default;

    void Add(const std::string& text);
    void Add(const char* text);
    void Add(char c);
    // Inserts before `index`: 0 for an empty text or an index past the end, -1 for a negative
    // index, 1 when inserted.
    int AddAt(const std::string& text, int index);
    void Append(const StringVector& other);

    // 1 and the index of the first equal string, or 0 and the largest int.
    int Find(const std::string& text, int& index) const;
    // 1 and the stored equal string, or 0 and null.
    int FindString(const std::string& text, std::string*& found);
    int HasMember(const std::string& text) const;
    int Remove(const std::string& text);
    void RemoveAt(int index);
    void Flush() { m_Strings.clear(); }

    int Count() const { return static_cast<int>(m_Strings.size()); }
    int IsEmpty() const { return m_Strings.empty() ? 1 : 0; }

    // The stored string; any other index gives an empty string that is not in the vector.
    std::string& operator[](int index);
    const std::string& operator[](int index) const;

    int operator==(const StringVector& other) const;
    int operator!=(const StringVector& other) const { return *this == other ? 0 : 1; }

    void SetCaseSensitive(int flag) { m_nCaseSensitive = flag; }
    int IsCaseSensitive() const { return m_nCaseSensitive; }

private:
    int IndexOf(const std::string& text) const;

    std::vector<std::unique_ptr<std::string>> m_Strings;
    int m_nCaseSensitive = 1;
    std::string m_sOutside;
};

// Appends the pieces of `text` between the separators to `target`; no empty pieces. With trim 1,
// blanks at both ends of a piece are removed and a piece of blanks only is dropped.
void SplitString(const std::string& text, StringVector& target, char separator, int trim);
