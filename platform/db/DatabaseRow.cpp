#include "platform/db/DatabaseRow.h"

#include "platform/db/ColumnTypes.h"

DatabaseColumn DatabaseRow::Column(const QString& name) {
    int index = IndexOfColumn(name);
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

int DatabaseRow::ColumnType(int index) const {
    checkIndex(index);
    switch (columns_[index].value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return ColumnTypes::Int64;
    case QMetaType::Double:
        return ColumnTypes::Double;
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
