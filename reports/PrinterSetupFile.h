#pragma once

#include <QString>

#include <optional>

class QPrinter;

// The printer set-up that ships beside the program, "PrinterSetup.txt" in the resources
// folder: one "key = value" setting a line, "#" starting a comment. Keys: printer (a
// queue name), paper (A4, Letter, Legal, ...), orientation (portrait, landscape),
// copies (1 to MostCopies), color (color, grayscale).
namespace PrinterSetupFile {

// The most copies the printer dialog's copies field takes.
constexpr int MostCopies = 999;

QString path();
// Applies the file's settings to `printer`; a missing or empty file leaves the defaults.
// Throws IOException naming the line of a setting it does not know, or of copies the printer
// dialog cannot take, with their range. A printer the system does not have is not set, so the dialog opens on
// the default printer; the answer is then the message that says so, to be shown first.
std::optional<QString> applyTo(QPrinter& printer, const QString& file = path());

}  // namespace PrinterSetupFile
