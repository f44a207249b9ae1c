#pragma once

#include "platform/db/ColumnValues.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace FormBind {

// A row's key as a table connection and its results list hold it: the value of a key of one
// column (an integer one a list row keeps in its eight bytes), and for a key of several columns
// the list of their values in the key's order, so that a row is named by every column of its key.
namespace RowKey {

// The key made of these values of the key's columns.
inline QVariant of(const QVariantList& values) {
    return values.size() == 1 ? values.constFirst() : QVariant(values);
}

// The key of a row, whose key columns stand at `keyIndexes`.
inline QVariant of(const ColumnValues& row, const QVector<int>& keyIndexes) {
    if (keyIndexes.size() == 1) return row.value(keyIndexes.constFirst());
    QVariantList values;
    for (const int index : keyIndexes) values << row.value(index);
    return values;
}

// The values of a key's `columns` columns, in the key's order, to bind.
inline QVariantList values(const QVariant& key, qsizetype columns) {
    return columns == 1 ? QVariantList{key} : key.toList();
}

// The key as a text, to tell one row's key from another's.
inline QString text(const QVariant& key) {
    return key.typeId() == QMetaType::QVariantList ? key.toStringList().join(QLatin1Char('\n')) : key.toString();
}

}  // namespace RowKey

}  // namespace FormBind
