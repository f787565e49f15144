/*
 * Turns a print job into a PDF, laid out by Pango and drawn by Cairo, then offers the file to a
 * printer through lp. PrintJobToPdf is the whole path: it picks a free name in the print folder,
 * writes the pages there and hands the file on. The Writer goes through the job's lines with one
 * running height and starts a new page when the next block would not fit. Paths stay in Windows
 * form between these functions and become real paths just before Cairo, lp or a message uses them.
 */
#include "display/gtk/pdf_print.h"

#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/process.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <ctime>

namespace gtkdisplay {

namespace {

// The dictionary's caption of the print messages, and our message naming a PDF (its star is the
// file).
constexpr long kPhrasePrinting = 84165;
constexpr long kPhraseKeptAsPdf = 998170;

// A4 in points, with its margins.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 42.0;
constexpr double kTitleGap = 10.0;

DebugStream& Out() { return DebugStream::acqFlux("print"); }

// The caller owns the description returned and frees it.
PangoFontDescription* Font(const rt::CanvasFont& font, bool bold, double points) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.face.empty() ? "Sans" : font.face.c_str());
    // Pango counts 1024 units to a point: 7.5 points become 7680.
    pango_font_description_set_size(d, static_cast<int>(points * PANGO_SCALE));
    pango_font_description_set_weight(d, bold || font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (font.italic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    return d;
}

// One page of the document being written.
class Writer {
public:
    // Neither the context nor the job is owned; both must outlive the writer.
    Writer(cairo_t* cr, const rt::PrintJob& job) : m_pCr(cr), m_rJob(job) {}

    void Run() {
        StartPage();
        for (const rt::PrintedLine& line : m_rJob.lines) {
            if (line.flags & 16) {
                if (!line.text.empty()) Text(line.text, line.font, true);
                Rule();
                continue;
            }
            if (line.isPicture) {
                // A picture leaves blank room of its height, at 0.75 point a pixel: 400 pixels
                // take 300 points. The cap of 842 - 84 - 80 = 678 points keeps 80 for the heading
                // that StartPage puts above it on a new page.
                Space(std::min(kPageHeight - 2 * kMargin - 80, line.pictureHeight * 0.75));
                continue;
            }
            Text(line.text, line.font, (line.flags & (1 | 32)) != 0);
        }
        // Emits the page in progress, as Room does for the pages before it. A job without lines
        // still gives one page with its heading.
        cairo_show_page(m_pCr);
    }

private:
    // The caller releases the layout with g_object_unref.
    PangoLayout* Layout(const std::string& text, const rt::CanvasFont& font, bool bold, double points) {
        PangoLayout* layout = pango_cairo_create_layout(m_pCr);
        PangoFontDescription* d = Font(font, bold, points);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
        // The text is 595 - 84 = 511 points wide; a longer line wraps, and its layout grows in
        // height.
        pango_layout_set_width(layout, static_cast<int>((kPageWidth - 2 * kMargin) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // With automatic direction, Pango would swap left and right for a paragraph whose own
        // direction differs from the context's, against the alignment set below.
        pango_layout_set_auto_dir(layout, FALSE);
        pango_layout_set_alignment(layout, m_rJob.rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
        const std::string utf8 = rt::Cp1252ToUtf8(text);
        pango_layout_set_text(layout, utf8.c_str(), -1);
        return layout;
    }
    double Height(PangoLayout* layout) {
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        return static_cast<double>(h) / PANGO_SCALE;
    }
    // m_dY is the top of the next block: the layout is drawn downwards from there, then its height
    // is added.
    void Draw(PangoLayout* layout) {
        cairo_move_to(m_pCr, kMargin, m_dY);
        pango_cairo_show_layout(m_pCr, layout);
        m_dY += Height(layout);
    }
    void StartPage() {
        m_dY = kMargin;
        rt::CanvasFont plain;
        for (const auto& [text, bold, points] :
             {std::tuple{m_rJob.title, true, 14.0}, std::tuple{m_rJob.subtitle, false, 11.0},
              std::tuple{m_rJob.header, false, 9.0}}) {
            if (text.empty()) continue;
            PangoLayout* layout = Layout(text, plain, bold, points);
            Draw(layout);
            g_object_unref(layout);
        }
        m_dY += kTitleGap;
        cairo_move_to(m_pCr, kMargin, m_dY);
        cairo_line_to(m_pCr, kPageWidth - kMargin, m_dY);
        cairo_set_line_width(m_pCr, 1.0);
        cairo_stroke(m_pCr);
        m_dY += kTitleGap;
    }
    // Called before a block is drawn, so that the block moves whole to the next page. The limit is
    // 842 - 42 = 800: at 790, a block of 15 starts a new page.
    void Room(double height) {
        if (m_dY + height <= kPageHeight - kMargin) return;
        cairo_show_page(m_pCr);
        StartPage();
    }
    void Text(const std::string& text, const rt::CanvasFont& font, bool bold) {
        // Points from the printer font's pixels, at 96 pixels an inch.
        const double points = font.height > 0 ? font.height * 0.75 : 10.0;
        PangoLayout* layout = Layout(text.empty() ? " " : text, font, bold, points);
        Room(Height(layout));
        Draw(layout);
        g_object_unref(layout);
    }
    void Rule() {
        Room(8);
        m_dY += 4;
        cairo_move_to(m_pCr, kMargin, m_dY);
        cairo_line_to(m_pCr, kPageWidth - kMargin, m_dY);
        cairo_set_line_width(m_pCr, 0.5);
        cairo_stroke(m_pCr);
        m_dY += 4;
    }
    void Space(double height) {
        Room(height);
        m_dY += height;
    }

    cairo_t* m_pCr;
    const rt::PrintJob& m_rJob;
    double m_dY = kMargin;
};

} // namespace

bool WritePdf(const rt::PrintJob& job, const std::string& realPath) {
    cairo_surface_t* surface = cairo_pdf_surface_create(realPath.c_str(), kPageWidth, kPageHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns a surface object even on failure, and that object has to be destroyed too.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Writer(cr, job).Run();
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it; read earlier, it
    // could miss a write error.
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

std::string NewPdfPath() {
    std::string folder;
    LoadSetupPath("PATH_IMPRESSION=", "IMPRESSION\\", folder);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    if (!folder.empty()) rt::CreateDirectories(folder);
    const std::time_t now = rt::WallTime();
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string winPath;
    // The first try has no suffix, the second ends in "-2". The name is not reserved: the file has
    // to be written before another name is asked for.
    for (int n = 1;; ++n) {
        winPath = folder + "impression-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".pdf";
        if (!rt::FileExists(winPath)) break;
    }
    return winPath;
}

int HandToPrinter(const std::string& winPath) {
    const std::string printer = NamedPrinter();
    if (printer.empty()) return 1;
    // lp is a native program, so it gets the real path, not the Windows one.
    const int pid = rt::StartProcess({"lp", "-d", printer, rt::RealPath(winPath)});
    if (pid < 0) {
        Out() << "print: lp cannot start\n";
        return 0;
    }
    const int status = rt::WaitProcess(pid);
    if (status != 0) Out() << "print: lp ended with " << status << "\n";
    return status == 0 ? 1 : 0;
}

int PrintJobToPdf(const rt::PrintJob& job, std::string& winPath) {
    // Set before the writing, so the caller has the path even when 0 is returned. When lp fails,
    // the PDF stays in the folder.
    winPath = NewPdfPath();
    const std::string path = rt::RealPath(winPath);
    if (!WritePdf(job, path)) {
        Out() << "print: cannot write " << path << "\n";
        return 0;
    }
    return HandToPrinter(winPath);
}

std::string NamedPrinter() {
    std::string printer;
    LoadSetupVar("IMPRIMANTE=", "", printer);
    // A value of blanks alone counts as no printer.
    return rt::Trim(printer);
}

std::string KeptAsPdfMessage(const std::string& winPath) {
    std::string text = GetDicoPhrase(kPhraseKeptAsPdf);
    if (text.empty()) text = "Le document est enregistré dans le fichier *.";
    const size_t star = text.find('*');
    const std::string path = rt::RealPath(winPath);
    // The first star gives way to the path; a phrase without a star gets the path after a space.
    return star == std::string::npos ? text + " " + path : text.replace(star, 1, path);
}

std::string PrintCaption() {
    std::string caption = GetDicoPhrase(kPhrasePrinting);
    return caption.empty() ? "Impression" : caption;
}

void TellWherePrinted(const std::string& winPath) {
    if (NamedPrinter().empty())
        MessageBoxA(nullptr, KeptAsPdfMessage(winPath).c_str(), PrintCaption().c_str(), MB_OK | MB_ICONINFORMATION);
}

} // namespace gtkdisplay
