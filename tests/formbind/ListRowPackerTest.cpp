// The list packs each row's shown texts and its key straight from the row set.
#include "formbind/connection/ListRowPacker.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/CompactTableModel.h"
#include "tests/support/EmptyDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <deque>
#include <limits>

namespace {

// The packer packs each row itself, or a long read has the row set pack the rows straight by the
// packer's plan: both give every stored kind the same texts and tags, also when the read stops
// at a batch's end and goes on.
TEST(ListRowPackerTest, AmountsOfEveryStoredKindAndKeysIncludingZeroAndNull) {
    QTemporaryDir folder;
    const QString file = emptyDatabaseFile(folder, "list.sqlite");
    SQLiteDatabase db(file);
    db.ExecuteSQL("CREATE TABLE Readings (K INTEGER, Amount REAL, Kind TEXT)");
    const struct {
        QVariant key, amount;
        const char* kind;
        QVariant tag;  // the row's tag in the list
        QString shownAmount;
    } rows[] = {
        {5, 30.9, " Steps ", qint64(5), "30.9"},
        {0, 1250, "Laps", qint64(0), "1250"},  // a whole number in a REAL column is held as a double
        {QVariant(), 0.1 + 0.2, "Laps", QVariant(), "0.3"},
        {-2, " n/a ", "Steps", qint64(-2), "n/a"},  // a text the column could not make a number
        {8, QVariant(), "Steps", qint64(8), ""},
        {qint64(1) << 40, QByteArray("12 kg"), "Steps", qint64(1) << 40, "12 kg"},  // a key past 32 bits; a blob
    };
    for (const auto& row : rows)
        db.ExecuteSQL("INSERT INTO Readings VALUES (?, ?, ?)", {row.key, row.amount, QString(row.kind)});

    const FormBind::ListLayout layout{{{"Amount"}, {"Kind"}}, " ", {"K"}};
    const auto check = [&](std::deque<PackedRows>&& packed, const std::vector<std::optional<qint64>>& keys) {
        CompactTableModel model;
        model.setColumnCount(2);
        model.appendRows(std::move(packed));
        ASSERT_EQ(model.rowCount(), int(std::size(rows)));
        for (int i = 0; i < model.rowCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(model.cell(i, 0), rows[i].shownAmount);
            EXPECT_EQ(model.cell(i, 1), QString(rows[i].kind).trimmed());
            EXPECT_EQ(model.rowTag(i), rows[i].tag);
            EXPECT_EQ(keys.at(size_t(i)), rows[i].tag.isValid() ? std::optional(rows[i].tag.toLongLong()) : std::nullopt);
        }
    };
    {
        SCOPED_TRACE("packed by the packer, row by row");
        std::unique_ptr<RowSet> read = db.SelectSQL("SELECT * FROM Readings");
        FormBind::ListRowPacker packer(layout);
        packer.begin(*read);
        std::deque<PackedRows> packed;
        packed.emplace_back(packer.columnCount());
        std::vector<std::optional<qint64>> keys;
        for (; !read->AfterLastRow(); read->MoveToNextRow()) keys.push_back(packer.packRow(packed.back()));
        check(std::move(packed), keys);
    }
    {
        SCOPED_TRACE("packed straight by the row set, a row a batch");
        std::unique_ptr<RowSet> read = db.SelectSQL("SELECT * FROM Readings");
        FormBind::ListRowPacker packer(layout);
        packer.begin(*read);
        ASSERT_TRUE(packer.columnPacking());
        std::deque<PackedRows> batches;
        for (bool ended = false; !ended;) {
            batches.emplace_back(packer.columnCount());
            ended = read->packRows(*packer.columnPacking(), batches.back(), 1);
            ASSERT_EQ(batches.back().rowCount(), 1);  // it stops once the batch holds a byte
        }
        // The keys a read counts as handed over with each batch.
        std::vector<std::optional<qint64>> keys;
        for (const PackedRows& batch : batches)
            batch.forEachKey(0, [&](const std::optional<qint64>& key) { keys.push_back(key); });
        check(std::move(batches), keys);
    }
}

// A key of two columns tags each row with both values, so that rows sharing one of them stay apart.
TEST(ListRowPackerTest, AKeyOfTwoColumnsTagsARowWithBoth) {
    QTemporaryDir folder;
    SQLiteDatabase db(emptyDatabaseFile(folder, "list.sqlite"));
    db.ExecuteSQL("CREATE TABLE Readings (K INTEGER, Taken TEXT, Kind TEXT, PRIMARY KEY (K, Taken))");
    db.ExecuteSQL("INSERT INTO Readings VALUES (1, '2026-01-05', 'Steps'), (1, '2026-01-06', 'Laps'), "
                  "(2, '2026-01-05', 'Laps')");
    std::unique_ptr<RowSet> read = db.SelectSQL("SELECT * FROM Readings ORDER BY K, Taken");
    FormBind::ListRowPacker packer(FormBind::ListLayout{{{"Kind"}}, " ", {"K", "Taken"}});
    packer.begin(*read);
    PackedRows packed(packer.columnCount());
    for (; !read->AfterLastRow(); read->MoveToNextRow()) EXPECT_EQ(packer.packRow(packed), std::nullopt);
    CompactTableModel model;
    model.setColumnCount(1);
    model.appendRows(std::move(packed));

    const QVariantList tags[] = {{1, "2026-01-05"}, {1, "2026-01-06"}, {2, "2026-01-05"}};
    for (int row = 0; row < int(std::size(tags)); ++row) {
        EXPECT_EQ(model.rowTag(row), QVariant(tags[row]));
        EXPECT_EQ(model.rowOfTag(tags[row]), row);
    }
    EXPECT_EQ(model.rowOfTag(QVariantList{2, "2026-01-06"}), -1);
    EXPECT_EQ(model.rowOfTag(1), -1);
}

// A row's tag comes back as it was given, whether packed apart or added to the model:
// integers are kept as qint64 keys, a bool or a quint64 past qint64 as the value it is.
TEST(ListRowPackerTest, RowTagsComeBackWithTheirTypeAndValue) {
    const quint64 past = quint64(std::numeric_limits<qint64>::max()) + 1;
    const struct {
        QVariant tag, back;
    } cases[] = {
        {true, true},
        {QVariant::fromValue(past), QVariant::fromValue(past)},
        {7, qint64(7)},
        {qlonglong(1) << 40, qint64(1) << 40},
    };
    PackedRows packed(1);
    for (const auto& c : cases) {
        packed.addCell("packed");
        packed.endRow(c.tag);
    }
    CompactTableModel model;
    model.setColumnCount(1);
    model.appendRows(std::move(packed));
    for (const auto& c : cases) model.appendRow({"added"}, c.tag);

    ASSERT_EQ(model.rowCount(), 2 * int(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        const QVariant& back = cases[size_t(row) % std::size(cases)].back;
        const QVariant tag = model.rowTag(row);
        EXPECT_EQ(tag.typeId(), back.typeId());
        EXPECT_EQ(tag, back);
    }
}

}  // namespace
