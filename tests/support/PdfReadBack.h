#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reads a PDF file back with poppler's tools, as a user's viewer would see it.
namespace PdfReadBack {

// pdfinfo's "Key: value" lines as a map from key to value.
QMap<QString, QString> info(const QString& pdf);
// The text of one page (1-based), laid out as on the page.
QString pageText(const QString& pdf, int page);
// One page rendered in grey at `dpi`.
QImage renderPage(const QString& pdf, int page, int dpi);
// The readings' date-time texts in the order they appear over all pages.
QStringList dateTimes(const QString& pdf);

}  // namespace PdfReadBack
