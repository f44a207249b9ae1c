#include "tests/support/PdfReadBack.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace PdfReadBack {

namespace {
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}
}  // namespace

QMap<QString, QString> info(const QString& pdf) {
    QMap<QString, QString> fields;
    for (const QString& line : QString::fromUtf8(run("pdfinfo", {pdf})).split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0) fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QString pageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return QString::fromUtf8(run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"}));
}

QImage renderPage(const QString& pdf, int page, int dpi) {
    QTemporaryDir folder;
    const QString n = QString::number(page);
    const QString stem = folder.filePath("page");
    run("pdftoppm", {"-gray", "-png", "-singlefile", "-r", QString::number(dpi), "-f", n, "-l", n, pdf, stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
}

QStringList dateTimes(const QString& pdf) {
    QStringList found;
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}));
    for (auto match = stamp.globalMatch(text); match.hasNext();) found << match.next().captured();
    return found;
}

}  // namespace PdfReadBack
