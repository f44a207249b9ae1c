/*
 * Gives ColumnValues default typed reads, each of which goes through value() and ValueText. It
 * also turns column names into positions, and throws where a name or a position must exist.
 */
#include "platform/db/ColumnValues.h"

#include "platform/db/NameMatch.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"

// A NULL is either an invalid QVariant or a valid one that is null.
bool ColumnValues::isNull(int index) const { return !value(index).isValid() || value(index).isNull(); }

QString ColumnValues::stringValue(int index) const { return ValueText::toText(value(index)); }

qint64 ColumnValues::integerValue(int index) const { return ValueText::toInteger(value(index)); }

double ColumnValues::doubleValue(int index) const { return ValueText::toDouble(value(index)); }

QByteArrayView ColumnValues::utf8Text(int index) const {
    // The bytes live in one member, so each utf8Text call overwrites the text the previous view
    // pointed at.
    utf8Scratch_ = stringValue(index).toUtf8();
    return utf8Scratch_;
}

int ColumnValues::IndexOfColumn(const QString& name) const {
    return indexOfName(ColumnCount(), name, [this](int i) { return ColumnName(i); });
}

int ColumnValues::ColumnIndex(const QString& name) const {
    const int index = IndexOfColumn(name);
    if (index < 0) throw NilObjectException(QStringLiteral("The row has no column \"%1\".").arg(name));
    return index;
}

void ColumnValues::checkIndex(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw OutOfBoundsException(QStringLiteral("There is no column at position %1.").arg(index));
}
