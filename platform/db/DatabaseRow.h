#pragma once

#include "platform/db/ColumnValues.h"
#include "platform/db/DatabaseColumn.h"

#include <QVector>

// A new row to add to a table: named values in the order they were first set.
class DatabaseRow : public ColumnValues {
public:
    // The column of this name, spelled so, added (NULL) when the row does not hold it yet.
    DatabaseColumn Column(const QString& name);

    int ColumnCount() const override { return int(columns_.size()); }
    QString ColumnName(int index) const override;
    int ColumnType(int index) const override;
    QVariant value(int index) const override;
    void setValue(int index, const QVariant& value) override;

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    QVector<Entry> columns_;
};
