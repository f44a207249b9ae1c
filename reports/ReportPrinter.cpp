#include "reports/ReportPrinter.h"

#include "reports/PrinterSetupFile.h"

#include <QPrinter>

namespace ReportPrinter {

Prepared prepare() {
    Prepared prepared{std::make_unique<QPrinter>(QPrinter::HighResolution), std::nullopt};
    // The report places its sections from the paper's edges.
    prepared.printer->setFullPage(true);
    prepared.notice = PrinterSetupFile::applyTo(*prepared.printer);
    return prepared;
}

}  // namespace ReportPrinter
