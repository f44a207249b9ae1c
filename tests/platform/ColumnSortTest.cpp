// A header click's sort: numbers by their values, words as text, NaN and empty cells last
// both ways round; equal rows keep their order; a long list is sorted by a job.
#include "platform/ShownNumber.h"
#include "platform/ui/ColumnSort.h"
#include "platform/ui/CompactTableModel.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One column of cells, each row tagged with its place in `cells` (counted from 1).
void fill(CompactTableModel& model, const QStringList& cells) {
    model.setColumnCount(1);
    PackedRows rows(1);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        rows.addCell(cells[i].toUtf8());
        rows.endRow(qint64(i + 1));
    }
    model.appendRows(std::move(rows));
}

QStringList cellsOf(const CompactTableModel& model) {
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row) cells << model.cell(row, 0);
    return cells;
}

std::string shown(const QStringList& cells) { return cells.join(" | ").toStdString(); }

// Sorts and waits until the rows stand in their new order.
void sortAndWait(CompactTableModel& model, bool ascending) {
    ColumnSort sort(model);
    bool finished = false;
    QObject::connect(&sort, &ColumnSort::finished, [&] { finished = true; });
    sort.sort(0, ascending);
    ASSERT_TRUE(waitUntil([&] { return finished; }, 60000));
}

// Amounts as the list shows them, and words a comment or a type may hold.
const QStringList kCells = {"15",   "NaN",   "Infinity", "1",   "Nan", "-Infinity", "",     "88",
                            "1e+308", "5",   "inf",      "3",   "5.0", "Zebra",     "abc",  "9007199254740993",
                            "",     "9007199254740992", "-0.5", "NaN", "5",         "0.1",  "0.10000000000000001"};

TEST(ColumnSortTest, NumbersByValueThenWordsAsTextNaNAndEmptyCellsLastBothWays) {
    CompactTableModel model;
    fill(model, kCells);
    sortAndWait(model, true);
    EXPECT_EQ(shown(cellsOf(model)),
              shown({"-Infinity", "-0.5", "0.1", "0.10000000000000001", "1", "3", "5", "5.0", "5", "15", "88",
                           "9007199254740992", "9007199254740993", "1e+308", "Infinity", "abc", "inf", "Nan", "Zebra",
                           "NaN", "", "", "NaN"}));
    // Equal numbers keep their order, and so do the cells with no value to order by.
    EXPECT_EQ(model.rowTag(6).toLongLong(), 10);
    EXPECT_EQ(model.rowTag(7).toLongLong(), 13);
    EXPECT_EQ(model.rowTag(8).toLongLong(), 21);
    EXPECT_EQ(model.rowTag(19).toLongLong(), 2);
    EXPECT_EQ(model.rowTag(22).toLongLong(), 20);

    sortAndWait(model, false);
    EXPECT_EQ(shown(cellsOf(model)),
              shown({"Zebra", "Nan", "inf", "abc", "Infinity", "1e+308", "9007199254740993", "9007199254740992",
                           "88", "15", "5", "5.0", "5", "3", "1", "0.10000000000000001", "0.1", "-0.5", "-Infinity",
                           "NaN", "", "", "NaN"}));
}

// Rows already in order stay; rows in the very opposite order turn round, with their tags.
TEST(ColumnSortTest, DistinctCellsTurnRoundOnEachClick) {
    CompactTableModel model;
    fill(model, {"b", "10", "a", "2", "C"});
    const QList<qint64> ascending = {4, 2, 3, 1, 5};
    for (const bool up : {true, false, true, true}) {
        sortAndWait(model, up);
        EXPECT_EQ(shown(cellsOf(model)), shown(up ? QStringList{"2", "10", "a", "b", "C"}
                                                  : QStringList{"C", "b", "a", "10", "2"}));
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.rowTag(row).toLongLong(), ascending[up ? row : model.rowCount() - 1 - row]) << row;
    }
}

// Cells that agree in their first bytes or the high half of their values, where a sort's short
// keys cannot tell them apart: words with letters past ASCII among their first four bytes (the
// Kelvin sign and the long s fold to ASCII letters), and numbers a hair apart.
const QStringList kCloseCells = {
    "2025-01-02 08:00:00", "2025-01-01 08:00:00", "2025-01-01 07:00:00", QString::fromUtf8("\u00c9clair"), "eclair",
    "Ecl", "ecz", QString::fromUtf8("\u212aelvin"), "kelvin", "Kelvio", QString::fromUtf8("\u017ftop"), "stop",
    "Stoq", QString::fromUtf8("r\u00e9sum\u00e9"), "rest", "1.0000000001", "1.0000000002", "1.00000000015",
    "-1.0000000001", "-1.0000000002", "1.0000000001", "1000000.0000001", "1000000.0000002", "1000000"};

// Where a cell goes: 0 a number, 1 a word, 2 no value to order by.
int groupOf(const QString& cell) {
    const std::optional<double> number = ShownNumber::valueOf(cell);
    if (cell.isEmpty() || (number && std::isnan(*number))) return 2;
    return number ? 0 : 1;
}

// How two cells of one group are ordered, ascending.
int orderOf(const QString& a, const QString& b) {
    if (groupOf(a) != 0) return groupOf(a) == 1 ? QString::compare(a, b, Qt::CaseInsensitive) : 0;
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return ShownNumber::compare(*ShownNumber::read(x), *ShownNumber::read(y));
}

// Past the length sorted at once, by a job: the same order, and equal rows in the order they had.
TEST(ColumnSortTest, ALongListSortsTheSameWayByAJob) {
    QStringList cells;
    while (cells.size() < ColumnSort::kRowsSortedInPlace) cells += kCells + kCloseCells;
    CompactTableModel model;
    fill(model, cells);
    for (const bool ascending : {true, false}) {
        sortAndWait(model, ascending);
        ASSERT_EQ(model.rowCount(), cells.size());
        const int numbersGroup = ascending ? 0 : 1, wordsGroup = ascending ? 1 : 0;
        const auto rank = [&](const QString& cell) {
            const int group = groupOf(cell);
            return group == 0 ? numbersGroup : group == 1 ? wordsGroup : 2;
        };
        for (int row = 1; row < model.rowCount(); ++row) {
            const QString before = model.cell(row - 1, 0), cell = model.cell(row, 0);
            ASSERT_LE(rank(before), rank(cell)) << row;
            if (rank(before) != rank(cell)) continue;
            const int order = ascending ? orderOf(before, cell) : orderOf(cell, before);
            ASSERT_LE(order, 0) << row << ": " << before.toStdString() << " before " << cell.toStdString();
            if (order == 0) {
                ASSERT_LT(model.rowTag(row - 1).toLongLong(), model.rowTag(row).toLongLong()) << row;
            }
        }
    }
}

}  // namespace
