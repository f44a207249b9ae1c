// The PDF report and print commands and the frame they share.
#include "windows/main/Window1.h"

#include "app/DataLocation.h"
#include "platform/Exceptions.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/UiServices.h"
#include "reports/ReportCommands.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportFitness.h"
#include "windows/main/BusyScope.h"

#include <QLineEdit>

void Window1::connectReportButtons() {
    const std::pair<CustomButton*, void (Window1::*)()> commands[] = {
        {btnReportToPDF(), &Window1::btnReportToPDF_Pressed},
        {btnReportToPDFFilter(), &Window1::btnReportToPDFFilter_Pressed},
        {btnPrintReport(), &Window1::btnPrintReport_Pressed},
        {btnPrintReportFilter(), &Window1::btnPrintReportFilter_Pressed},
    };
    for (const auto& [button, handler] : commands)
        connect(button, &CustomButton::clicked, this, ui::guarded(this, handler));
}

void Window1::btnReportToPDF_Pressed() { runReport(false, ReportCommands::writePdf); }

void Window1::btnReportToPDFFilter_Pressed() { runReport(true, ReportCommands::writePdf); }

void Window1::btnPrintReport_Pressed() { runReport(false, ReportCommands::print); }

void Window1::btnPrintReportFilter_Pressed() { runReport(true, ReportCommands::print); }

void Window1::runReport(bool filtered, void (*output)(ReportEngine& report, RowSet& rows)) {
    // The overlay is hidden and the connection closed on every exit, failures included.
    const BusyScope busy(*this);
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("A report can not be done while editing or creating a reading"));
        return;
    }
    ReportDatabase database(DataLocation::dataFile());
    ReportFitness report;
    const QDateTime now = ui::services().now();
    const ReportSelection selection = reportSelection(filtered);
    if (!database.fileExists()) {
        ui::services().messageBox(QStringLiteral("Database not found."));
        return;
    }
    std::unique_ptr<RowSet> rows;
    try {
        database.connect();
        rows = database.select(buildReportQuery(selection, now));
    } catch (const DatabaseException& e) {
        ui::services().messageBox(ReportDatabase::connectionMessage(e));
        return;
    }
    output(report, *rows);
}
