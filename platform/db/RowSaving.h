#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What a row set needs of the database it was read from to save an edited row
// back to its table; the database implements it.
class RowSaving {
public:
    // The table's single primary-key column, or an empty text when it has none.
    virtual QString PrimaryKeyOf(const QString& table) = 0;
    virtual void UpdateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                           const QString& keyColumn, const QVariant& key) = 0;

protected:
    ~RowSaving() = default;
};
