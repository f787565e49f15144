#pragma once
// A screen text drawn line by line, each line in its own style: the lines (a ListString, with
// their raw twins) and, beside them, one format per line. The screens draw line i with format i.
#include "base/ListString.h"
#include "framework/color.h"

#include <cstdint>
#include <vector>

// The style of one line: bold, italic, large, underlined (0 or 1) and a colour.
struct TFormat {
    uint8_t bold = 1;
    uint8_t italic = 0;
    uint8_t large = 0;
    uint8_t underline = 0;
    TColor colour = TColor::Black;

    bool operator==(const TFormat& other) const = default;
};

class TFormatSheet {
public:
    TFormatSheet() = default;
    TFormatSheet(const TFormatSheet& other) { *this = other; }
    // Copies the lines and raw lines, then one format per line of the other sheet.
    TFormatSheet& operator=(const TFormatSheet& other);
    ~TFormatSheet() = default;

    // Appends the format of the next line (any non-zero flag counts as 1); returns 1.
    int AddFormat(int p_bGras, int p_bItalique, int p_bTaille, int p_bSouligne, TColor p_Couleur);
    // Copies the lines and raw lines of the list, gives every line the default format (bold,
    // black) and returns the number of lines.
    int SetLines(const ListString& p_Lines);
    // Appends each line of the other sheet (no raw line) with its format.
    void Append(const TFormatSheet& other);
    // Deletes every line and every format; the raw lines stay.
    void Flush();
    int IsEmpty() const { return Lines.IsEmpty(); }

    int GetNbFormats() const { return static_cast<int>(m_Formats.size()); }
    // The format of line i; the default format for a line that has none (lines added to `Lines`
    // directly have no format).
    const TFormat& GetFormat(int i) const;

    ListString Lines;

private:
    std::vector<TFormat> m_Formats;
};
