#include "platform/BatchRowPages.h"
#include "platform/ui/CompactTableModel.h"

#include <gtest/gtest.h>

#include <QPersistentModelIndex>

#include <climits>
#include <optional>
#include <vector>

namespace {

void expectRows(const CompactTableModel& model, const QList<QStringList>& rows, const QList<qint64>& tags) {
    ASSERT_EQ(model.rowCount(), rows.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        ASSERT_EQ(model.rowCells(row), rows[row]) << row;
        ASSERT_EQ(model.rowTag(row).toLongLong(), tags[row]) << row;
    }
}

}  // namespace

// A row's text is found by its place wherever its block is: rows that came in batches or one by
// one, rewritten until their old text is packed away, after a removal and a new column count.
TEST(CompactTableModelTest, EveryRowKeepsItsTextThroughBatchesEditsAndCompaction) {
    CompactTableModel model;
    model.setColumnCount(2);
    QList<QStringList> rows;
    QList<qint64> tags;
    for (int batch = 0; batch < 3; ++batch) {
        PackedRows packed(2);
        for (int i = 0; i < 1000; ++i) {
            const qint64 tag = rows.size() + 1;
            rows << QStringList{QStringLiteral("row %1").arg(tag), QString(int(tag % 7), QLatin1Char('x'))};
            tags << tag;
            for (const QString& cell : rows.last()) packed.addCell(cell.toUtf8());
            packed.endRow(tag);
        }
        model.appendRows(std::move(packed));
    }
    for (int i = 0; i < 10; ++i) {
        const qint64 tag = rows.size() + 1;
        rows << QStringList{QStringLiteral("single %1").arg(tag), QStringLiteral("ü")};
        tags << tag;
        model.appendRow(rows.last(), tag);
    }
    expectRows(model, rows, tags);

    for (int round = 0; round < 40; ++round) {
        for (int row = 0; row < model.rowCount(); row += 3) {
            rows[row][1] = QStringLiteral("edit %1 ").arg(round) + QString(200, QLatin1Char('e'));
            model.setCell(row, 1, rows[row][1]);
        }
    }
    expectRows(model, rows, tags);

    model.removeRowAt(5);
    rows.removeAt(5);
    tags.removeAt(5);
    model.setColumnCount(3);
    for (QStringList& cells : rows) cells << QString();
    expectRows(model, rows, tags);
}

// A row's key is kept beside its place in eight bytes while it fits 32 bits, and apart when it
// does not: keys at the edges of that room, and a row without one, come back as they went in.
TEST(CompactTableModelTest, KeysAtTheEdgesOfTheirRoomComeBackAsTheyWentIn) {
    CompactTableModel model;
    model.setColumnCount(1);
    PackedRows packed(1);
    const std::vector<std::optional<qint64>> keys{-1, INT32_MIN, INT32_MAX, qint64(1) << 40, std::nullopt, 0};
    for (size_t i = 0; i < keys.size(); ++i) {
        const QByteArray text = QByteArray::number(qulonglong(i));
        const QByteArrayView cell(text);
        packed.addRow(&cell, keys[i]);
    }
    model.appendRows(std::move(packed));
    ASSERT_EQ(model.rowCount(), int(keys.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.rowCells(row), QStringList{QString::number(row)}) << row;
        const QVariant tag = model.rowTag(row);
        if (keys[size_t(row)])
            EXPECT_EQ(tag.toLongLong(), *keys[size_t(row)]) << row;
        else
            EXPECT_FALSE(tag.isValid()) << row;
    }
}

// A read's batches write their rows into the pages of the batches listed before them: what the
// list shows of each batch stays as that batch packed it, however many rows the next one has.
TEST(CompactTableModelTest, RowsListedStayAsPackedWhenTheNextBatchWritesIntoTheirPages) {
    CompactTableModel model;
    model.setColumnCount(1);
    const std::shared_ptr<BatchRowPages> pages = BatchRowPages::ofReads();
    QList<QStringList> rows;
    QList<qint64> tags;
    for (const int count : {3000, 1000, 2000}) {
        PackedRows packed(1, 0, pages);
        for (int i = 0; i < count; ++i) {
            const qint64 key = 7 * (tags.size() + 1);
            const QByteArray text = "row " + QByteArray::number(key);
            const QByteArrayView cell(text);
            packed.addRow(&cell, key);
            rows << QStringList{QString::fromUtf8(text)};
            tags << key;
        }
        model.appendRows(std::move(packed));
    }
    expectRows(model, rows, tags);
}

// A new order made elsewhere from a snapshot (a job's sort): kept indexes and tags kept apart
// follow their rows, those followed when the snapshot was taken as those followed only since.
TEST(CompactTableModelTest, KeptIndexesAndTagsFollowTheirRowsToANewOrder) {
    CompactTableModel model;
    model.setColumnCount(1);
    for (int row = 0; row < 6; ++row) model.appendRow({QString::number(row)}, qint64(row + 1));
    model.setRowTag(4, QStringLiteral("apart"));
    const QPersistentModelIndex followedBefore(model.index(1, 0));
    const CompactTableModel::Snapshot snapshot = model.snapshot();
    const QPersistentModelIndex followedSince(model.index(3, 0));
    ASSERT_TRUE(model.adoptOrder(snapshot, snapshot.reordered({2, 3, 4, 5, 0, 1})));
    EXPECT_EQ(followedBefore.row(), 5);
    EXPECT_EQ(followedSince.row(), 1);
    EXPECT_EQ(model.rowTag(2), QVariant(QStringLiteral("apart")));
    EXPECT_EQ(model.cell(2, 0), QStringLiteral("4"));
}
