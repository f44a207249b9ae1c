#include "platform/db/MemoryRowSet.h"

#include "platform/Exceptions.h"

MemoryRowSet::MemoryRowSet(QStringList names, QVector<int> types, QVector<QVariantList> rows, RowSaving* database,
                           QStringList tables)
    : RowSet(database, std::move(names), std::move(types)), rows_(std::move(rows)), tables_(std::move(tables)) {}

QVariant MemoryRowSet::storedValue(int index) const {
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return rows_[current_].value(index);
}
