#include "reports/SpooledPrint.h"

#include "platform/CheckedFileDevice.h"
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"
#include "platform/report/PrinterQueue.h"
#include "reports/PdfFileCheck.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryFile>

namespace SpooledPrint {

namespace {

QString spoolFolder() { return QDir::toNativeSeparators(QDir::tempPath()); }

IOException spoolFailure(const QString& cause) {
    return IOException(QStringLiteral("The report could not be printed: its spool file in %1 could not be written: %2. "
                                      "Nothing was printed.")
                           .arg(spoolFolder(), cause));
}

// Why a file of pages could not be written whole: a write to its end meets the same cause
// (a full disk, a file size limit) when it persists.
QString causeOfIncomplete(const QString& pages) {
    try {
        CheckedFileDevice file(pages, CheckedFileDevice::Start::AtEnd);
        file.write(QByteArray(64 * 1024, '\0'));
        file.finish();
    } catch (const IOException& e) {
        return e.Message();
    }
    return QStringLiteral("it was left incomplete");
}

// Sends the printer's pages to `file` for as long as it lives, then back where they went.
class PagesToFile {
public:
    PagesToFile(QPrinter& printer, const QString& file) : printer_(printer), before_(printer.outputFileName()) {
        printer_.setOutputFileName(file);
    }
    ~PagesToFile() { printer_.setOutputFileName(before_); }
    PagesToFile(const PagesToFile&) = delete;
    PagesToFile& operator=(const PagesToFile&) = delete;

private:
    QPrinter& printer_;
    QString before_;
};

// Draws the pages into `file` and checks that it holds them whole; throws IOException from
// `failure` with the cause.
void drawWhole(QPrinter& printer, const QString& file, const std::function<int()>& drawPages,
               const std::function<IOException(const QString&)>& failure) {
    int pages = 0;
    {
        PagesToFile pagesToFile(printer, file);
        try {
            pages = drawPages();
        } catch (const IOException&) {
            // Qt tells no cause of a page it could not start: the file's own does.
            throw failure(causeOfIncomplete(file));
        }
    }
    try {
        PdfFileCheck::checkWhole(file, pages);
    } catch (const IOException&) {
        throw failure(causeOfIncomplete(file));
    }
}

// The pages as a PDF file in place of the one the user chose in the dialog, whole or not at all.
void printToFile(QPrinter& printer, const std::function<int()>& drawPages) {
    const QString target = printer.outputFileName();
    ReplacingFile printed(target, QStringLiteral("printed report"),
                          QStringLiteral("The report could not be printed to a file in %1: %2."));
    drawWhole(printer, printed.path(), drawPages, [&](const QString& cause) {
        return IOException(
            QStringLiteral("The report could not be printed to %1: %2.").arg(QDir::toNativeSeparators(target), cause));
    });
    printed.commit();
}

}  // namespace

void print(QPrinter& printer, const std::function<int()>& drawPages) {
    if (!printer.outputFileName().isEmpty()) return printToFile(printer, drawPages);
    // Not ".pdf": that suffix would turn the printer into a PDF writer without its settings.
    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/vantrel-print-XXXXXX.job"));
    if (!spool.open()) throw spoolFailure(spool.errorString());
    spool.close();
    drawWhole(printer, spool.fileName(), drawPages, spoolFailure);
    try {
        PrinterQueue::submit(printer, spool.fileName());
    } catch (const IOException& e) {
        throw IOException(QStringLiteral("The report could not be handed to the printer %1: %2. Nothing was printed.")
                              .arg(printer.printerName(), e.Message()));
    }
}

}  // namespace SpooledPrint
