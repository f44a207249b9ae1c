#pragma once

#include "tests/support/PdfReadBack.h"

#include <QStringList>

// Where the report's table lies on a page, in points from its top left corner, and the
// words of its rows read back from a PDF file.
namespace ReportTable {

// The rules between the report's columns.
inline constexpr double Rules[] = {0.74 * 72, 1.9 * 72, 2.79 * 72, 3.9 * 72, 5.0 * 72, 5.8 * 72, 7.25 * 72};
inline constexpr double HeaderHeight = 0.76 * 72;
inline constexpr double RowHeight = 0.23 * 72;

// The words printed in body row `row` (0 for the first) of a page.
QList<PdfReadBack::Word> wordsOfRow(const QList<PdfReadBack::Word>& words, int row);

// A row's words by the cell that holds each (date and time, amount, measurement type,
// activity, intensity, comment), each cell's words joined by blanks; a word that crosses a
// rule is in no cell but among the strays.
struct Cells {
    QStringList texts;
    QStringList strays;
};
Cells cellsOfRow(const QList<PdfReadBack::Word>& words, int row);

// Readings whose comments no cell holds: 1,000,000 characters and 2,000,000 on one line,
// and 40,000 short lines ended by CR LF with tabs in them; then one with a short comment.
// SQL for a data file (writeTrackingFile), a minute apart from 2025-01-01 06:00:00, of
// 'Steps', 'Running' and 'High', with the amounts 1 to 4.
extern const char* const LongComments;
// Checks page 1 of a report over LongComments: no word crosses a rule, each row's date and
// time, amount, measurement type, activity and intensity stand whole in their cells, and each
// comment is cut with an ellipsis in its own.
void expectLongCommentsInTheirCells(const QString& pdf);

}  // namespace ReportTable
