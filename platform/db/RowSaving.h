#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What a row set needs of the database it was read from to save an edited row
// back to its table; the database implements it.
class RowSaving {
public:
    // The columns of the table's primary key, in the table's order; none when it has no key.
    virtual QStringList PrimaryKeyOf(const QString& table) = 0;
    // Writes the values into the columns of the row whose key columns hold the key's values.
    virtual void UpdateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                           const QStringList& keyColumns, const QVariantList& key) = 0;

protected:
    ~RowSaving() = default;
};
