/*
 * Packs a colour into one integer with red in the low byte, and converts implicitly to and from
 * COLORREF so both forms mix in calls. The constructors leave the top byte zero, which lets
 * equality compare the whole value.
 */
#pragma once
// The framework's colour: a Windows colour value 0x00BBGGRR.
#include <cstdint>

using COLORREF = uint32_t;

class TColor {
public:
    constexpr TColor() : m_Value(0) {}
    constexpr TColor(COLORREF value) : m_Value(value & 0x00FFFFFF) {}
    // Each channel keeps its low 8 bits and is not clamped, so 256 becomes 0. (255, 128, 0) packs
    // to 0x000080FF.
    constexpr TColor(int r, int g, int b)
        : m_Value(static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16))) {}

    constexpr uint8_t Red() const { return static_cast<uint8_t>(m_Value & 0xFF); }
    constexpr uint8_t Green() const { return static_cast<uint8_t>((m_Value >> 8) & 0xFF); }
    constexpr uint8_t Blue() const { return static_cast<uint8_t>((m_Value >> 16) & 0xFF); }
    constexpr COLORREF GetValue() const { return m_Value; }
    constexpr operator COLORREF() const { return m_Value; }
    constexpr bool operator==(const TColor& o) const { return m_Value == o.m_Value; }

    static const TColor Black;
    static const TColor White;
    static const TColor Gray;
    static const TColor LtGray;
    static const TColor LtBlue;
    static const TColor LtCyan;
    static const TColor LtGreen;
    static const TColor LtMagenta;
    static const TColor LtRed;
    static const TColor LtYellow;

private:
    COLORREF m_Value;
};

// Defined after the class because the type is still incomplete inside it; inline lets several
// source files include the header without duplicate definitions.
inline const TColor TColor::Black{0, 0, 0};
inline const TColor TColor::White{255, 255, 255};
inline const TColor TColor::Gray{128, 128, 128};
inline const TColor TColor::LtGray{192, 192, 192};
inline const TColor TColor::LtBlue{0, 0, 255};
inline const TColor TColor::LtCyan{0, 255, 255};
inline const TColor TColor::LtGreen{0, 255, 0};
inline const TColor TColor::LtMagenta{255, 0, 255};
inline const TColor TColor::LtRed{255, 0, 0};
inline const TColor TColor::LtYellow{255, 255, 0};

constexpr COLORREF RGB(int r, int g, int b) { return TColor(r, g, b).GetValue(); }
