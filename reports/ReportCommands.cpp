/*
 * Carries out the report commands. writePdf asks the save dialog for a target, passes it to
 * PdfReportFile::write and then opens the result in the PDF viewer. print applies the printer
 * set-up file, shows the printer dialog and runs the report on the chosen printer.
 */
#include "reports/ReportCommands.h"

#include "app/FileTypeGroup1.h"
#include "app/SaveTarget.h"
#include "platform/report/ReportEngine.h"
#include "platform/ui/UiServices.h"
#include "reports/PdfReportFile.h"
#include "reports/PrinterSetupFile.h"

#include <QDir>
#include <QPrinter>

namespace ReportCommands {

void writePdf(ReportEngine& report, RowSet& rows) {
    ui::SaveFileRequest request;
    if (const FileType* pdf = FileTypeGroup1::MyPDF()) request.filter = pdf->NameFilter();
    // With its suffix the name is never taken for the data folder "Vantrel" beside it.
    request.suggestedName = QStringLiteral("Vantrel.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString target = SaveTarget::choose(request, QStringLiteral("PDF report"));
    // An empty target returns before anything is written.
    if (target.isEmpty()) return;

    PdfReportFile::write(report, rows, target, QStringLiteral("Vantrel PDF Report"), QStringLiteral("Vantrel"));
    // When no viewer starts, the file stays saved and only a message says so.
    if (!ui::services().openInPdfViewer(target))
        ui::services().messageBox(QStringLiteral("The PDF report is saved as %1, but no PDF viewer could be started to show it.")
                                      .arg(QDir::toNativeSeparators(target)));
}

void print(ReportEngine& report, RowSet& rows) {
    QPrinter printer(QPrinter::HighResolution);
    // The report places its sections from the paper's edges.
    printer.setFullPage(true);
    PrinterSetupFile::applyTo(printer);
    if (!ui::services().showPrinterDialog(printer)) return;
    report.Run(rows, printer);
}

}  // namespace ReportCommands
