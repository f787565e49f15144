/*
 * Gives windows that show a TEcranParam one common way to print, paint and take clicks. The
 * functions keep no state of their own: they work on the window, device context or screen passed
 * in, and painting reads its sizes and colours from the global data server. The drawing itself
 * comes to PaintWithoutFlicker as a callback, and ClickOnRow leaves the change of row to the
 * window's own key handling.
 */
#include "measure/ParamWindowParts.h"

#include "forms/globaldata.h"
#include "forms/print.h"
#include "framework/application.h"
#include "win/key_rule.h"

#include <algorithm>

namespace param_window {
namespace {
CGDIDataServer* Gdi() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Size(int tag) { return Gdi()->getSize(tag); }
} // namespace

void PrintScreen(TWindow& window, const TEcranParam& screen) {
    if (TApplication* app = window.GetApplication()) app->PumpWaitingMessages();
    CSetPrintElement set(&FontManager::GetPrinterNormal());
    CPrintElement title(screen.getTitre(), &FontManager::GetPrinterBig());
    title.SetTexteFormatFlag(512);
    set.Add(title);
    set.AddInfosVehicule();
    screen.AjouterImpression(set);
    Print(&window, set, "", "");
}

void PaintBackground(TDC& dc, const TRect& client) {
    CGDIDataServer* gdi = Gdi();
    dc.FillRect(client, TBrush(gdi->getTColor(7)));
    // The null pen leaves the rounded panel without an outline.
    dc.SelectObject(TPen(TColor::Black, 1, PS_NULL));
    dc.SelectObject(TBrush(gdi->getTColor(3)));
    TRect panel(Size(3) + Size(31) + 2 * Size(2), Size(0) + Size(1) + Size(31) + Size(2), client.Width() - Size(31),
                client.Height() - Size(31) - Size(4));
    dc.RoundRect(panel, TPoint(Size(28), Size(28)));
    dc.RestorePen();
    dc.RestoreBrush();
}

void PaintWithoutFlicker(TDC& dc, const TRect& client, const TRect& zone, const std::function<void(TDC&)>& paint) {
    TMemoryDC memory(dc);
    // A client area may be empty, as when the window is minimised; the bitmap still gets at least
    // one pixel each way.
    TBitmap bitmap(dc, std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    memory.SelectObject(bitmap);
    paint(memory);
    // The bitmap covers the whole client area, so the zone has the same coordinates in both.
    dc.BitBlt(zone, memory, TPoint(zone.left, zone.top), SRCCOPY);
    memory.RestoreBitmap();
}

void ClickOnRow(TWindow& window, const TEcranParam& screen, const TPoint& point) {
    auto life = window.LifeToken();
    const int active = screen.getParamActif();
    for (int i = 0; i < screen.getNbParam(); ++i) {
        TRect r;
        screen.getRectParam(i, r);
        if (r.IsEmpty() || !r.Contains(point)) continue;
        if (i == active) {
            rt::win::SayClickUnused(window.GetHandle(), point, "its row clicked is already the active one");
            return;
        }
        const UINT key = i < active ? VK_UP : VK_DOWN;
        // With row 2 active and row 5 clicked, VK_DOWN is sent 5 - 2 = 3 times.
        const int times = i < active ? active - i : i - active;
        // A key handler may destroy the window, so the token is checked before each message is
        // sent.
        for (int n = 0; n < times && *life; ++n) {
            window.SendMessageA(WM_KEYDOWN, key, 1);
            if (*life) window.SendMessageA(WM_KEYUP, key, 1);
        }
        return;
    }
    rt::win::SayClickUnused(window.GetHandle(), point, "clicked outside its rows");
}

} // namespace param_window
