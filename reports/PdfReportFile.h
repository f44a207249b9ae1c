#pragma once

#include <QString>

class ReportEngine;
class RowSet;

// A report as a PDF file of its own page size, title and author. The file appears whole
// or not at all: the pages are drawn into a temporary file beside the target, which
// replaces the target in one rename only when everything has been written.
namespace PdfReportFile {

constexpr double PageWidthPoints = 578;
constexpr double PageHeightPoints = 758;

// Throws IOException (or the report's own failure) naming the reason; the target is then unchanged.
void write(ReportEngine& report, RowSet& rows, const QString& target, const QString& title, const QString& author);

}  // namespace PdfReportFile
