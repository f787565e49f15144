/*
 * Keeps text lines and their formats in two lists matched by index. Copying, SetLines, Append and
 * Flush treat both together, whereas AddFormat adds a format alone, to be paired with a line put
 * into `Lines`.
 */
#include "base/FormatSheet.h"

namespace {
const TFormat kDefaultFormat{};
}

TFormatSheet& TFormatSheet::operator=(const TFormatSheet& other) {
    // Without this test, a self-assignment would clear the formats before reading them.
    if (this == &other) return *this;
    Lines = other.Lines;
    m_Formats.clear();
    const int count = other.Lines.GetItemsInContainer();
    for (int i = 0; i < count; ++i)
        if (other.Lines[i]) m_Formats.push_back(other.GetFormat(i)); // the list copies no empty slot
    return *this;
}

int TFormatSheet::AddFormat(int p_bGras, int p_bItalique, int p_bTaille, int p_bSouligne, TColor p_Couleur) {
    TFormat format;
    format.bold = p_bGras != 0;
    format.italic = p_bItalique != 0;
    format.large = p_bTaille != 0;
    format.underline = p_bSouligne != 0;
    format.colour = p_Couleur;
    m_Formats.push_back(format);
    return 1;
}

int TFormatSheet::SetLines(const ListString& p_Lines) {
    Lines = p_Lines;
    const int count = Lines.GetItemsInContainer();
    m_Formats.assign(static_cast<size_t>(count), kDefaultFormat);
    return count;
}

void TFormatSheet::Append(const TFormatSheet& other) {
    // Counted once before the loop, so that appending a sheet to itself ends: 3 lines become 6.
    const int count = other.Lines.GetItemsInContainer();
    for (int i = 0; i < count; ++i) {
        const std::string* line = other.Lines[i];
        if (!line) continue;
        const TFormat format = other.GetFormat(i); // a copy: `other` may be this sheet
        Lines.StringArray::Add(new std::string(*line));
        m_Formats.push_back(format);
    }
}

void TFormatSheet::Flush() {
    Lines.Flush();
    m_Formats.clear();
}

const TFormat& TFormatSheet::GetFormat(int i) const {
    // Covers negative indexes too; the default is a constant of the file, so the returned
    // reference stays valid.
    if (i < 0 || i >= GetNbFormats()) return kDefaultFormat;
    return m_Formats[static_cast<size_t>(i)];
}
