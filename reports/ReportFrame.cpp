/*
 * Carries out one report, print or export press. The constructor builds the query from the
 * request. selectReadings connects and stores the rows that writePdf and print then lay out
 * through a ReportFitness given the user's name and the press's date. exportWorkbook connects on
 * its own and reads into a local row set, so it does not need selectReadings. Connection failures
 * come back as message text; later failures are thrown.
 */
#include "reports/ReportFrame.h"

#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "reports/PdfReportFile.h"
#include "reports/SpooledPrint.h"
#include "reports/ReportFitness.h"
#include "reports/TrackingWorkbook.h"

#include <QDir>
#include <QFileInfo>

// query_ reads request_, not the moved-from parameter; this works only because request_ is
// declared before query_ and database_.
ReportFrame::ReportFrame(ReportRequest request)
    : request_(std::move(request)), query_(buildReportQuery(request_.selection, request_.now)),
      database_(request_.dataFile) {}

// When either catch returns, rows_ is left unset, so a later writePdf or print throws from
// selectedRows instead of drawing.
std::optional<QString> ReportFrame::selectReadings() {
    try {
        database_.connect();
        rows_ = database_.select(query_);
    } catch (const DatabaseFileGone& e) {
        return e.Message();
    } catch (const DatabaseException& e) {
        return ReportDatabase::connectionMessage(e);
    }
    return std::nullopt;
}

void ReportFrame::writePdf(const QString& target) {
    ReportFitness report;
    giveValues(report);
    PdfReportFile::write(report, selectedRows(), target, QStringLiteral("Vantrel PDF Report"), QStringLiteral("Vantrel"));
}

void ReportFrame::print(QPrinter& printer) {
    ReportFitness report;
    giveValues(report);
    SpooledPrint::print(printer, [&] { return report.Run(selectedRows(), printer); });
}

// Example: with a file already at the target, every failure message gains the sentence naming that
// kept workbook; with none, kept is empty and adds nothing.
std::optional<QString> ReportFrame::exportWorkbook(const QString& target) {
    // A failed export leaves the workbook at the target as it was: the user hears so.
    const QString kept = QFileInfo::exists(target)
                             ? QStringLiteral(" The workbook already at %1 is kept as it was.").arg(QDir::toNativeSeparators(target))
                             : QString();
    try {
        database_.connect();
    } catch (const DatabaseFileGone& e) {
        return e.Message() + kept;
    } catch (const DatabaseException&) {
        // The '.' is added only with kept, so the result is either the bare message or "Could not
        // connect to database." followed by the kept sentence.
        return QStringLiteral("Could not connect to database") + (kept.isEmpty() ? kept : QLatin1Char('.') + kept);
    }
    try {
        // The header row is written before the query runs.
        TrackingWorkbook workbook(target, request_.userName);
        // A local read: its statement closes when the export ends, not with the whole press.
        const std::unique_ptr<RowSet> rows = database_.select(query_);
        workbook.addReadings(*rows);
        workbook.save();
    } catch (...) {
        // With no workbook at the target the exception passes on unchanged; otherwise any
        // exception, whatever its type, becomes an IOException carrying its message plus the kept
        // sentence.
        if (kept.isEmpty()) throw;
        throw IOException(failureMessage(std::current_exception()) + kept);
    }
    return std::nullopt;
}

void ReportFrame::giveValues(ReportFitness& report) const {
    report.myName = request_.userName;
    report.Date = request_.now.date();
}

RowSet& ReportFrame::selectedRows() const {
    if (!rows_) throw NilObjectException(QStringLiteral("No readings have been selected for the report."));
    return *rows_;
}
