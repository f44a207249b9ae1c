#include "reports/PdfReportFile.h"

#include "platform/CheckedFileDevice.h"
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportGlyphLog.h"
#include "reports/PdfDocumentInfo.h"
#include "reports/PdfFileCheck.h"
#include "reports/PdfTextMap.h"

#include <QDir>
#include <QPageSize>
#include <QPdfWriter>

namespace PdfReportFile {

namespace {

// A PDF writer onto a checked file that refuses a new page once a write has failed: the
// report then stops at once, instead of drawing its remaining pages for nothing.
class CheckedPdfWriter : public QPdfWriter {
public:
    explicit CheckedPdfWriter(CheckedFileDevice& file) : QPdfWriter(&file), file_(file) {}
    bool newPage() override { return !file_.failed() && QPdfWriter::newPage(); }

private:
    CheckedFileDevice& file_;
};

// Draws the report into the file at `path`, logging the glyphs of texts beyond Latin-1;
// answers how many pages it drew.
int draw(ReportEngine& report, RowSet& rows, const QString& path, const QString& title, ReportGlyphLog& glyphLog) {
    CheckedFileDevice file(path, CheckedFileDevice::Start::Empty);
    int pages = 0;
    {
        CheckedPdfWriter writer(file);
        writer.setPageSize(
            QPageSize(QSizeF(PageWidthPoints, PageHeightPoints), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        try {
            pages = report.Run(rows, writer, &glyphLog);
        } catch (const IOException&) {
            // A page that could not be started names no cause: the file's failure does.
            if (file.failed()) file.finish();
            throw;
        }
    }
    file.finish();
    return pages;
}

}  // namespace

void write(ReportEngine& report, RowSet& rows, const QString& target, const QString& title, const QString& author) {
    ReplacingFile finished(target, QStringLiteral("PDF report"), QStringLiteral("The PDF report could not be saved in %1: %2."));
    try {
        ReportGlyphLog glyphLog;
        const int pages = draw(report, rows, finished.path(), title, glyphLog);
        PdfDocumentInfo::appendAuthor(finished.path(), author, PdfTextMap::completed(finished.path(), glyphLog));
        PdfFileCheck::checkWhole(finished.path(), pages);
    } catch (const IOException& e) {
        // Each of these steps fails only for the file; the report's rows fail with their own exceptions.
        QString cause = e.Message();
        if (cause.endsWith(QLatin1Char('.'))) cause.chop(1);
        throw IOException(
            QStringLiteral("The PDF report %1 could not be written: %2.").arg(QDir::toNativeSeparators(target), cause));
    }
    finished.commit();
}

}  // namespace PdfReportFile
