#include "reports/PdfReportFile.h"

#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"
#include "platform/report/ReportEngine.h"
#include "reports/PdfDocumentInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>

namespace PdfReportFile {

namespace {

// A hidden file in the target's folder, so that the final rename never crosses file systems.
std::unique_ptr<QTemporaryFile> temporaryBeside(const QFileInfo& target) {
    auto file = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(QStringLiteral(".vantrel-XXXXXX.pdf")));
    if (!file->open())
        throw IOException(QStringLiteral("The PDF report could not be saved in %1: %2")
                              .arg(QDir::toNativeSeparators(target.absolutePath()), file->errorString()));
    return file;
}

void draw(ReportEngine& report, RowSet& rows, QTemporaryFile& file, const QString& title) {
    QPdfWriter writer(&file);
    writer.setPageSize(
        QPageSize(QSizeF(PageWidthPoints, PageHeightPoints), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    report.Run(rows, writer);
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("The PDF report could not be written: %1").arg(file.errorString()));
    file.close();
}

}  // namespace

void write(ReportEngine& report, RowSet& rows, const QString& target, const QString& title, const QString& author) {
    const QFileInfo targetInfo(target);
    const std::unique_ptr<QTemporaryFile> drawn = temporaryBeside(targetInfo);
    draw(report, rows, *drawn, title);

    ReplacingFile finished(target, QStringLiteral("PDF report"));
    PdfDocumentInfo::copyWithAuthor(drawn->fileName(), finished.path(), author);
    finished.commit();
}

}  // namespace PdfReportFile
