#include "reports/SpooledPrint.h"

#include "platform/CheckedFileDevice.h"
#include "platform/Exceptions.h"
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

// Why the spool file could not be written whole: a write to its end meets the same cause
// (a full disk, a file size limit) when it persists.
QString causeOfIncomplete(const QString& spool) {
    try {
        CheckedFileDevice file(spool, CheckedFileDevice::Start::AtEnd);
        file.write(QByteArray(64 * 1024, '\0'));
        file.finish();
    } catch (const IOException& e) {
        return e.Message();
    }
    return QStringLiteral("it was left incomplete");
}

// Sends the printer's pages to `file` for as long as it lives.
class PagesToFile {
public:
    PagesToFile(QPrinter& printer, const QString& file) : printer_(printer) { printer_.setOutputFileName(file); }
    ~PagesToFile() { printer_.setOutputFileName(QString()); }
    PagesToFile(const PagesToFile&) = delete;
    PagesToFile& operator=(const PagesToFile&) = delete;

private:
    QPrinter& printer_;
};

}  // namespace

void print(QPrinter& printer, const std::function<int()>& drawPages) {
    if (!printer.outputFileName().isEmpty()) {
        drawPages();
        return;
    }
    // Not ".pdf": that suffix would turn the printer into a PDF writer without its settings.
    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/vantrel-print-XXXXXX.job"));
    if (!spool.open()) throw spoolFailure(spool.errorString());
    spool.close();
    int pages = 0;
    {
        PagesToFile pagesToSpool(printer, spool.fileName());
        try {
            pages = drawPages();
        } catch (const IOException&) {
            // Qt tells no cause of a page it could not start: the spool file's own does.
            throw spoolFailure(causeOfIncomplete(spool.fileName()));
        }
    }
    try {
        PdfFileCheck::checkWhole(spool.fileName(), pages);
    } catch (const IOException&) {
        throw spoolFailure(causeOfIncomplete(spool.fileName()));
    }
    try {
        PrinterQueue::submit(printer, spool.fileName());
    } catch (const IOException& e) {
        throw IOException(QStringLiteral("The report could not be handed to the printer %1: %2. Nothing was printed.")
                              .arg(printer.printerName(), e.Message()));
    }
}

}  // namespace SpooledPrint
