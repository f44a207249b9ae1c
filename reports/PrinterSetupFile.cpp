/*
 * Reads the printer set-up file line by line and applies each "key = value" setting to a QPrinter.
 * applyTo strips comments and blank lines and handles the printer key itself, because a printer
 * the system lacks is reported rather than set. Every other key goes to apply, which calls the
 * matching QPrinter setter and answers Unknown or Copies on input it cannot take. The first bad
 * line throws; a missing printer is returned as a message instead.
 */
#include "reports/PrinterSetupFile.h"

#include "platform/Exceptions.h"
#include "platform/ResourcesFolder.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrinterSetupFile {

namespace {

QPageSize paperNamed(const QString& name) {
    // Tries every page size id Qt knows and compares its key without regard to case, so "a4" finds
    // A4. No match gives an invalid size, which apply reports as Unknown.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0) return QPageSize(size);
    }
    return {};
}

enum class Fault { None, Unknown, Copies };

// Sets one setting other than the printer; otherwise what is wrong with it.
Fault apply(QPrinter& printer, const QString& key, const QString& value) {
    // The lowered value lets "Landscape" and "LANDSCAPE" both count. The paper name goes to
    // paperNamed as written, because paperNamed ignores case itself.
    const QString v = value.toLower();
    if (key == QLatin1String("paper")) {
        const QPageSize paper = paperNamed(value);
        if (!paper.isValid()) return Fault::Unknown;
        printer.setPageSize(paper);
    } else if (key == QLatin1String("orientation")) {
        if (v != QLatin1String("portrait") && v != QLatin1String("landscape")) return Fault::Unknown;
        printer.setPageOrientation(v == QLatin1String("portrait") ? QPageLayout::Portrait : QPageLayout::Landscape);
    } else if (key == QLatin1String("copies")) {
        bool number = false;
        // A value such as "two" or an empty one fails toInt; "1000" parses but is above MostCopies
        // (999), so both are Copies faults.
        const int copies = value.toInt(&number);
        // The dialog would quietly print fewer copies than the set-up asks for.
        if (!number || copies < 1 || copies > MostCopies) return Fault::Copies;
        printer.setCopyCount(copies);
    } else if (key == QLatin1String("color")) {
        if (v != QLatin1String("color") && v != QLatin1String("grayscale")) return Fault::Unknown;
        printer.setColorMode(v == QLatin1String("color") ? QPrinter::Color : QPrinter::GrayScale);
    } else {
        return Fault::Unknown;
    }
    return Fault::None;
}

}  // namespace

QString path() { return QDir(ResourcesFolder::path()).filePath(QStringLiteral("PrinterSetup.txt")); }

std::optional<QString> applyTo(QPrinter& printer, const QString& file) {
    QFile setup(file);
    // A file that is not there is not an error: the printer keeps its defaults and there is no
    // message.
    if (!setup.exists()) return std::nullopt;
    if (!setup.open(QIODevice::ReadOnly | QIODevice::Text))
        throw IOException(QStringLiteral("The printer set-up %1 could not be read: %2")
                              .arg(QDir::toNativeSeparators(file), setup.errorString()));
    const QStringList lines = QString::fromUtf8(setup.readAll()).split(QLatin1Char('\n'));
    std::optional<QString> missingPrinter;
    for (int number = 1; number <= lines.size(); ++number) {
        // Everything from the first "#" on is dropped, so "paper = A4 # office" reads as "paper =
        // A4".
        const QString line = lines[number - 1].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty()) continue;
        // With no "=", equals is -1: left(-1) and mid(0) both give the whole line, and the else
        // branch below reports it as Unknown.
        const int equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (equals >= 0 && key == QLatin1String("printer")) {
            // Given a printer it does not have, Qt would quietly take the default one.
            missingPrinter.reset();
            if (QPrinterInfo::printerInfo(value).isNull())
                missingPrinter = QStringLiteral("The printer set-up %1 names a printer that does not exist on line %2: %3. "
                                                "The printer dialog opens on the default printer.")
                                     .arg(QDir::toNativeSeparators(file))
                                     .arg(number)
                                     .arg(value);
            else
                printer.setPrinterName(value);
        } else if (const Fault fault = equals < 0 ? Fault::Unknown : apply(printer, key, value); fault != Fault::None) {
            // In one pass: a "%" in the path or the line stays as it is.
            const QString where = QDir::toNativeSeparators(file);
            const QString lineNumber = QString::number(number);
            throw IOException(
                fault == Fault::Copies
                    ? QStringLiteral("The printer set-up %1 asks for copies the printer dialog cannot take on line "
                                     "%2: %3. Copies go from 1 to %4.")
                          .arg(where, lineNumber, line, QString::number(MostCopies))
                    : QStringLiteral("The printer set-up %1 has a setting it does not know on line %2: %3")
                          .arg(where, lineNumber, line));
        }
    }
    // A message comes back only when the last printer line names a printer the system lacks.
    return missingPrinter;
}

}  // namespace PrinterSetupFile
