// The PDF report and print commands and the frame they share.
#include "windows/main/Window1.h"

#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/UiServices.h"
#include "reports/ReportPrinter.h"
#include "windows/main/ReportPress.h"
#include "windows/main/SaveTarget.h"

#include <QDir>
#include <QPrinter>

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

void Window1::btnReportToPDF_Pressed() { runReport(false, &Window1::savePdf); }

void Window1::btnReportToPDFFilter_Pressed() { runReport(true, &Window1::savePdf); }

void Window1::btnPrintReport_Pressed() { runReport(false, &Window1::printReport); }

void Window1::btnPrintReportFilter_Pressed() { runReport(true, &Window1::printReport); }

void Window1::runReport(bool filtered, ReportOutput output) {
    // The overlay is hidden and the connection closed when the press's last step is done,
    // failures included.
    auto busy = std::make_unique<BusyScope>(*this);
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("A report can not be done while editing or creating a reading"));
        return;
    }
    auto press = std::make_shared<ReportPress>(std::move(busy), reportRequest(filtered, App::instance().myName));
    work_.run([press] { return press->frame.selectReadings(); },
              [this, press, output](const std::optional<QString>& stop) {
                  if (stop) return ui::services().messageBox(*stop);
                  (this->*output)(press);
              });
}

void Window1::savePdf(const std::shared_ptr<ReportPress>& press) {
    // With its suffix the name is never taken for the data folder "Vantrel" beside it.
    const QString target =
        SaveTarget::choose(FileTypeGroup1::MyPDF(), QStringLiteral("Vantrel.pdf"), QStringLiteral("PDF report"));
    if (target.isEmpty()) return;

    work_.run([press, target] { press->frame.writePdf(target); },
              [press, target] {
                  if (!ui::services().openInPdfViewer(target))
                      ui::services().messageBox(
                          QStringLiteral("The PDF report is saved as %1, but no PDF viewer could be started to show it.")
                              .arg(QDir::toNativeSeparators(target)));
              });
}

void Window1::printReport(const std::shared_ptr<ReportPress>& press) {
    ReportPrinter::Prepared prepared = ReportPrinter::prepare();
    if (prepared.notice) ui::services().messageBox(*prepared.notice);
    const std::shared_ptr<QPrinter> printer = std::move(prepared.printer);
    if (!ui::services().showPrinterDialog(*printer)) return;
    // A print to a file is a PDF report: never written over the data file.
    const QString file = printer->outputFileName();
    if (!file.isEmpty() && SaveTarget::refused(file, QStringLiteral("PDF report"))) return;
    // The press ends once the pages are printed.
    work_.run([press, printer] { press->frame.print(*printer); }, [press, printer] {});
}
