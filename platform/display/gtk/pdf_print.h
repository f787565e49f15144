#pragma once
// Printing of the GTK display: a print job becomes a new PDF file (cairo and pango) in the print
// folder of the setup ("PATH_IMPRESSION=", default "IMPRESSION\"), then goes to the printer that
// "IMPRIMANTE=" names, through "lp -d <printer> <file>".
#include "runtime/display.h"

#include <string>

namespace gtkdisplay {

// Lays the job out on A4 pages: title, subtitle and header on every page, then the lines; a line
// with flag 16 is a rule, flags 1 and 32 are bold, right-to-left jobs are aligned to the right.
// False when the file cannot be written.
bool WritePdf(const rt::PrintJob& job, const std::string& realPath);
// Writes the job to a new PDF of the print folder and hands it to the printer when one is named.
// Non-zero when the PDF was written and lp, when it ran, ended with 0. The PDF's Windows path is
// given in `winPath`.
int PrintJobToPdf(const rt::PrintJob& job, std::string& winPath);
// The Windows path of a new PDF of the print folder (made when missing), named from the date and
// time: "impression-YYYYMMDD-HHMMSS.pdf", "-2" ... before ".pdf" for the next ones of a second.
std::string NewPdfPath();
// Hands a written PDF to the printer that "IMPRIMANTE=" names: 1 when none is named or lp ended
// with 0.
int HandToPrinter(const std::string& winPath);
// The printer that "IMPRIMANTE=" names, without its blanks; empty when none is named.
std::string NamedPrinter();
// What the technician is told of a document kept only as a PDF: where the file is, in the
// dictionary's language (its phrase, else the French text).
std::string KeptAsPdfMessage(const std::string& winPath);
// The caption of that message: the dictionary's word for printing.
std::string PrintCaption();
// Without a named printer, tells the technician in a message where the PDF is kept.
void TellWherePrinted(const std::string& winPath);

} // namespace gtkdisplay
