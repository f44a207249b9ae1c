#pragma once

#include <QString>

class QPrinter;

// The printer set-up that ships beside the program, "PrinterSetup.txt" in the resources
// folder: one "key = value" setting a line, "#" starting a comment. Keys: printer (a
// queue name), paper (A4, Letter, Legal, ...), orientation (portrait, landscape),
// copies (a number), color (color, grayscale).
namespace PrinterSetupFile {

QString path();
// Applies the file's settings to `printer`; a missing or empty file leaves the defaults.
// Throws IOException naming the line of a setting it does not know.
void applyTo(QPrinter& printer, const QString& file = path());

}  // namespace PrinterSetupFile
