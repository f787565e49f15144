#pragma once
// The program's list of text lines. Each line added through the list's own operations also gets
// a raw twin for TRACE.TXT: "$TL$" followed by the line. The first line may carry the selection
// mark ">" that tells the screens which entry was chosen.
#include "framework/containers.h"

#include <ostream>
#include <string>

// A plain array of strings, as the rest of the program hands them around.
using StringArray = TIArrayAsVector<std::string>;

// The raw lines of a list, written one per line into TRACE.TXT.
class ListRawStrings : public StringArray {
public:
    ListRawStrings() : StringArray(2, 0, 256) {}

    using StringArray::Add;
    // Appends a copy of the text, as it is.
    void Add(const std::string& text);
    // Appends copies of the non-empty slots of the source; returns the number of its slots.
    int Append(const StringArray& source);
};

class ListString : public StringArray {
public:
    // The TRACE.TXT markup of a text line.
    static constexpr const char* RAW_PREFIX = "$TL$";

    ListString() : StringArray(2, 0, 256) {}
    ListString(const ListString& other);
    ListString& operator=(const ListString& other);
    virtual ~ListString();

    using StringArray::Add;
    // Appends the line and its raw twin.
    void Add(const std::string& line);
    // Appends copies of the other list's lines, then of its raw lines.
    void Append(const ListString& other);
    // Replaces lines and raw lines by the strings of the source and their raw twins.
    void AssignLines(const StringArray& source);

    // Same lines, in order, under the program's case switch; raw lines are not compared.
    int operator==(const ListString& other) const;
    int operator!=(const ListString& other) const { return *this == other ? 0 : 1; }

    // Every line followed by one blank.
    std::string GetText() const;
    void Print(std::ostream& os) const;

    void AddSelectionMark();
    void RemoveSelectionMark();

    ListRawStrings& GetRawStrings() { return m_RawStrings; }
    const ListRawStrings& GetRawStrings() const { return m_RawStrings; }

private:
    ListRawStrings m_RawStrings;
};
