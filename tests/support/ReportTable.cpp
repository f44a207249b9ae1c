/*
 * Sorts the words poppler reads from a report page into table rows by their vertical middle and
 * into cells by the column rules, and checks a report built from LongComments against that layout.
 */
#include "tests/support/ReportTable.h"

#include <gtest/gtest.h>

namespace ReportTable {

using PdfReadBack::Word;

QList<Word> wordsOfRow(const QList<Word>& words, int row) {
    // Row r spans one RowHeight from HeaderHeight + r * RowHeight; e.g. row 2 runs from 54.72 +
    // 33.12 = 87.84 to 104.4 points, and a middle exactly on either bound lands in neither row.
    const double top = HeaderHeight + row * RowHeight;
    QList<Word> found;
    for (const Word& w : words) {
        const double middle = (w.yMin + w.yMax) / 2;
        if (middle > top && middle < top + RowHeight) found << w;
    }
    return found;
}

Cells cellsOfRow(const QList<Word>& words, int row) {
    // Seven rules make six cells, one per column.
    Cells cells{QStringList(int(std::size(Rules)) - 1), {}};
    for (const Word& w : wordsOfRow(words, row)) {
        bool inCell = false;
        for (int c = 0; c + 1 < int(std::size(Rules)) && !inCell; ++c) {
            // A word must lie wholly between two neighbouring rules; e.g. one from 140 to 190 is
            // in cell 1 (136.8 to 200.88), while one from 190 to 210 crosses the rule at 200.88
            // and becomes a stray.
            inCell = w.xMin >= Rules[c] && w.xMax <= Rules[c + 1];
            if (inCell) cells.texts[c] += (cells.texts[c].isEmpty() ? "" : " ") + w.text;
        }
        if (!inCell) cells.strays << QStringLiteral("\"%1\" from %2 to %3").arg(w.text.left(40)).arg(w.xMin).arg(w.xMax);
    }
    return cells;
}

// hex(zeroblob(n)) is 2n zeros: each becomes one piece of the comment.
const char* const LongComments =
    "INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, Intensity, Comment) VALUES "
    "('2025-01-01 06:00:00', 1, 'Steps', 'Running', 'High', replace(hex(zeroblob(50000)), '0', 'Hill reps ')), "
    "('2025-01-01 06:01:00', 2, 'Steps', 'Running', 'High', replace(hex(zeroblob(100000)), '0', 'Long ride ')), "
    "('2025-01-01 06:02:00', 3, 'Steps', 'Running', 'High', "
    "replace(hex(zeroblob(20000)), '0', 'lap' || char(9) || 'ok' || char(13) || char(10))), "
    "('2025-01-01 06:03:00', 4, 'Steps', 'Running', 'High', 'Short');";

void expectLongCommentsInTheirCells(const QString& pdf) {
    const QStringList commentStarts = {"Hill reps Hill", "Long ride Long", "lap ok", "Short"};
    const QList<Word> words = PdfReadBack::words(pdf, 1);
    for (int row = 0; row < int(commentStarts.size()); ++row) {
        const Cells cells = cellsOfRow(words, row);
        EXPECT_TRUE(cells.strays.isEmpty()) << "row " << row << ": " << cells.strays.join(", ").toStdString();
        // The first five cells must match exactly: times a minute apart and amounts counting up
        // from 1.
        EXPECT_EQ(cells.texts.mid(0, 5),
                  (QStringList{QStringLiteral("2025-01-01 06:0%1:00").arg(row), QString::number(row + 1), "Steps",
                               "Running", "High"}))
            << "row " << row;
        const QString comment = cells.texts.value(5);
        EXPECT_TRUE(comment.startsWith(commentStarts[row])) << "row " << row << ": " << comment.left(80).toStdString();
        // Every comment but the last, short one must be cut with an ellipsis character.
        if (row + 1 < int(commentStarts.size()))
            EXPECT_TRUE(comment.endsWith(QChar(0x2026))) << "row " << row << ": " << comment.right(80).toStdString();
    }
}

}  // namespace ReportTable
