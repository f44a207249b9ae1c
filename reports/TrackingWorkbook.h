#pragma once

#include "platform/ReplacingFile.h"
#include "platform/xlsx/CellFormat.h"
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/WorkbookSheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

class ColumnValues;
class RowSet;

// The workbook of the export commands: one sheet "Tracking" with its column widths, a bold,
// thick-bordered header row with "Name: " and the user's name in H1, then one row of
// thin-bordered text cells per reading. It is written beside the target and takes the
// target's place only when save() has written it whole: until then, and after any failure,
// the target is as it was and nothing else is left.
class TrackingWorkbook {
public:
    // Starts the workbook and writes its header row. `sheetRows` is how many rows, the header's
    // included, the sheet takes: a sheet's own limit unless a test gives a smaller one.
    // Throws IOException; its messages name `target`, never the temporary file beside it.
    TrackingWorkbook(const QString& target, const QString& name, std::uint32_t sheetRows = WorkbookSheet::MaxRows);

    // Writes one row per reading, in the row set's order. Throws IOException (a text longer
    // than a cell holds, named by its reading; more readings than a sheet holds) or DatabaseException.
    void addReadings(RowSet& readings);
    // Writes the file and puts it in the target's place. Throws IOException.
    void save();

    // The amount as its cell shows it: a whole number in plain digits, any other number
    // as the shortest text that reads back as exactly the stored number, with an exponent
    // where plain digits would run long (1e+308); no amount, no text. Written, zero-ended,
    // into `text`, which it answers.
    static const char* amountText(const ColumnValues& reading, int column, char (&text)[32]);

private:
    // Throws IOException: the workbook was not written, for `reason`.
    [[noreturn]] void refuse(const QString& reason) const;
    // The reading's text at `column` as the UTF-8 the sheet takes, whole to its length; bytes
    // that are not UTF-8 become replacement characters, so the file stays readable. Valid
    // until the next call or the next reading.
    QByteArrayView cellText(const ColumnValues& reading, int column);

    ReplacingFile file_;
    Workbook workbook_;
    WorkbookSheet sheet_;
    std::uint32_t sheetRows_;
    std::uint32_t nextRow_ = 1;
    QByteArray repaired_;
};
