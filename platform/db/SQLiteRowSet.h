#pragma once

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteHandles.h"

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
    bool storedTextIsNotUtf8(int index) const override;

protected:
    void advance() override;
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

    SQLiteConnection connection_;
    QVector<bool> numericColumns_;  // declared as numbers: a text read formats the number ourselves
    SQLiteStatement statement_;
    QString sql_;
    QVariantList values_;
    bool done_ = false;
    mutable char numberScratch_[32];  // the text of the last fractional number read as UTF-8
};
