/*
 * Tests the TypedCells a RowSet gives, each holding a kind with an integer, number or bytes. Cells
 * are read both from a row that comes straight from SQLite and from the same row copied into
 * QVariants by VariantRow, which supplies values only through storedValue. SetUp stores one row
 * holding an integer key, a double, a text in a REAL column, a non-ASCII text, a two-byte blob and
 * a null. The tests read that row twice and through the copy, and then again after edits made in
 * edit mode on both kinds of row set.
 */
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = TypedCell::Kind;

// One row held as QVariants: the cells every row set without a typed read of its own gives.
class VariantRow final : public RowSet {
public:
    // The names, and the values of the current row of from, are copied, so the copy keeps that row
    // after from moves on.
    explicit VariantRow(const RowSet& from) : RowSet(nullptr, names(from), QVector<int>(from.ColumnCount())) {
        for (int i = 0; i < from.ColumnCount(); ++i) values_ << from.value(i);
    }
    // The copy always holds exactly one row and is never past its end.
    bool AfterLastRow() const override { return false; }
    qint64 RowCount() override { return 1; }
    void Close() override {}

protected:
    void advance() override {}
    QString sourceTable(int) const override { return {}; }
    QVariant storedValue(int index) const override { return values_.value(index); }

private:
    static QStringList names(const RowSet& from) {
        QStringList names;
        for (int i = 0; i < from.ColumnCount(); ++i) names << from.ColumnName(i);
        return names;
    }
    QVariantList values_;
};

// One row holding a cell of every kind SQLite stores, a text in a number column among them.
class TypedCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString file = QDir(folder.path()).filePath("cells.sqlite");
        QFile(file).open(QIODevice::WriteOnly);
        db = std::make_unique<SQLiteDatabase>(file);
        db->ExecuteSQL("CREATE TABLE Cells (ID INTEGER PRIMARY KEY, Amount REAL, Other REAL, Note TEXT, "
                       "Photo BLOB, Empty TEXT)");
        db->ExecuteSQL("INSERT INTO Cells (ID, Amount, Other, Note, Photo, Empty) VALUES (?, ?, ?, ?, ?, ?)",
                       {7, 30.25, "n/a", QString::fromUtf8("Schritte \xc3\xbc"), QByteArray("\x00\xff", 2), QVariant()});
    }

    static void expectCell(const TypedCell& cell, Kind kind, QByteArrayView bytes = {}) {
        EXPECT_EQ(cell.kind, kind);
        // Kinds that carry no bytes are compared against the default empty view.
        EXPECT_EQ(cell.bytes.toByteArray(), bytes.toByteArray());
    }

    // The cells of every column of the current row, in order.
    static void expectStoredRow(const RowSet& rows) {
        const TypedCell id = rows.typedCell(0);
        EXPECT_EQ(id.kind, Kind::Integer);
        EXPECT_EQ(id.integer, 7);
        const TypedCell amount = rows.typedCell(1);
        EXPECT_EQ(amount.kind, Kind::Double);
        EXPECT_EQ(amount.number, 30.25);
        expectCell(rows.typedCell(2), Kind::Text, "n/a");
        expectCell(rows.typedCell(3), Kind::Text, "Schritte \xc3\xbc");
        expectCell(rows.typedCell(4), Kind::Blob, QByteArrayView("\x00\xff", 2));
        expectCell(rows.typedCell(5), Kind::Null);
    }

    QTemporaryDir folder;
    std::unique_ptr<SQLiteDatabase> db;
};

TEST_F(TypedCellTest, EveryStoredKindReadsAsItIsHeldByTheEngineAndFromQVariants) {
    std::unique_ptr<RowSet> rows = db->SelectSQL("SELECT * FROM Cells");
    expectStoredRow(*rows);
    // A second read of the same cells finds them unchanged (no conversion left behind).
    expectStoredRow(*rows);
    const VariantRow copy(*rows);
    expectStoredRow(copy);
    // Six columns give indexes 0 to 5, so 6 and -1 throw.
    EXPECT_THROW(copy.typedCell(6), OutOfBoundsException);
    EXPECT_THROW(copy.typedCell(-1), OutOfBoundsException);
}

TEST_F(TypedCellTest, EditsOfTheRowAreReadAndTheOtherCellsStayAsStored) {
    // The same edits are checked on the engine's row set and on its QVariant copy.
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "as QVariants" : "from the engine");
        std::unique_ptr<RowSet> rows = db->SelectSQL("SELECT * FROM Cells");
        if (inMemory) rows = std::make_unique<VariantRow>(*rows);
        rows->EditRow();
        // The text "12,5" stays text; an edit is read as it was given, not converted to the
        // column's type.
        rows->setValue(1, QStringLiteral("12,5"));
        rows->setValue(2, 4.5);
        rows->setValue(3, QVariant());
        // An integer set into the TEXT column Empty reads back as an integer, not by the column's
        // declared type.
        rows->setValue(5, qint64(-3));
        expectCell(rows->typedCell(1), Kind::Text, "12,5");
        EXPECT_EQ(rows->typedCell(2).kind, Kind::Double);
        EXPECT_EQ(rows->typedCell(2).number, 4.5);
        expectCell(rows->typedCell(3), Kind::Null);
        EXPECT_EQ(rows->typedCell(5).kind, Kind::Integer);
        EXPECT_EQ(rows->typedCell(5).integer, -3);
        // Cells that were not edited keep the kinds they were stored with.
        EXPECT_EQ(rows->typedCell(0).integer, 7);
        expectCell(rows->typedCell(4), Kind::Blob, QByteArrayView("\x00\xff", 2));
    }
}

}  // namespace
