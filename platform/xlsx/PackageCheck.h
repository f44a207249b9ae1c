#pragma once

#include <QList>
#include <QString>

// libxlsxwriter does not check its writes to temporary files and may report a workbook as
// written when a full disk cut rows or parts off. This check finds such a file.
namespace PackageCheck {

// The unpacked size of each of the first `sheets` worksheet parts ("xl/worksheets/sheet<n>.xml",
// n from 1) of the zip package at `path`: a part cut short while it was put together is
// smaller than the rows written to it. Throws IOException unless the package is whole and
// holds those parts; the message names the workbook as `shownAs`, or as `path` when that is empty.
QList<qint64> sheetPartSizes(const QString& path, int sheets, const QString& shownAs = QString());

}  // namespace PackageCheck
