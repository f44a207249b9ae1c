#pragma once

#include "platform/db/RowSet.h"
#include "platform/db/SQLiteHandles.h"

#include <QStringList>
#include <QVector>

// A row set that steps an sqlite3 statement: each row is read straight from
// the engine as the cursor reaches it.
class SQLiteRowSet : public RowSet {
public:
    SQLiteRowSet(Database* database, SQLiteConnection connection, SQLiteStatement statement, QString sql,
                 QVariantList values);

    int ColumnCount() const override { return columnCount_; }
    QString ColumnName(int index) const override;
    int ColumnType(int index) const override;
    bool AfterLastRow() const override { return !statement_ || done_; }
    qint64 RowCount() override;
    void Close() override;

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
    sqlite3_stmt* current() const;

    SQLiteConnection connection_;
    SQLiteStatement statement_;
    QString sql_;
    QVariantList values_;
    int columnCount_ = 0;
    QStringList names_;
    QVector<int> types_;
    bool done_ = false;
};
