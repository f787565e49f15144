#pragma once
// The drawing of the library's screens in this folder: their sizes and colours by the data
// server's tags, and the start of a main area's painting.
#include "forms/globaldata.h"
#include "framework/dc.h"

namespace winlib {

inline int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
inline TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

// Clears `area` with the colour `fond` and makes ready to write on it in the text colour with the
// normal font `police`.
inline void PreparerZone(TDC& dc, const TRect& area, int fond, int police) {
    dc.FillRect(area, TBrush(Color(fond)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(30));
    dc.SelectObject(FontManager::GetNormal(police));
}

} // namespace winlib
