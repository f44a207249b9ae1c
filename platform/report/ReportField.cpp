/*
 * Prints a column's text: prepare finds the column's index once, and text reads the current row's
 * UTF-8 text by it.
 */
#include "platform/report/ReportField.h"

#include "platform/Exceptions.h"
#include "platform/db/ColumnValues.h"
#include "platform/report/ReportRun.h"

void ReportField::prepare(ReportRun& run) {
    ReportTextControl::prepare(run);
    column_ = run.row->IndexOfColumn(DataField);
    // Thrown before painting begins.
    if (column_ < 0) throw DatabaseException(0, QStringLiteral("The report's rows have no column %1.").arg(DataField));
}

QByteArrayView ReportField::text(const ReportRun& run) { return run.row->utf8Text(column_); }
