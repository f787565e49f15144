#pragma once
// Printing of the screen library: a set of print elements (lines of text in a font with format
// flags, pictures) under a header, printed with a title and a subtitle.
#include "framework/dc.h"
#include "framework/gdi.h"

#include <optional>
#include <string>
#include <vector>

class TWindow;

class CPrintElement {
public:
    CPrintElement() = default;
    explicit CPrintElement(const std::string& text, const TFont* font = nullptr, unsigned flags = 0);

    void SetTexte(const std::string& text) { m_sText = text; }
    const std::string& GetTexte() const { return m_sText; }
    // Adds a flag to those already set.
    void SetTexteFormatFlag(unsigned flag) { m_uFlags |= flag; }
    bool IsTexteFormatFlag(unsigned flag) const { return (m_uFlags & flag) == flag && flag; }
    unsigned GetTexteFormatFlags() const { return m_uFlags; }
    // No font: the set's default font.
    void SetFont(const TFont* font);
    const TFont* GetFont() const { return m_Font ? &*m_Font : nullptr; }

    // A picture element.
    bool IsPicture() const { return m_bPicture; }
    int PictureWidth() const { return m_iWidth; }
    int PictureHeight() const { return m_iHeight; }
    void SetPicture(int width, int height);

private:
    std::string m_sText;
    std::optional<TFont> m_Font;
    unsigned m_uFlags = 0;
    bool m_bPicture = false;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

class CSetPrintElement {
public:
    explicit CSetPrintElement(const TFont* defaultFont = nullptr);

    void SetDefaultFont(const TFont* font);
    const TFont& GetDefaultFont() const { return m_DefaultFont; }
    // Appends a copy.
    void Add(const CPrintElement& element);
    // Appends a text line in a font (null: the default font).
    void Add(const std::string& text, const TFont* font);
    // Appends the picture drawn in a memory device context, in that rectangle.
    void Add(TMemoryDC& dc, const TRect& rect, int flag);
    // The vehicle the tool works on (type, VIN, mileage of the global context).
    void AddInfosVehicule();
    void SetHeader(const CPrintElement& header) { m_Header = header; }
    // Right-to-left reading order of the whole set (its lines are aligned to the right).
    void SetRTLMode(int mode) { m_iRTLMode = mode; }
    int GetRTLMode() const { return m_iRTLMode; }
    const CPrintElement& GetHeader() const { return m_Header; }
    int NbPrintElements() const { return static_cast<int>(m_Elements.size()); }
    const CPrintElement& operator[](int index) const { return m_Elements.at(static_cast<size_t>(index)); }

private:
    TFont m_DefaultFont;
    std::vector<CPrintElement> m_Elements;
    CPrintElement m_Header;
    int m_iRTLMode = 0;
};

// Prints the set with a title and a subtitle; non-zero when it was printed.
int Print(TWindow* parent, CSetPrintElement& set, const std::string& title, const std::string& subtitle);
// The current date and time, "dd/mm/yyyy hh:mm".
std::string make_date_time();
// Tells the technician that the printer failed.
void PrinterErrorHandler(TWindow* parent, const std::string& title, const std::string& subtitle);
