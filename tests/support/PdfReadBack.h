#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a PDF file back with poppler's tools, as a user's viewer would see it.
namespace PdfReadBack {

// pdfinfo's "Key: value" lines as a map from key to value.
QMap<QString, QString> info(const QString& pdf);
// The text of one page (1-based), laid out as on the page.
QString pageText(const QString& pdf, int page);
// One page rendered in grey at `dpi`, or in colour.
enum class Colours { Grey, Colour };
QImage renderPage(const QString& pdf, int page, int dpi, Colours colours = Colours::Grey);

// The names of the fonts embedded in the file, without a subset's prefix.
QStringList embeddedFonts(const QString& pdf);

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;  // points from the page's top left corner
};
// The words of one page with their boxes, as poppler finds them.
QList<Word> words(const QString& pdf, int page);
// The readings' date-time texts in the order they appear over all pages.
QStringList dateTimes(const QString& pdf);

}  // namespace PdfReadBack
