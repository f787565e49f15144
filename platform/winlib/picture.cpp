/*
 * Draws a picture from the image folder centred in a box, as large as fits with its proportions
 * kept; without a usable name, box or picture it draws nothing.
 */
#include "winlib/picture.h"

#include "framework/gdi.h"
#include "runtime/setup.h"

#include <algorithm>

void DrawLibraryPicture(TDC& dc, const std::string& name, const TRect& box) {
    if (name.empty() || box.Width() <= 0 || box.Height() <= 0) return;
    Path_File::LoadFolders();
    auto picture = TBitmap::FromFile(Path_File::PATH_IMG + name);
    if (!picture->IsOK() || picture->Width() <= 0 || picture->Height() <= 0) return;
    // The smaller ratio decides: 200x100 in a 100x100 box scales by 0.5 to 100x50, placed 25 below
    // the top.
    const double scale = std::min(static_cast<double>(box.Width()) / picture->Width(),
                                  static_cast<double>(box.Height()) / picture->Height());
    // A very thin picture keeps at least one pixel.
    const int w = std::max(1, static_cast<int>(picture->Width() * scale));
    const int h = std::max(1, static_cast<int>(picture->Height() * scale));
    const int x = box.left + (box.Width() - w) / 2;
    const int y = box.top + (box.Height() - h) / 2;
    TMemoryDC mem(dc);
    mem.SelectObject(*picture);
    dc.StretchBlt(TRect(x, y, x + w, y + h), mem, TRect(0, 0, picture->Width(), picture->Height()));
    mem.RestoreBitmap();
}
