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
// The printer that "IMPRIMANTE=" names, without its blanks; empty when none is named.
std::string NamedPrinter();
// What the technician is told of a document kept only as a PDF: where the file is.
std::string KeptAsPdfMessage(const std::string& winPath);

} // namespace gtkdisplay
