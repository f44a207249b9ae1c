/*
 * A DatabaseRow keeps named values in the order they were first set; Column finds or appends a
 * name and hands back a DatabaseColumn, which reads and writes through the index-checked accessors
 * here.
 */
#include "platform/db/DatabaseRow.h"

#include "platform/db/ColumnTypes.h"
#include "platform/NumberKind.h"

DatabaseColumn DatabaseRow::Column(const QString& name) {
    // Exactly: a table may hold two columns whose names differ only in case.
    int index = -1;
    // The first exact match wins; a name not found is appended with an invalid QVariant, which
    // binds as NULL.
    for (int i = 0; i < ColumnCount() && index < 0; ++i)
        if (columns_[i].name == name) index = i;
    if (index < 0) {
        columns_.append({name, QVariant()});
        index = int(columns_.size()) - 1;
    }
    return DatabaseColumn(*this, index);
}

QString DatabaseRow::ColumnName(int index) const {
    checkIndex(index);
    return columns_[index].name;
}

// The type is judged from the value held, not from any table: a whole number gives Int64, a
// fraction Double, bytes Blob, text Text, and anything else, NULL included, Null.
int DatabaseRow::ColumnType(int index) const {
    checkIndex(index);
    const QVariant& value = columns_[index].value;
    if (const NumberKind number = numberKindOf(value); number != NumberKind::None)
        return number == NumberKind::Whole ? ColumnTypes::Int64 : ColumnTypes::Double;
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return ColumnTypes::Blob;
    case QMetaType::QString:
        return ColumnTypes::Text;
    default:
        return ColumnTypes::Null;
    }
}

QVariant DatabaseRow::value(int index) const {
    checkIndex(index);
    return columns_[index].value;
}

void DatabaseRow::setValue(int index, const QVariant& value) {
    checkIndex(index);
    columns_[index].value = value;
}
