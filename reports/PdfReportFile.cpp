#include "reports/PdfReportFile.h"

#include "platform/Exceptions.h"
#include "platform/report/ReportEngine.h"
#include "reports/PdfDocumentInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

    const std::unique_ptr<QTemporaryFile> finished = temporaryBeside(targetInfo);
    finished->close();
    PdfDocumentInfo::copyWithAuthor(drawn->fileName(), finished->fileName(), author);
    // A temporary file is the owner's alone; the report is readable as any new file.
    finished->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(finished->fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw IOException(QStringLiteral("The PDF report could not be saved as %1: %2")
                              .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(errno))));
    finished->setAutoRemove(false);
}

}  // namespace PdfReportFile
