/*
 * MemoryRowSet serves rows held in a vector by moving an index through them. readIntoMemory fills
 * one by draining another row set from its current row on and then closing it.
 */
#include "platform/db/MemoryRowSet.h"

#include "platform/Exceptions.h"

MemoryRowSet::MemoryRowSet(QStringList names, QVector<int> types, QVector<QVariantList> rows, RowSaving* database,
                           QStringList tables, QVector<QList<int>> notText)
    : RowSet(database, std::move(names), std::move(types)), rows_(std::move(rows)), tables_(std::move(tables)),
      notText_(std::move(notText)) {}

// Past the last row there is no value to give, so a DatabaseException with code 0 is thrown.
QVariant MemoryRowSet::storedValue(int index) const {
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return rows_[current_].value(index);
}

std::unique_ptr<RowSet> readIntoMemory(RowSet& source) {
    QStringList tables;
    for (int i = 0; i < source.ColumnCount(); ++i) tables << source.sourceTable(i);
    QVector<QVariantList> rows;
    // A text's bytes are gone once read into a text: whether they were UTF-8 is kept beside it.
    QVector<QList<int>> notText;
    for (; !source.AfterLastRow(); source.MoveToNextRow()) {
        QVariantList row;
        QList<int> notTextHere;
        for (int i = 0; i < source.ColumnCount(); ++i) {
            row << source.value(i);
            if (source.storedBytesAreNotText(i)) notTextHere << i;
        }
        rows << row;
        notText << notTextHere;
    }
    // The source is closed only after its last row is read; its names, types, database and source
    // tables carry over so that the copy can still be saved back.
    source.Close();
    return std::make_unique<MemoryRowSet>(source.names_, source.types_, std::move(rows), source.database_,
                                          std::move(tables), std::move(notText));
}
