#pragma once

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteHandles.h"
#include "platform/db/ValueText.h"

#include <QVector>


// A row set that steps an sqlite3 statement: each row is read straight from
// the engine as the cursor reaches it.
class SQLiteRowSet final : public RowSet {
public:
    SQLiteRowSet(RowSaving* database, SQLiteConnection connection, SQLiteStatement statement, QString sql,
                 QVariantList values);

    bool AfterLastRow() const override { return !statement_ || done_; }
    qint64 RowCount() override;
    void Close() override;

    // Straight from the engine while the row holds no edits.
    bool isNull(int index) const override;
    QString stringValue(int index) const override;
    qint64 integerValue(int index) const override;
    double doubleValue(int index) const override;
    QByteArrayView utf8Text(int index) const override;
    bool storedBytesAreNotText(int index) const override;

protected:
    void advance() override;
    bool packEachRow(const ColumnPacking& packing, PackedRows& batch, size_t bytes) override;
    QString sourceTable(int index) const override;
    QVariant storedValue(int index) const override;
    bool storedIsNull(int index) const override;
    QString storedString(int index) const override;
    qint64 storedInteger(int index) const override;
    double storedDouble(int index) const override;

private:
    void step();
    sqlite3_stmt* current() const {
        if (done_) noCurrentRow();
        return statement_.get();
    }
    [[noreturn]] static void noCurrentRow();

    QString text(sqlite3_stmt* statement, int index) const;
    // A column's text as utf8Text() reads it, straight from the statement's row; a fractional number
    // is written into `scratch`. `numeric`: the column is declared as a number.
    QByteArrayView cellText(sqlite3_stmt* statement, int index, bool numeric, char (&scratch)[32]) const {
        if (numeric) {
            const int type = sqlite3_column_type(statement, index);
            // The same text every read gives a number, written without a QString.
            if (type == SQLITE_FLOAT)
                return QByteArrayView(scratch, ValueText::numberText(sqlite3_column_double(statement, index), scratch));
            if (type == SQLITE_BLOB)
                return QByteArrayView(static_cast<const char*>(sqlite3_column_blob(statement, index)),
                                      sqlite3_column_bytes(statement, index));
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return QByteArrayView(text, sqlite3_column_bytes(statement, index));
    }
    // The cells a row packed straight has at most; more take the common way.
    static constexpr size_t kMostCells = 16;

    SQLiteConnection connection_;
    QVector<bool> numericColumns_;  // declared as numbers: a text read formats the number ourselves
    SQLiteStatement statement_;
    QString sql_;
    QVariantList values_;
    bool done_ = false;
    mutable char numberScratch_[32];  // the text of the last fractional number read as UTF-8
};
