// A header click's sort: numbers by their values, words as text, NaN and empty cells last
// both ways round; equal rows keep their order; a long list is sorted by a job.
#include "platform/ShownNumber.h"
#include "platform/ui/ColumnSort.h"
#include "platform/ui/CompactTableModel.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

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

// Words whose first bytes tell little: long shared beginnings (past the longest key), letters in
// either case, numbers within words, empty cells, zero bytes, and letters past ASCII after the
// first four bytes (the Kelvin sign and the long s fold to ASCII letters), with numbers among them.
QStringList trickyWords(int count, bool pastAsciiFirst) {
    const QString longStart = QString(70, QLatin1Char('x'));
    const QStringList starts = {"2019-03-12 08:15:0", "2019-03-12 08:1", "2019-03-1", "Calories Burned",
                                "calories burned", "CALORIES", "Heart Rate", "10 km", "9 km", "007", longStart,
                                longStart.toUpper(), "abcd", QString::fromUtf8("abcd\u00e9"),
                                QString::fromUtf8("abcd\u212a"), QString::fromUtf8("abcd\u017f"), "", "12",
                                "1.5", QString("ab") + QChar(0), "ab"};
    const QStringList ends = {"", "", "0", "00", "5", "A", "a", "b", "B", " ", "z", "Z",
                              QString(QChar(0)), QString::fromUtf8("\u00e9")};
    std::mt19937 random(43);
    QStringList words;
    for (int i = 0; i < count; ++i) {
        const QString& start = starts[random() % starts.size()];
        QString end = ends[random() % ends.size()];
        // A number or an empty cell stays one: its ending would make it a word. A letter past ASCII
        // comes after the first four bytes unless asked for.
        if (start.isEmpty() || start == "12" || start == "1.5") end.clear();
        if (start.toUtf8().size() < 4 && end.toUtf8().size() > 1) end = "e";
        words << start + end;
    }
    if (pastAsciiFirst) words[count / 2] = QString::fromUtf8("\u00c9clair");
    return words;
}

// The rows' tags in the order a plain stable sort by the same rules gives the rows as they stand.
QList<qint64> stableSortedTags(const CompactTableModel& model, bool ascending) {
    const QStringList cells = cellsOf(model);
    const int numbersGroup = ascending ? 0 : 1, wordsGroup = ascending ? 1 : 0;
    const auto rank = [&](const QString& cell) {
        const int group = groupOf(cell);
        return group == 0 ? numbersGroup : group == 1 ? wordsGroup : 2;
    };
    std::vector<int> order(size_t(cells.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (rank(cells[a]) != rank(cells[b])) return rank(cells[a]) < rank(cells[b]);
        return (ascending ? orderOf(cells[a], cells[b]) : orderOf(cells[b], cells[a])) < 0;
    });
    QList<qint64> tags;
    for (const int row : order) tags << model.rowTag(row).toLongLong();
    return tags;
}

QList<qint64> tagsOf(const CompactTableModel& model) {
    QList<qint64> tags;
    for (int row = 0; row < model.rowCount(); ++row) tags << model.rowTag(row).toLongLong();
    return tags;
}

// A few kinds of words, as a column of measurement types holds them: in other cases, past ASCII,
// with zero bytes, and empty cells; with a number among them or without.
QStringList fewKindsOfWords(int count, bool withNumber) {
    const QStringList kinds = {"Steps", "steps", "STEPS", "Distance", "Calories Burned", "Calories burned",
                               QString::fromUtf8("\u00c9clair"), "eclair", QString("ab") + QChar(0), "ab", ""};
    std::mt19937 random(41);
    QStringList words;
    for (int i = 0; i < count; ++i) words << kinds[random() % kinds.size()];
    if (withNumber) words[count / 3] = "12.5";
    return words;
}

// Each sort, short or long, of many or few kinds of words, with or without a letter past ASCII
// among the first four bytes of one, puts the rows exactly where a plain stable sort puts them.
TEST(ColumnSortTest, WordsStandAsAPlainStableSortPutsThem) {
    struct Words {
        const char* what;
        QStringList (*make)(int count, bool variant);
    };
    const Words kinds[] = {{"many kinds, a letter past ASCII first", trickyWords},
                           {"few kinds, a number among them", fewKindsOfWords}};
    for (const int count : {300, ColumnSort::kRowsSortedInPlace + 500}) for (const Words& words : kinds) {
        for (const bool pastAsciiFirst : {false, true}) {
            SCOPED_TRACE(std::string(words.what) + (pastAsciiFirst ? ": yes" : ": no"));
            CompactTableModel model;
            fill(model, words.make(count, pastAsciiFirst));
            for (const bool ascending : {true, false, true}) {
                const QList<qint64> expected = stableSortedTags(model, ascending);
                sortAndWait(model, ascending);
                ASSERT_EQ(tagsOf(model), expected) << count << " rows, ascending " << ascending;
            }
        }
    }
}

