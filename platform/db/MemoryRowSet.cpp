#include "platform/db/MemoryRowSet.h"

#include "platform/Exceptions.h"

MemoryRowSet::MemoryRowSet(QStringList names, QVector<int> types, QVector<QVariantList> rows)
    : RowSet(nullptr), names_(std::move(names)), types_(std::move(types)), rows_(std::move(rows)) {}

QString MemoryRowSet::ColumnName(int index) const {
    checkIndex(index);
    return names_[index];
}

int MemoryRowSet::ColumnType(int index) const {
    checkIndex(index);
    return types_.value(index);
}

QVariant MemoryRowSet::storedValue(int index) const {
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return rows_[current_].value(index);
}
