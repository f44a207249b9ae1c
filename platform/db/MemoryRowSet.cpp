#include "platform/db/MemoryRowSet.h"

#include "platform/Exceptions.h"

MemoryRowSet::MemoryRowSet(QStringList names, QVector<int> types, QVector<QVariantList> rows, RowSaving* database,
                           QStringList tables)
    : RowSet(database, std::move(names), std::move(types)), rows_(std::move(rows)), tables_(std::move(tables)) {}

QVariant MemoryRowSet::storedValue(int index) const {
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return rows_[current_].value(index);
}

std::unique_ptr<RowSet> readIntoMemory(RowSet& source) {
    QStringList tables;
    for (int i = 0; i < source.ColumnCount(); ++i) tables << source.sourceTable(i);
    QVector<QVariantList> rows;
    for (; !source.AfterLastRow(); source.MoveToNextRow()) {
        QVariantList row;
        for (int i = 0; i < source.ColumnCount(); ++i) row << source.value(i);
        rows << row;
    }
    source.Close();
    return std::make_unique<MemoryRowSet>(source.names_, source.types_, std::move(rows), source.database_,
                                          std::move(tables));
}
