/*
 * Submits a print file to CUPS with options taken from the printer's page layout, copies, duplex
 * mode and the dialog's own choices. The options are first gathered as owned byte arrays, then
 * turned into cups_option_t records pointing into them, so the arrays must outlive cupsPrintFile.
 * The dialog's options follow the fixed ones.
 */
#include "platform/report/PrinterQueue.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/cups.h>
#include <utility>
#include <vector>

namespace PrinterQueue {

namespace {

// The key under which Qt's print support keeps the options the printer dialog set, as
// name and value one after another.
constexpr auto ChosenOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QByteArray sides(const QPrinter& printer) {
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: return "one-sided";
    case QPrinter::DuplexAuto:
        // Automatic duplex binds on the long edge in portrait and on the short edge in landscape.
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    }
    // Reached only for a duplex value none of the cases name.
    return "one-sided";
}

}  // namespace

void submit(QPrinter& printer, const QString& file) {
    using Option = std::pair<QByteArray, QByteArray>;
    std::vector<Option> options;
    options.emplace_back("media", printer.pageLayout().pageSize().key().toLocal8Bit());
    const int copies = printer.copyCount();
    // A single copy is the default, so no copies or Collate option is sent for it.
    if (copies > 1) options.emplace_back("copies", QByteArray::number(copies));
    if (copies > 1 && printer.collateCopies()) options.emplace_back("Collate", "True");
    options.emplace_back("sides", sides(printer));
    if (printer.pageLayout().orientation() == QPageLayout::Landscape) options.emplace_back("landscape", "");
    const QStringList chosen = printer.printEngine()->property(ChosenOptionsKey).toStringList();
    // Names and values alternate; a last name with no value is dropped.
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplace_back(chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit());

    std::vector<cups_option_t> jobOptions;
    // These point into the byte arrays of options, which must stay unchanged until the job is
    // submitted.
    for (auto& [name, value] : options) jobOptions.push_back({name.data(), value.data()});
    // A printer's instance ("queue/instance") keeps its own settings; the job goes to its queue.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(file).constData(),
                                  printer.docName().toLocal8Bit().constData(), int(jobOptions.size()), jobOptions.data());
    // cupsPrintFile answers 0 on failure; CUPS's last error text becomes the message.
    if (job == 0) throw IOException(QString::fromLocal8Bit(cupsLastErrorString()));
}

}  // namespace PrinterQueue
