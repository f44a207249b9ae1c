#pragma once

#include <QString>

class QPrinter;

// Hands a finished print file to the print queue of a printer confirmed in the printer dialog,
// with the job options Qt's own print support gives a job it spooled itself: the paper, the
// copies and their collation, the sides, the orientation and the options the user chose in the
// dialog.
namespace PrinterQueue {

// Throws IOException whose message is the print system's cause alone, in plain words.
void submit(QPrinter& printer, const QString& file);

}  // namespace PrinterQueue
