#pragma once

#include <QString>

class ReportEngine;
class RowSet;

// A report as a PDF file of its own page size, title and author. The file appears whole
// or not at all: the pages are drawn into a new file beside the target, the author is
// appended to it, and it is read back as a whole PDF of the pages drawn before it
// replaces the target in one rename.
namespace PdfReportFile {

constexpr double PageWidthPoints = 578;
constexpr double PageHeightPoints = 758;

// Throws IOException (or the report's own failure) naming the target and the cause; the
// target is then as it was and nothing else is left beside it.
void write(ReportEngine& report, RowSet& rows, const QString& target, const QString& title, const QString& author);

}  // namespace PdfReportFile