// Rows that stand in a few runs each in order already, as each type's dates do in the order of
// the types: tricky words without numbers, in five runs of unequal lengths, each in the order of
// the sort to come; the rows of one run keep their order among equal words of another.
TEST(ColumnSortTest, RowsInAFewOrderedRunsStandAsAPlainStableSortPutsThem) {
    for (const int count : {300, ColumnSort::kRowsSortedInPlace + 500}) for (const bool ascending : {true, false}) {
        QStringList words = trickyWords(count, !ascending);
        for (QString& word : words)
            if (groupOf(word) == 0) word.prepend(QLatin1Char('x'));
        const qsizetype ends[] = {count / 10, count / 3, count / 3 + 1, count * 3 / 4, count};
        qsizetype from = 0;
        for (const qsizetype to : ends) {
            std::stable_sort(words.begin() + from, words.begin() + to, [&](const QString& a, const QString& b) {
                if (groupOf(a) != groupOf(b)) return groupOf(a) < groupOf(b);
                return (ascending ? orderOf(a, b) : orderOf(b, a)) < 0;
            });
            from = to;
        }
        CompactTableModel model;
        fill(model, words);
        const QList<qint64> expected = stableSortedTags(model, ascending);
        sortAndWait(model, ascending);
        ASSERT_EQ(tagsOf(model), expected) << count << " rows, ascending " << ascending;
    }
}


// The rows' tags but one's.
QList<qint64> tagsWithout(const CompactTableModel& model, qint64 tag) {
    QList<qint64> tags = tagsOf(model);
    tags.removeOne(tag);
    return tags;
}

// A column of few distinct words is sorted by counting its rows into their words' ranks; the same
// column with one number among its rows, or with more distinct words than are ranked, by comparing
// them. Both put every row where a plain stable sort puts it, equal words in the order they stood.
TEST(ColumnSortTest, CountingPutsFewWordsWhereComparingPutsThem) {
    struct Case {
        const char* what;
        QStringList words;
    };
    const QString longStart = QString(20, QLatin1Char('x'));
    const Case cases[] = {
        {"ties in three cases", {"Steps", "steps", "STEPS", "Distance", "distance", "Weight"}},
        {"empty texts and NaN", {"", "Steps", "NaN", "", "Heart Rate"}},
        {"past ASCII", {QString::fromUtf8("\u00c9clair"), "eclair", "Eclair", QString::fromUtf8("\u212aelvin"),
                        "kelvin", QString::fromUtf8("\u017ftop"), "stop"}},
        {"zero bytes and prefixes", {QString("ab") + QChar(0), "ab", "abc", "AB", "a"}},
        {"long shared beginnings", {longStart + "a", longStart + "B", longStart.toUpper() + "b", longStart}},
        {"one word", {"Steps"}},
    };
    std::mt19937 random(47);
    for (const int count : {300, ColumnSort::kRowsSortedInPlace + 500}) for (const Case& kind : cases) {
        SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(count) + " rows");
        QStringList cells;
        for (int i = 0; i < count; ++i) cells << kind.words[random() % kind.words.size()];
        CompactTableModel counted, compared;
        fill(counted, cells);
        // Its tag is count + 1.
        fill(compared, cells + QStringList{"12.5"});
        for (const bool ascending : {true, false, false, true}) {
            const QList<qint64> expected = stableSortedTags(counted, ascending);
            sortAndWait(counted, ascending);
            sortAndWait(compared, ascending);
            ASSERT_EQ(tagsOf(counted), expected) << "ascending " << ascending;
            ASSERT_EQ(tagsWithout(compared, count + 1), expected) << "ascending " << ascending;
        }
    }
}

// A list too long to be counted at once is counted by a job: the words in the order of their
// ranks, equal words (in any case) in the order they stood, empty cells and NaN last both ways.
TEST(ColumnSortTest, AListTooLongToCountAtOnceIsCountedByAJob) {
    const QStringList words = {"Steps", "steps", "Distance", "", "NaN", "Weight", "STEPS"};
    const int ranks[] = {1, 1, 0, 3, 3, 2, 1};
    std::mt19937 random(59);
    std::vector<int> kinds;
    QStringList cells;
    for (int i = 0; i < ColumnSort::kRowsCountedInPlace + 500; ++i) {
        kinds.push_back(int(random() % words.size()));
        cells << words[kinds.back()];
    }
    CompactTableModel model;
    fill(model, cells);
    for (const bool ascending : {true, false}) {
        // The rows as they stand now, each by its tag.
        const QList<qint64> before = tagsOf(model);
        std::vector<qint64> expected(before.begin(), before.end());
        const auto rankOf = [&](qint64 tag) {
            const int rank = ranks[kinds[size_t(tag - 1)]];
            return rank == 3 || ascending ? rank : 2 - rank;
        };
        std::stable_sort(expected.begin(), expected.end(), [&](qint64 a, qint64 b) { return rankOf(a) < rankOf(b); });
        sortAndWait(model, ascending);
        ASSERT_EQ(tagsOf(model), QList<qint64>(expected.begin(), expected.end())) << "ascending " << ascending;
    }
}

// Past the words a column ranks, it is sorted by comparing them: the same order.
TEST(ColumnSortTest, MoreDistinctWordsThanRankedStandAsAPlainStableSortPutsThem) {
    for (const int distinct : {64, 65, 200}) {
        QStringList words;
        for (int i = 0; i < distinct; ++i) words << QStringLiteral("%1 kind %2").arg(i % 2 ? "a" : "A").arg(i % 97);
        std::mt19937 random(53);
        QStringList cells;
        for (int i = 0; i < ColumnSort::kRowsSortedInPlace + 500; ++i) cells << words[random() % words.size()];
        CompactTableModel model;
        fill(model, cells);
        for (const bool ascending : {true, false}) {
            const QList<qint64> expected = stableSortedTags(model, ascending);
            sortAndWait(model, ascending);
            ASSERT_EQ(tagsOf(model), expected) << distinct << " words, ascending " << ascending;
        }
    }
}

}  // namespace
