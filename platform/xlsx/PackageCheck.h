#pragma once

#include <QList>
#include <QString>

// libxlsxwriter does not check its writes to temporary files and may report a workbook as
// written when a full disk cut rows or parts off. These checks find such a file.
namespace PackageCheck {

// Throws IOException unless `path` is a whole zip package whose n-th worksheet part
// ("xl/worksheets/sheet<n>.xml", n from 1) holds at least `sheetBytes[n-1]` bytes. The
// message names the workbook as `shownAs`, or as `path` when that is empty.
void checkWritten(const QString& path, const QList<qint64>& sheetBytes, const QString& shownAs = QString());

}  // namespace PackageCheck
