/*
 * Collects lines and pictures as copies in a CSetPrintElement, then Print flattens them into one
 * rt::PrintJob for the display backend. Fonts and flags stay with each element until that moment,
 * when an element without a font takes the set's default. The vehicle lines come from the global
 * context, so it must be filled before AddInfosVehicule is called.
 */
#include "forms/print.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/display.h"

#include <cstdio>
#include <ctime>

CPrintElement::CPrintElement(const std::string& text, const TFont* font, unsigned flags)
    : m_sText(text), m_uFlags(flags) {
    SetFont(font);
}

// Takes a copy, so the caller's font need not outlive the element; null goes back to the set's
// default.
void CPrintElement::SetFont(const TFont* font) {
    if (font)
        m_Font = *font;
    else
        m_Font.reset();
}

void CPrintElement::SetPicture(int width, int height) {
    m_bPicture = true;
    m_iWidth = width;
    m_iHeight = height;
}

CSetPrintElement::CSetPrintElement(const TFont* defaultFont)
    : m_DefaultFont(defaultFont ? *defaultFont : FontManager::GetPrinterNormal()) {}

// Also affects elements already added without a font, because Print looks the default up when it
// builds the job.
void CSetPrintElement::SetDefaultFont(const TFont* font) {
    m_DefaultFont = font ? *font : FontManager::GetPrinterNormal();
}

void CSetPrintElement::Add(const CPrintElement& element) { m_Elements.push_back(element); }

void CSetPrintElement::Add(const std::string& text, const TFont* font) { m_Elements.emplace_back(text, font); }

void CSetPrintElement::Add(TMemoryDC& dc, const TRect& rect, int flag) {
    CPrintElement e;
    // A width or height of zero or less is replaced by the device's own: a 0 x 50 rectangle on a
    // 640 x 480 device is recorded as 640 x 50.
    e.SetPicture(rect.Width() > 0 ? rect.Width() : dc.GetDeviceCaps(HORZRES),
                 rect.Height() > 0 ? rect.Height() : dc.GetDeviceCaps(VERTRES));
    e.SetTexteFormatFlag(static_cast<unsigned>(flag));
    m_Elements.push_back(e);
}

namespace {

// A line of the vehicle block: its label in the language in use (the French text when the
// dictionary has none), then the value.
std::string VehicleLine(long phrase, const char* fallback, const std::string& value) {
    std::string label = GetDicoPhrase(phrase);
    if (label.empty()) label = fallback;
    return label + " : " + value;
}

} // namespace

void CSetPrintElement::AddInfosVehicule() {
    CContext* c = ZORVANE_GlobalExternalData::gObj()->getContext();
    // What is not known of the vehicle is left out rather than printed empty.
    if (!c->GetVehicleType().empty()) Add(VehicleLine(937016, "Véhicule", c->GetVehicleType()), nullptr);
    if (!c->GetVIN().empty()) Add(VehicleLine(937017, "VIN", c->GetVIN()), nullptr);
    if (!c->GetKM().empty()) Add(VehicleLine(937020, "Kilométrage", c->GetKM()), nullptr);
}

int Print(TWindow*, CSetPrintElement& set, const std::string& title, const std::string& subtitle) {
    rt::PrintJob job;
    job.title = title;
    job.subtitle = subtitle;
    job.header = set.GetHeader().GetTexte();
    job.rightToLeft = set.GetRTLMode() != 0;
    for (int i = 0; i < set.NbPrintElements(); ++i) {
        const CPrintElement& e = set[i];
        rt::PrintedLine line;
        line.text = e.GetTexte();
        // The element's own font wins; the set's default is only the fallback.
        line.font = (e.GetFont() ? *e.GetFont() : set.GetDefaultFont()).CanvasFont();
        line.flags = e.GetTexteFormatFlags();
        line.isPicture = e.IsPicture();
        line.pictureWidth = e.PictureWidth();
        line.pictureHeight = e.PictureHeight();
        job.lines.push_back(line);
    }
    rt::DisplayBackend* backend = rt::GetDisplayBackend();
    // With no backend the answer is 0, which callers read as not printed.
    return backend ? backend->PrintDocument(job) : 0;
}

std::string make_date_time() {
    std::time_t t = rt::WallTime();
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions: month 2 and year 124 on day
    // 5 at 9:07 give "05/03/2024 09:07", in local time.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour,
                  tm.tm_min);
    return buf;
}

void PrinterErrorHandler(TWindow* parent, const std::string& title, const std::string& subtitle) {
    TT2KBoxWindow box(parent, title, subtitle, {"L'impression a échoué.", "Vérifiez l'imprimante."}, "");
    // The box lives on the stack, so the wait for a key has to end before this function returns.
    box.RunUntilKey(ShowKeyLayout(box, 4));
}
