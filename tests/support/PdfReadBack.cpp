/*
 * Runs poppler's command-line tools on a PDF file and parses their standard output into a map,
 * text, an image, font names, word boxes and time stamps. Each reader goes through run, which
 * answers only what the tool wrote to standard output, so a tool that is missing or fails gives
 * empty output and so an empty or null result.
 */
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
    // Two minutes bounds a hung tool; what is read after that is whatever it had written by then.
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}
}  // namespace

QMap<QString, QString> info(const QString& pdf) {
    QMap<QString, QString> fields;
    for (const QString& line : QString::fromUtf8(run("pdfinfo", {pdf})).split('\n')) {
        const int colon = line.indexOf(':');
        // Splits at the first colon only, so values that hold colons, such as times, stay whole;
        // lines without a key are skipped.
        if (colon > 0) fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QString pageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return QString::fromUtf8(run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"}));
}

QImage renderPage(const QString& pdf, int page, int dpi, Colours colours) {
    QTemporaryDir folder;
    const QString n = QString::number(page);
    const QString stem = folder.filePath("page");
    QStringList arguments = {"-png", "-singlefile", "-r", QString::number(dpi), "-f", n, "-l", n, pdf, stem};
    // With -singlefile pdftoppm names the image stem.png, with no page number, which is the name
    // read back below.
    if (colours == Colours::Grey) arguments.prepend("-gray");
    run("pdftoppm", arguments);
    const QImage image(stem + ".png");
    return colours == Colours::Grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

QStringList embeddedFonts(const QString& pdf) {
    QStringList names;
    const QStringList lines = QString::fromUtf8(run("pdffonts", {pdf})).split('\n');
    // After the heading and its rule: the name, its type and encoding, then "yes" where it is embedded.
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(' ');
        // The embedded column is counted from the end, so a two-word font type cannot shift it;
        // e.g. "ABCDEF+Foo TrueType WinAnsi yes yes yes 12 0" has 8 fields, field 3 is "yes", and
        // section('+', -1) gives the name Foo.
        if (fields.size() > 4 && fields[fields.size() - 5] == "yes") names << fields[0].section('+', -1);
    }
    return names;
}

QList<Word> words(const QString& pdf, int page) {
    const QString n = QString::number(page);
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", "-f", n, "-l", n, pdf, "-"}));
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> found;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        QString text = m.captured(5);
        // &amp; is replaced last, so an escaped "&amp;lt;" becomes "&lt;" and not "<".
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        found << Word{text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()};
    }
    return found;
}

QStringList dateTimes(const QString& pdf) {
    QStringList found;
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}));
    for (auto match = stamp.globalMatch(text); match.hasNext();) found << match.next().captured();
    return found;
}

}  // namespace PdfReadBack
