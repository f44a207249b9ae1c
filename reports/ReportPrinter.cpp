#include "reports/ReportPrinter.h"

#include "reports/PrinterSetupFile.h"

#include <QPrinter>

namespace ReportPrinter {

std::unique_ptr<QPrinter> prepare() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The report places its sections from the paper's edges.
    printer->setFullPage(true);
    PrinterSetupFile::applyTo(*printer);
    return printer;
}

}  // namespace ReportPrinter
